/*
 * Passes each change notice of the vector model straight on to the one stored observer and drops
 * it while none is set.
 */
#include "vector/vec_model.h"

bool TDVecModel::SetInterface(TDVecModelInterfaceBase* observer) {
    // An observer can be replaced but not detached, so it must live as long as notices may come.
    if (!observer)
        return false;
    Interface = observer;
    return true;
}

void TDVecModel::NotifyModelChanged() {
    if (Interface)
        Interface->OnModelChanged();
}

void TDVecModel::NotifyObjectsAdded() {
    if (Interface)
        Interface->OnObjectsAdded();
}

void TDVecModel::NotifyObjectsDeleted() {
    if (Interface)
        Interface->OnObjectsDeleted();
}

void TDVecModel::NotifySelectionChanged() {
    if (Interface)
        Interface->OnSelectionChanged();
}

void TDVecModel::ObjectChanged(TDVecObject*) {
    NotifyModelChanged();
}
