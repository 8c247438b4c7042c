#pragma once

// The content of a vector drawing: the owning, ordered list of vector objects (index 0 drawn
// first), a default colour, the page's corners, the selection and the edits the vector editor
// applies to it. Every change is reported synchronously to one observer. Objects added by the
// model, read with it, grouped or set free by ungrouping have the model as owner, so that their
// own edits reach the observer too.

#include "foundation/containers/array.h"
#include "foundation/persistence/persistent_data.h"
#include "vector/geometry/geometry_types.h"
#include "vector/model/vec_box_index.h"
#include "vector/shapes/vec_object.h"

class TDBinaryReader;
class TDBinaryWriter;
class TDGraphicEngine;
class TDVecGroup;
class TDVecObjList;
class TDVecObject;
class TDXmlReader;
class TDXmlWriter;

// The observer of a vector model (the editor window implements it).
class TDVecModelInterfaceBase {
public:
    virtual ~TDVecModelInterfaceBase() = default;
    virtual void OnModelChanged() = 0;
    virtual void OnObjectsAdded() = 0;
    virtual void OnObjectsDeleted() = 0;
    virtual void OnSelectionChanged() = 0;
};

class TDVecModel : public TDPersistentData, public TDVecObjectOwner {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("modl");
    static constexpr const char* kElementName = "VectorModel";

    TDVecModel();
    TDVecModel(const TDVecModel&) = delete;
    TDVecModel& operator=(const TDVecModel&) = delete;
    // Both readers make the model the owner of every object read.
    explicit TDVecModel(TDBinaryReader& reader);
    explicit TDVecModel(TDXmlReader& reader);
    // Deletes the objects, never the observer.
    ~TDVecModel() override;

    int WriteBinary(TDBinaryWriter& writer) const override;
    uint32_t GetClassTag() const override { return kClassTag; }
    void WriteXml(TDXmlWriter& writer) const override;

    // Stores the observer (not owned); a null observer is refused and the old one stays.
    bool SetInterface(TDVecModelInterfaceBase* observer);
    // Detaches the observer when it is the one set (an editor window that closes before its
    // model); true when it was. The model then reports to nobody until another is set.
    bool RemoveInterface(const TDVecModelInterfaceBase* observer);
    // Each calls the observer's matching slot when an observer is set.
    void NotifyModelChanged();
    void NotifyObjectsAdded();
    void NotifyObjectsDeleted();
    void NotifySelectionChanged();
    // What an object's NotifyChanged calls: reports OnModelChanged.
    void ObjectChanged(TDVecObject* object) override;

    void SetDefaultColor(int32_t color) { DefaultColor = color; }
    int32_t GetDefaultColor() const { return DefaultColor; }
    TDMatPoint GetTopLeft() const { return TopLeft; }
    TDMatPoint GetBottomRight() const { return BottomRight; }
    bool SetTopLeft(const TDMatPoint& point);
    bool SetBottomRight(const TDMatPoint& point);
    // Null for an index out of range (or a slot emptied by a detach). The objects are written only
    // through a model that is itself writable.
    const TDVecObject* GetObject(int index) const;
    TDVecObject* GetObject(int index);
    int GetObjectCount() const;
    const TDVecObjList& GetObjectList() const { return *ObjectList; }

    // The highest index whose object the point (drawing coordinates) hits within the tolerance
    // (device pixels), exactly as the objects' own HitTest answers; -1 when none. Far objects
    // are rejected by a box index that every edit through the model or an object's Update
    // brings up to date.
    int HitObject(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const;

    // Selection queries; none notifies.
    int GetSelectedCount() const;
    int GetSelectedCountOfType(uint8_t type) const;
    int GetCountOfType(uint8_t type) const;
    // The index, object and type of the only selected object: -1, null and 0 unless exactly one
    // is selected.
    int GetSelectedIndex() const;
    const TDVecObject* GetSelectedObject() const;
    TDVecObject* GetSelectedObject();
    uint8_t GetSelectedType() const;
    // Appends the indices of the selected objects, ascending; true when there is at least one.
    bool GetSelectedIndices(TDLongArray& list) const;
    int GetSelectedLockResizeCount() const;
    int GetSelectedLockSizeCount() const;
    // The colour shared by every selected object; -1 when none is selected or two differ.
    int32_t GetSelectedColor() const;

    // Selection changes: true when anything changed (counted), then one selection notification.
    bool SelectOnly(int index);
    bool SelectInRect(double x1, double y1, double x2, double y2);
    bool ToggleSelection(int index);
    bool DeselectAll();
    bool SelectAll();
    bool DeselectIndices(const TDLongArray& list);
    bool SelectIndices(const TDLongArray& list);

    // Edits of the selection; true when at least one selected object was found.
    // Appends clones of the selected objects with both locks cleared.
    bool CopySelected(TDVecObjList& list) const;
    // Replaces two or more selected objects by one selected group on top.
    bool GroupSelected();
    // A new group of clones of the selected objects without LockSize (the caller owns it); null
    // with fewer than two selected or when none could be taken. The model is unchanged.
    TDVecGroup* CreateGroupOfSelected() const;
    // Replaces each selected group without ResolveLock by its members, placed and selected, at
    // the end of the list.
    bool UngroupSelected();
    bool DeleteSelected();
    bool MoveSelected(double dx, double dy);
    bool RotateSelected(double degrees);
    bool RotateSelectedAbout(double degrees, double cx, double cy);
    bool SetSelectedColor(int32_t color);
    bool SetSelectedLockResize(bool lock);
    bool SetSelectedLockSize(bool lock);

    // Takes the object (owner set) and appends it; answers it, or null for none.
    TDVecObject* AddObject(TDVecObject* object);
    // Moves every object out of the list (its slots become null) to the end of the model.
    bool AddObjects(TDVecObjList& list);
    // Takes the object out (its slot becomes null, its owner cleared) and answers it.
    TDVecObject* DetachObject(int index);
    bool DeleteObject(int index);
    // Removes the empty slots, then reports deleted objects.
    void Pack();
    // Detaches every object of the type into the list, then Pack; true when any was moved.
    bool ExtractObjectsOfType(uint8_t type, TDVecObjList& list);

private:
    template <typename Edit> bool EditSelected(Edit edit);
    template <typename Test> int CountObjects(Test test) const;
    void AdoptAll();
    // Selects or deselects the object; true when its flag changed.
    static bool SetSelectedFlag(TDVecObject* object, bool selected);

    TDVecObjList* ObjectList;
    // The boxes of the objects for HitObject; invalidated by every change of the list or of an
    // object.
    TDVecBoxIndex Boxes;
    TDVecModelInterfaceBase* Interface = nullptr;
    int32_t DefaultColor = 0;
    TDMatPoint TopLeft;
    TDMatPoint BottomRight;
};
