/*
 * Keeps the list of objects of one drawing and carries out selection, grouping and editing on it,
 * telling a single observer what changed. List slots can be empty, so loops skip null. Deleting or
 * detaching empties a slot and leaves the other indices alone; Pack then closes the gaps, which is
 * why methods work by index first and pack last. Boxes holds data for hit tests that goes out of
 * date when the list or an object changes, so such changes invalidate it. Objects put into the
 * list get this model as owner.
 */
#include "vector/model/vec_model.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "vector/model/vec_group.h"
#include "vector/model/vec_obj_list.h"
#include "vector/shapes/vec_bspline.h"

#include <memory>

TDVecModel::TDVecModel() : ObjectList(new TDVecObjList) {}

TDVecModel::TDVecModel(TDBinaryReader& reader) : ObjectList(nullptr) {
    DefaultColor = reader.ReadInt();
    TopLeft.X = reader.ReadDouble();
    TopLeft.Y = reader.ReadDouble();
    BottomRight.X = reader.ReadDouble();
    BottomRight.Y = reader.ReadDouble();
    ObjectList = new TDVecObjList(reader);
    AdoptAll();
}

TDVecModel::TDVecModel(TDXmlReader& reader) : ObjectList(nullptr) {
    reader.EnterElement(kElementName);
    DefaultColor = int32_t(reader.ReadColor("DefaultColor"));
    // The names do not follow the axes: "Top" holds an x value and "Left" a y value.
    TopLeft.X = reader.ReadDouble("Top");
    TopLeft.Y = reader.ReadDouble("Left");
    BottomRight.X = reader.ReadDouble("Right");
    BottomRight.Y = reader.ReadDouble("Bottom");
    ObjectList = new TDVecObjList(reader);
    reader.LeaveElement();
    AdoptAll();
}

TDVecModel::~TDVecModel() {
    delete ObjectList;
}

void TDVecModel::AdoptAll() {
    const int n = ObjectList->GetCount();
    for (int i = 0; i < n; ++i)
        if (TDVecObject* object = ObjectList->Get(i))
            object->SetOwner(this);
}

int TDVecModel::WriteBinary(TDBinaryWriter& writer) const {
    writer.WriteInt(DefaultColor);
    writer.WriteDouble(TopLeft.X);
    writer.WriteDouble(TopLeft.Y);
    writer.WriteDouble(BottomRight.X);
    writer.WriteDouble(BottomRight.Y);
    return ObjectList->WriteBinary(writer);
}

void TDVecModel::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    writer.WriteColor("DefaultColor", COLORREF(DefaultColor));
    writer.WriteDouble("Top", TopLeft.X);
    writer.WriteDouble("Left", TopLeft.Y);
    writer.WriteDouble("Right", BottomRight.X);
    writer.WriteDouble("Bottom", BottomRight.Y);
    ObjectList->WriteXml(writer);
    writer.EndElement();
}

// There is one observer at a time, and a new one silently replaces the old. The model does not own
// it, so it must be removed before it is destroyed. Null is refused and leaves the current one in
// place.
bool TDVecModel::SetInterface(TDVecModelInterfaceBase* observer) {
    if (!observer)
        return false;
    Interface = observer;
    return true;
}

// Removes the observer only if it is the current one, so one already replaced cannot cut off its
// successor.
bool TDVecModel::RemoveInterface(const TDVecModelInterfaceBase* observer) {
    if (!observer || observer != Interface)
        return false;
    Interface = nullptr;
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
    // Invalidated first, because the observer may run a hit test from inside the notification.
    Boxes.Invalidate();
    NotifyModelChanged();
}

bool TDVecModel::SetTopLeft(const TDMatPoint& point) {
    TopLeft = point;
    return true;
}

bool TDVecModel::SetBottomRight(const TDMatPoint& point) {
    BottomRight = point;
    return true;
}

const TDVecObject* TDVecModel::GetObject(int index) const {
    return ObjectList->Get(index);
}

