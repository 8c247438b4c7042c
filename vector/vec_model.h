#pragma once

// The owner that vector objects report their changes to, and its one observer.

class TDVecObject;

// The observer of a vector model (the editor window implements it).
class TDVecModelInterfaceBase {
public:
    virtual ~TDVecModelInterfaceBase() = default;
    virtual void OnModelChanged() = 0;
    virtual void OnObjectsAdded() = 0;
    virtual void OnObjectsDeleted() = 0;
    virtual void OnSelectionChanged() = 0;
};

class TDVecModel {
public:
    TDVecModel() = default;
    TDVecModel(const TDVecModel&) = delete;
    TDVecModel& operator=(const TDVecModel&) = delete;
    virtual ~TDVecModel() = default;

    // Stores the observer (not owned); a null observer is refused and the old one stays.
    bool SetInterface(TDVecModelInterfaceBase* observer);

    // Each calls the observer's matching slot when an observer is set.
    void NotifyModelChanged();
    void NotifyObjectsAdded();
    void NotifyObjectsDeleted();
    void NotifySelectionChanged();

    // What an object's NotifyChanged calls: reports OnModelChanged.
    void ObjectChanged(TDVecObject* object);

private:
    TDVecModelInterfaceBase* Interface = nullptr;
};
