#pragma once

// The vector model's observer adapted onto member functions of a host class; a slot does nothing
// while the host or its member function is unset.

#include "vector/model/vec_model.h"

template <typename T> class TDVecModelInterfaceTemplate : public TDVecModelInterfaceBase {
public:
    using Slot = void (T::*)();

    TDVecModelInterfaceTemplate() = default;
    TDVecModelInterfaceTemplate(T* host, Slot modelChanged, Slot objectsAdded, Slot objectsDeleted,
                                Slot selectionChanged)
        : Host(host), OnModelChangedSlot(modelChanged), OnObjectsAddedSlot(objectsAdded),
          OnObjectsDeletedSlot(objectsDeleted), OnSelectionChangedSlot(selectionChanged) {}

    void SetHost(T* host) { Host = host; }

    void OnModelChanged() override { Call(OnModelChangedSlot); }
    void OnObjectsAdded() override { Call(OnObjectsAddedSlot); }
    void OnObjectsDeleted() override { Call(OnObjectsDeletedSlot); }
    void OnSelectionChanged() override { Call(OnSelectionChangedSlot); }

private:
    void Call(Slot slot) const {
        if (Host && slot)
            (Host->*slot)();
    }

    T* Host = nullptr;
    Slot OnModelChangedSlot = nullptr;
    Slot OnObjectsAddedSlot = nullptr;
    Slot OnObjectsDeletedSlot = nullptr;
    Slot OnSelectionChangedSlot = nullptr;
};