TDVecObject* TDVecModel::GetObject(int index) {
    return ObjectList->Get(index);
}

int TDVecModel::GetObjectCount() const {
    return ObjectList->GetCount();
}

int TDVecModel::HitObject(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const {
    return Boxes.HitTop(*ObjectList, engine, x, y, tolerance);
}

namespace {

bool IsSelected(const TDVecObject* object) {
    return object && object->IsSelected();
}

} // namespace

template <typename Test> int TDVecModel::CountObjects(Test test) const {
    int count = 0;
    for (int i = 0; i < ObjectList->GetCount(); ++i) {
        const TDVecObject* object = ObjectList->Get(i);
        count += object && test(*object);
    }
    return count;
}

int TDVecModel::GetSelectedCount() const {
    return CountObjects([](const TDVecObject& o) { return o.IsSelected(); });
}

int TDVecModel::GetSelectedCountOfType(uint8_t type) const {
    return CountObjects(
        [&](const TDVecObject& o) { return o.IsSelected() && o.GetType() == type; });
}

int TDVecModel::GetCountOfType(uint8_t type) const {
    return CountObjects([&](const TDVecObject& o) { return o.GetType() == type; });
}

// Answers an index only for a single selection; both none and several give -1. GetSelectedObject
// and GetSelectedType build on this and then give null and 0.
int TDVecModel::GetSelectedIndex() const {
    int found = -1;
    for (int i = 0; i < ObjectList->GetCount(); ++i)
        if (IsSelected(ObjectList->Get(i))) {
            if (found >= 0)
                return -1;
            found = i;
        }
    return found;
}

const TDVecObject* TDVecModel::GetSelectedObject() const {
    const int index = GetSelectedIndex();
    return index >= 0 ? ObjectList->Get(index) : nullptr;
}

TDVecObject* TDVecModel::GetSelectedObject() {
    const int index = GetSelectedIndex();
    return index >= 0 ? ObjectList->Get(index) : nullptr;
}

uint8_t TDVecModel::GetSelectedType() const {
    const TDVecObject* object = GetSelectedObject();
    return object ? object->GetType() : 0;
}

// Appends in ascending order and does not clear the list first, so the caller passes an empty one
// to get just the selection.
bool TDVecModel::GetSelectedIndices(TDLongArray& list) const {
    bool any = false;
    for (int i = 0; i < ObjectList->GetCount(); ++i)
        if (IsSelected(ObjectList->Get(i))) {
            list.Add(i);
            any = true;
        }
    return any;
}

int TDVecModel::GetSelectedLockResizeCount() const {
    return CountObjects([](const TDVecObject& o) { return o.IsSelected() && o.GetLockResize(); });
}

int TDVecModel::GetSelectedLockSizeCount() const {
    return CountObjects([](const TDVecObject& o) { return o.IsSelected() && o.GetLockSize(); });
}

int32_t TDVecModel::GetSelectedColor() const {
    bool any = false;
    int32_t color = -1;
    for (int i = 0; i < ObjectList->GetCount(); ++i) {
        const TDVecObject* object = ObjectList->Get(i);
        if (!IsSelected(object))
            continue;
        // The flag is needed beside the colour, because -1 is also what a group of mixed colours
        // answers. Without it, a plain object after such a group would pass as the first.
        if (!any) {
            color = object->GetColor();
            any = true;
        } else if (object->GetColor() != color) {
            return -1;
        }
    }
    return any ? color : -1;
}

// Answers true only for a real change, which lets the callers notify once per operation and stay
// silent when nothing changed.
bool TDVecModel::SetSelectedFlag(TDVecObject* object, bool selected) {
    if (!object || object->IsSelected() == selected)
        return false;
    object->SetSelected(selected);
    return true;
}

// An index of -1 leaves the selection as it is. Any other index without an object, such as one
// past the end, deselects everything.
bool TDVecModel::SelectOnly(int index) {
    if (index == -1)
        return false;
    bool changed = false;
    for (int i = 0; i < ObjectList->GetCount(); ++i)
        changed |= SetSelectedFlag(ObjectList->Get(i), i == index);
    if (changed)
        NotifySelectionChanged();
    return changed;
}

bool TDVecModel::SelectInRect(double x1, double y1, double x2, double y2) {
    // A rectangle without width or height selects nothing. The corners may come in either order: a
    // drag from (30, 5) to (10, 9) gives min (10, 5) and max (30, 9).
    if (x1 == x2 || y1 == y2)
        return false;
    const TDMatPoint min(x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2);
    const TDMatPoint max(x1 < x2 ? x2 : x1, y1 < y2 ? y2 : y1);
    bool any = false;
    for (int i = 0; i < ObjectList->GetCount(); ++i) {
        TDVecObject* object = ObjectList->Get(i);
        if (!object)
            continue;
        // A B-spline is judged by the corners of its curve, other objects by their frame. Stored
        // type and class must agree before the curve is asked.
        const auto* spline =
            object->GetType() == kVecBSpline ? dynamic_cast<const TDVecBSpline*>(object) : nullptr;
        const TDMatQuad frame =
            spline ? spline->GetCurveBoundingCorners() : object->GetBoundingCorners();
        // Objects outside keep their selection, so this adds to it. An object already selected
        // counts as well: the result and the notification mean that something lies inside, not
        // that the selection differs.
        if (frame.IsInsideRect(min, max)) {
            object->SetSelected(true);
            any = true;
        }
    }
    if (any)
        NotifySelectionChanged();
    return any;
}

bool TDVecModel::ToggleSelection(int index) {
    TDVecObject* object = ObjectList->Get(index);
    if (!object)
        return false;
    object->SetSelected(!object->IsSelected());
    NotifySelectionChanged();
    return true;
}

bool TDVecModel::DeselectAll() {
    bool changed = false;
    for (int i = 0; i < ObjectList->GetCount(); ++i)
        changed |= SetSelectedFlag(ObjectList->Get(i), false);
    if (changed)
        NotifySelectionChanged();
    return changed;
}

bool TDVecModel::SelectAll() {
    bool changed = false;
    for (int i = 0; i < ObjectList->GetCount(); ++i)
        changed |= SetSelectedFlag(ObjectList->Get(i), true);
    if (changed)
        NotifySelectionChanged();
    return changed;
}

bool TDVecModel::DeselectIndices(const TDLongArray& list) {
    bool changed = false;
    for (int i = 0; i < list.GetCount(); ++i)
        changed |= SetSelectedFlag(ObjectList->Get(list[i]), false);
    if (changed)
        NotifySelectionChanged();
    return changed;
}

bool TDVecModel::SelectIndices(const TDLongArray& list) {
    bool changed = false;
    for (int i = 0; i < list.GetCount(); ++i)
        changed |= SetSelectedFlag(ObjectList->Get(list[i]), true);
    if (changed)
        NotifySelectionChanged();
    return changed;
}

// The clones go to the caller's list with both locks off, so they can be moved and resized there;
// the originals keep their locks.
bool TDVecModel::CopySelected(TDVecObjList& list) const {
    bool any = false;
    for (int i = 0; i < ObjectList->GetCount(); ++i) {
        const TDVecObject* object = ObjectList->Get(i);
        if (!IsSelected(object))
            continue;
        TDVecObject* copy = object->Clone();
        copy->SetLockResize(false);
        copy->SetLockSize(false);
        list.Add(copy);
        any = true;
    }
    return any;
}

// Clones go into the group first, then the originals are deleted by the gathered indices, which
// stay valid until Pack. With five objects and 1 and 3 selected, the rest move to 0, 1 and 2 and
// the group is added at 3. Fewer than two selected objects make no group.
bool TDVecModel::GroupSelected() {
    TDLongArray selected;
    GetSelectedIndices(selected);
    if (selected.GetCount() < 2)
        return false;
    auto group = std::make_unique<TDVecGroup>();
    for (int i = 0; i < selected.GetCount(); ++i) {
        TDVecObject* copy = ObjectList->Get(selected[i])->Clone();
        copy->SetSelected(false);
        group->AddMember(copy);
    }
    for (int i = 0; i < selected.GetCount(); ++i)
        ObjectList->DeleteAt(selected[i]);
    ObjectList->Pack();
    group->TakeMembers();
    group->SetSelected(true);
    group->SetOwner(this);
    ObjectList->Add(group.release());
    Boxes.Invalidate();
    NotifyModelChanged();
    NotifySelectionChanged();
    return true;
}

// Leaves the drawing untouched and hands the caller a new group without setting an owner. Objects
// with LockSize are left out after the count is checked, so two selected objects of which one is
// locked give a group of one; if all are locked the answer is null.
TDVecGroup* TDVecModel::CreateGroupOfSelected() const {
    if (GetSelectedCount() < 2)
        return nullptr;
    auto group = std::make_unique<TDVecGroup>();
    for (int i = 0; i < ObjectList->GetCount(); ++i) {
        const TDVecObject* object = ObjectList->Get(i);
        if (!IsSelected(object) || object->GetLockSize())
            continue;
        TDVecObject* copy = object->Clone();
        copy->SetSelected(false);
        group->AddMember(copy);
    }
    if (group->GetMemberCount() == 0)
        return nullptr;
    group->TakeMembers();
    return group.release();
}

// Groups with ResolveLock stay whole. Only one level is opened, so a nested group comes out as a
// group.
bool TDVecModel::UngroupSelected() {
    TDLongArray groups;
    for (int i = 0; i < ObjectList->GetCount(); ++i) {
        const TDVecObject* object = ObjectList->Get(i);
        if (!IsSelected(object) || object->GetType() != kVecGroup)
            continue;
        const auto* group = dynamic_cast<const TDVecGroup*>(object);
        if (group && !group->GetResolveLock())
            groups.Add(i);
    }
    if (groups.GetCount() == 0)
        return false;
    for (int g = 0; g < groups.GetCount(); ++g) {
        // The plain cast is enough because only indices that passed the dynamic_cast above are
        // listed, and the clones are appended behind them without shifting any.
        auto* group = static_cast<TDVecGroup*>(ObjectList->Get(groups[g]));
        for (int m = 0; m < group->GetMemberCount(); ++m) {
            TDVecObject* placed = group->PlaceMember(m);
            if (!placed)
                continue;
            // Cloned because the placed member still belongs to the group, which is deleted below.
            TDVecObject* copy = placed->Clone();
            copy->SetSelected(true);
            copy->SetOwner(this);
            ObjectList->Add(copy);
        }
    }
    for (int g = 0; g < groups.GetCount(); ++g)
        ObjectList->DeleteAt(groups[g]);
    ObjectList->Pack();
    Boxes.Invalidate();
    NotifyModelChanged();
    NotifySelectionChanged();
    return true;
}

bool TDVecModel::DeleteSelected() {
    bool any = false;
    for (int i = 0; i < ObjectList->GetCount(); ++i)
        if (IsSelected(ObjectList->Get(i))) {
            ObjectList->DeleteAt(i);
            any = true;
        }
    if (!any)
        return false;
    ObjectList->Pack();
    Boxes.Invalidate();
    NotifyObjectsDeleted();
    NotifySelectionChanged();
    return true;
}

// Runs one edit on each selected object and lets it update itself. True means that something was
// selected, not that the edit took effect: a group with LockSize ignores Move, yet MoveSelected
// answers true.
template <typename Edit> bool TDVecModel::EditSelected(Edit edit) {
    bool any = false;
    for (int i = 0; i < ObjectList->GetCount(); ++i) {
        TDVecObject* object = ObjectList->Get(i);
        if (!IsSelected(object))
            continue;
        edit(*object);
        object->Update();
        any = true;
    }
    if (any)
        Boxes.Invalidate();
    return any;
}

bool TDVecModel::MoveSelected(double dx, double dy) {
    return EditSelected([&](TDVecObject& o) { o.Move(dx, dy); });
}

bool TDVecModel::RotateSelected(double degrees) {
    return EditSelected([&](TDVecObject& o) {
        // The centre is read before the turn, and each object turns about its own;
        // RotateSelectedAbout swings them all around one shared point instead.
        const TDMatPoint c = o.GetCenter();
        o.Rotate(c.X, c.Y, degrees);
    });
}

bool TDVecModel::RotateSelectedAbout(double degrees, double cx, double cy) {
    return EditSelected([&](TDVecObject& o) { o.Rotate(cx, cy, degrees); });
}

bool TDVecModel::SetSelectedColor(int32_t color) {
    return EditSelected([&](TDVecObject& o) { o.SetColor(color); });
}

bool TDVecModel::SetSelectedLockResize(bool lock) {
    return EditSelected([&](TDVecObject& o) { o.SetLockResize(lock); });
}

bool TDVecModel::SetSelectedLockSize(bool lock) {
    return EditSelected([&](TDVecObject& o) { o.SetLockSize(lock); });
}

TDVecObject* TDVecModel::AddObject(TDVecObject* object) {
    if (!object)
        return nullptr;
    object->SetOwner(this);
    const bool selected = object->IsSelected();
    if (!ObjectList->Add(object))
        return nullptr;
    Boxes.Invalidate();
    if (selected)
        NotifySelectionChanged();
    NotifyObjectsAdded();
    return object;
}

// Moves the objects over instead of cloning them, so the caller's list keeps only empty slots. The
// whole batch leads to at most one notification of each kind.
bool TDVecModel::AddObjects(TDVecObjList& list) {
    bool any = false;
    bool selected = false;
    for (int i = 0; i < list.GetCount(); ++i) {
        TDVecObject* object = list.Detach(i);
        if (!object)
            continue;
        object->SetOwner(this);
        selected |= object->IsSelected();
        any |= ObjectList->Add(object);
    }
    Boxes.Invalidate();
    if (selected)
        NotifySelectionChanged();
    if (any)
        NotifyObjectsAdded();
    return any;
}

// The caller becomes the owner. The slot stays empty until Pack and the observer is not told, so
// several objects can be detached by index and packed once.
TDVecObject* TDVecModel::DetachObject(int index) {
    TDVecObject* object = ObjectList->Detach(index);
    if (object)
        object->SetOwner(nullptr);
    Boxes.Invalidate();
    return object;
}

// An empty slot in range also answers true. The gap remains until Pack, which also sends the
// deletion notice; a change of selection is reported at once.
bool TDVecModel::DeleteObject(int index) {
    if (index < 0 || index >= ObjectList->GetCount())
        return false;
    const bool selected = IsSelected(ObjectList->Get(index));
    ObjectList->DeleteAt(index);
    Boxes.Invalidate();
    if (selected)
        NotifySelectionChanged();
    return true;
}

void TDVecModel::Pack() {
    ObjectList->Pack();
    Boxes.Invalidate();
    NotifyObjectsDeleted();
}

// Moves matching objects into the caller's list in their existing order and packs once at the end;
// packing inside the loop would skip the object that moves into the freed index. The observer is
// told of a deletion even when none matched.
bool TDVecModel::ExtractObjectsOfType(uint8_t type, TDVecObjList& list) {
    bool any = false;
    for (int i = 0; i < ObjectList->GetCount(); ++i) {
        const TDVecObject* object = ObjectList->Get(i);
        if (object && object->GetType() == type) {
            list.Add(DetachObject(i));
            any = true;
        }
    }
    Pack();
    return any;
}
