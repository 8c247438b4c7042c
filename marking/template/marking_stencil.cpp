/*
 * Holds the layout of one marking: an owned list of elements, an owned list of groups, and the
 * position and size around them. Elements refer to groups by index, and that link drives much of
 * the code: deleting, replacing or altering elements leads to PurgeGroups, which drops unused
 * groups through DeleteGroup, and DeleteGroup renumbers the elements of later groups. Group
 * indices held across such a call may therefore be stale. Marks on elements select what the bulk
 * operations work on. Sorting exchanges fields between elements, so it changes what an element
 * index stands for.
 */
#include "marking/template/marking_stencil.h"

#include "foundation/containers/selection_sort.h"
#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "marking/core/named_record.h"
#include "vector/geometry/name_tables.h"

#include <cstring>
#include <utility>

namespace {

// The platform's rectangle intersection: a non-empty common area of two (left, top, right,
// bottom) rectangles, computed without overflow; an empty or inverted rectangle meets nothing.
bool Overlap(int64_t l1, int64_t t1, int64_t r1, int64_t b1, int64_t l2, int64_t t2, int64_t r2,
             int64_t b2) {
    // An empty input has its right at or before its left, and then so has the common area.
    // Touching edges give none either: spans 0 to 10 and 10 to 20 yield left 10 and right 10.
    const int64_t left = l1 > l2 ? l1 : l2;
    const int64_t top = t1 > t2 ? t1 : t2;
    const int64_t right = r1 < r2 ? r1 : r2;
    const int64_t bottom = b1 < b2 ? b1 : b2;
    return left < right && top < bottom;
}

int64_t Right(const TDMarkingElement& e) {
    // Widened before adding, since an origin near the 32-bit limit plus a width would overflow.
    return int64_t(e.GetX()) + e.GetWidth();
}

int64_t Bottom(const TDMarkingElement& e) {
    return int64_t(e.GetY()) + e.GetHeight();
}

} // namespace

TDMarkingStencil::TDMarkingStencil(const TDMarkingStencil& source)
    : TDAbstractWritable(), TDAbstractReadable(), TDHasOrigin(), TDHasSize(), TDPersistentData(),
      TDWithMetaInformation(source), TDHasRectangle(), X(source.X), Y(source.Y),
      Width(source.Width), Height(source.Height), Groups(source.Groups), Elements(source.Elements),
      ElementOrder(source.ElementOrder), Flags(source.Flags), Quantity(source.Quantity) {}

TDMarkingStencil::TDMarkingStencil(TDBinaryReader& reader) : TDWithMetaInformation(reader) {
    SetMetaInformation(ReadNameAndDescription(reader));
    X = reader.ReadInt();
    Y = reader.ReadInt();
    Width = reader.ReadInt();
    Height = reader.ReadInt();
    Groups.ReadFrom(reader);
    Elements.ReadFrom(reader);
    ElementOrder = ReadElementOrderInt(reader);
    // Data of an older version lacks these fields, so they keep their default 0. WriteBinary
    // always writes both, so its output must be read under a version of at least
    // kVersionWithQuantity.
    const uint32_t version = reader.GetVersion();
    if (version >= kVersionWithFlags)
        Flags = reader.ReadULong();
    if (version >= kVersionWithQuantity)
        Quantity = reader.ReadInt();
}

TDMarkingStencil::TDMarkingStencil(TDXmlReader& reader) : TDWithMetaInformation(reader) {
    if (!reader.EnterElement(kElementName)) {
        SetMetaInformation(new TDMetaInformation());
        reader.LeaveElement();
        return;
    }
    SetMetaInformation(ReadNameAndDescription(reader));
    X = reader.ReadInt("X", 0);
    Y = reader.ReadInt("Y", 0);
    Width = reader.ReadInt("Width", 0);
    Height = reader.ReadInt("Height", 0);
    ElementOrder = ReadElementOrderAttribute(reader, "ElementOrder", 0);
    if (reader.EnterElement("Flags") && reader.HasElement("CanResizeElements"))
        Flags |= kCanResizeElements;
    reader.LeaveElement();
    Quantity = reader.ReadInt("Quantity", 0);
    Groups.ReadFrom(reader);
    Elements.ReadFrom(reader);
    reader.LeaveElement();
}

int TDMarkingStencil::WriteBinary(TDBinaryWriter& writer) const {
    WriteNameAndDescription(writer, Meta);
    writer.WriteInt(X);
    writer.WriteInt(Y);
    writer.WriteInt(Width);
    writer.WriteInt(Height);
    Groups.WriteBinary(writer);
    Elements.WriteBinary(writer);
    WriteElementOrderInt(writer, ElementOrder);
    writer.WriteULong(Flags);
    writer.WriteInt(Quantity);
    return 0;
}

void TDMarkingStencil::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    WriteNameAndDescription(writer, Meta);
    writer.WriteInt("X", X);
    writer.WriteInt("Y", Y);
    writer.WriteInt("Width", Width);
    writer.WriteInt("Height", Height);
    WriteElementOrderAttribute(writer, "ElementOrder", ElementOrder);
    // Only the resize bit has an XML form; other bits are lost in XML, though binary data keeps
    // them.
    if (Flags != 0) {
        writer.BeginElement("Flags");
        if (Flags & kCanResizeElements)
            writer.WriteFlag("CanResizeElements");
        writer.EndElement();
    }
    // A quantity of 0 or less is left out and reads back as 0.
    if (Quantity > 0)
        writer.WriteInt("Quantity", Quantity);
    Groups.WriteXml(writer);
    Elements.WriteXml(writer);
    writer.EndElement();
}

void TDMarkingStencil::SetWidth(int32_t value) {
    if (value >= 0)
        Width = value;
}

void TDMarkingStencil::SetHeight(int32_t value) {
    if (value >= 0)
        Height = value;
}

void TDMarkingStencil::SetDescription(const char* text) {
    if (!Meta)
        return;
    // Clearing the whole field first leaves no rest of a longer old text, and copying at most one
    // byte less than the field keeps a terminating zero.
    std::memset(Meta->Description, 0, sizeof(Meta->Description));
    if (text)
        std::memcpy(Meta->Description, text, strnlen(text, sizeof(Meta->Description) - 1));
}

void TDMarkingStencil::SetElementOrder(int8_t order) {
    // Stored before the early return, so an empty stencil remembers it too. AddElement does not
    // sort, so elements added later simply go to the end.
    ElementOrder = order;
    if (Elements.GetCount() == 0)
        return;
    // The callbacks capture nothing, so the list and the order reach them through this context.
    struct TDSortContext {
        TDMarkingElementArray* elements;
        int8_t order;
    } context{&Elements, order};
    SelectionSort(
        Elements.GetCount(),
        [](int a, int b, void* c) {
            auto* s = static_cast<TDSortContext*>(c);
            return TDMarkingElement::Compare(s->elements->GetItem(a), s->elements->GetItem(b),
                                             s->order);
        },
        [](int a, int b, void* c) {
            auto* s = static_cast<TDSortContext*>(c);
            TDMarkingElement* x = s->elements->GetItem(a);
            TDMarkingElement* y = s->elements->GetItem(b);
            if (x && y && x != y)
                x->ExchangeFields(*y);
        },
        &context);
}

bool TDMarkingStencil::AddElement(TDMarkingElement* element) {
    if (!element)
        return false;
    if (Elements.Append(element) < 0) {
        delete element;
        return false;
    }
    return true;
}

void TDMarkingStencil::ReplaceElement(int index, const TDMarkingElement* element) {
    if (!element || !Elements.GetItem(index))
        return;
    // The copy is made first: the element given may be the one replaced.
    Elements.ReplaceItem(index, new TDMarkingElement(*element));
    // The replaced element may have been the last one in its group.
    PurgeGroups();
}

void TDMarkingStencil::DeleteElement(int index) {
    if (!Elements.DeleteItem(index))
        return;
    PurgeGroups();
}

// After a deletion the next element slides into index i, so i advances only past elements that
// stay. With 1 and 2 marked, deleting 1 brings the old 2 to index 1, where it is tested next.
void TDMarkingStencil::DeleteMarkedElements() {
    for (int i = 0; i < Elements.GetCount();) {
        const TDMarkingElement* element = Elements.GetItem(i);
        if (element && element->IsMarked())
            DeleteElement(i);
        else
            ++i;
    }
    // DeleteElement has already purged after each removal; this call also drops unused groups when
    // nothing was marked.
    PurgeGroups();
}

void TDMarkingStencil::MarkAllElements(bool flag) {
    for (int i = 0; i < Elements.GetCount(); ++i)
        if (TDMarkingElement* element = Elements.GetItem(i))
            element->SetMarked(flag);
}

int TDMarkingStencil::CountMarkedElements() const {
    int count = 0;
    for (int i = 0; i < Elements.GetCount(); ++i)
        if (const TDMarkingElement* element = Elements.GetItem(i))
            count += element->IsMarked();
    return count;
}

void TDMarkingStencil::MarkElementsInRect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                          int32_t dx, int32_t dy) {
    // The 64-bit sums keep the move from overflowing. With X 100 and dx 50, an element at 10 is
    // tested as if at 160.
    const int64_t moveX = int64_t(dx) + X;
    const int64_t moveY = int64_t(dy) + Y;
    for (int i = 0; i < Elements.GetCount(); ++i) {
        TDMarkingElement* e = Elements.GetItem(i);
        if (e && Overlap(e->GetX() + moveX, e->GetY() + moveY, Right(*e) + moveX,
                         Bottom(*e) + moveY, left, top, right, bottom))
            e->SetMarked(true);
    }
}

void TDMarkingStencil::MergeMarkedElementProperties(TDMarkingElement* target) const {
    if (!target)
        return;
    bool first = true;
    for (int i = 0; i < Elements.GetCount(); ++i) {
        const TDMarkingElement* e = Elements.GetItem(i);
        if (!e || !e->IsMarked())
            continue;
        // The first marked element supplies the starting values; each later one is compared with
        // the target, which by then carries the outcome of the earlier ones.
        if (first)
            target->CopyProperties(*e);
        else
            target->MarkDifferingProperties(*e);
        first = false;
    }
}

void TDMarkingStencil::ApplyToMarkedElements(const TDMarkingElement* properties) {
    if (!properties)
        return;
    for (int i = 0; i < Elements.GetCount(); ++i) {
        TDMarkingElement* e = Elements.GetItem(i);
        if (e && e->IsMarked())
            e->ApplyDefinedFields(properties);
    }
    PurgeGroups();
}

bool TDMarkingStencil::IsElementOutside(const TDMarkingElement* element) const {
    if (!element)
        return false;
    // Reaching the edge exactly is still inside: at Width 100, an element at 60 with width 40 ends
    // at 100 and stays.
    return element->GetX() < 0 || element->GetY() < 0 || Right(*element) > Width ||
           Bottom(*element) > Height;
}

void TDMarkingStencil::RemoveOutOfBoundsElements(bool* changed) {
    bool removed = false;
    for (int i = 0; i < Elements.GetCount();) {
        if (IsElementOutside(Elements.GetItem(i))) {
            DeleteElement(i);
            removed = true;
        } else {
            ++i;
        }
    }
    // The caller's flag is overwritten with false as well, so results of several calls do not add
    // up by themselves.
    if (changed)
        *changed = removed;
}

// The element given is not left out of the search: one already in the stencil meets itself and
// gives true unless its area is empty.
bool TDMarkingStencil::OverlapsAnyElement(const TDMarkingElement* element) const {
    if (!element)
        return false;
    for (int i = 0; i < Elements.GetCount(); ++i) {
        const TDMarkingElement* e = Elements.GetItem(i);
        if (e && Overlap(element->GetX(), element->GetY(), Right(*element), Bottom(*element),
                         e->GetX(), e->GetY(), Right(*e), Bottom(*e)))
            return true;
    }
    return false;
}

// Scans all elements once and keeps the smallest positive distance. From X 0 going right, elements
// at 50 and then 20 on the same row give distances 50 and 20, so the second wins.
int TDMarkingStencil::FindNeighbour(int index, TDDirection direction) const {
    const TDMarkingElement* current = Elements.GetItem(index);
    if (!current)
        return index;
    const bool alongX = direction == TDDirection::Right || direction == TDDirection::Left;
    const int sign = direction == TDDirection::Right || direction == TDDirection::Down ? 1 : -1;
    int best = index;
    int64_t bestDistance = 0;
    for (int i = 0; i < Elements.GetCount(); ++i) {
        const TDMarkingElement* e = Elements.GetItem(i);
        if (!e)
            continue;
        if (alongX ? e->GetY() != current->GetY() : e->GetX() != current->GetX())
            continue;
        // The sign makes distances ahead positive in every direction; Y grows downwards, so Down
        // counts as positive.
        const int64_t distance = sign * (alongX ? int64_t(e->GetX()) - current->GetX()
                                                : int64_t(e->GetY()) - current->GetY());
        if (distance <= 0)
            continue;
        // While best equals index nothing has been found yet; the current element has distance 0
        // and never gets here. The strict comparison keeps the first of equally near ones.
        if (best == index || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

int TDMarkingStencil::FindNeighbourRight(int index) const {
    return FindNeighbour(index, TDDirection::Right);
}

int TDMarkingStencil::FindNeighbourDown(int index) const {
    return FindNeighbour(index, TDDirection::Down);
}

int TDMarkingStencil::FindNeighbourLeft(int index) const {
    return FindNeighbour(index, TDDirection::Left);
}

int TDMarkingStencil::FindNeighbourUp(int index) const {
    return FindNeighbour(index, TDDirection::Up);
}

int16_t TDMarkingStencil::AddGroup(TDMarkingGroup* group) {
    if (!group)
        return 0;
    const int index = Groups.Append(group);
    if (index < 0) {
        delete group;
        return -1;
    }
    return int16_t(index);
}

int TDMarkingStencil::CountGroupElements(int16_t index) const {
    int count = 0;
    for (int i = 0; i < Elements.GetCount(); ++i)
        if (const TDMarkingElement* e = Elements.GetItem(i))
            count += e->GetGroupIndex() == index;
    return count;
}

void TDMarkingStencil::DeleteGroup(int16_t index) {
    if (!Groups.DeleteItem(index))
        return;
    // Closes the gap in the numbering: after group 1 of 0 to 2 is deleted, its elements have no
    // group and those of group 2 refer to 1. Ungrouped elements keep their negative index.
    for (int i = 0; i < Elements.GetCount(); ++i) {
        TDMarkingElement* e = Elements.GetItem(i);
        if (!e)
            continue;
        if (e->GetGroupIndex() == index)
            e->SetGroupIndex(TDMarkingElement::kNoGroup);
        else if (e->GetGroupIndex() > index)
            e->SetGroupIndex(int16_t(e->GetGroupIndex() - 1));
    }
}

void TDMarkingStencil::PurgeGroups() {
    for (int g = 0; g < Groups.GetCount();) {
        // After a deletion g stays, as the next group has moved to that index.
        if (CountGroupElements(int16_t(g)) > 0)
            ++g;
        else
            DeleteGroup(int16_t(g));
    }
}

bool TDMarkingStencil::EnsureGroup() {
    const TDMarkingElement* first = Elements.GetItem(0);
    if (!first)
        return true;
    int16_t target = 0;
    if (Groups.GetCount() == 0) {
        // The new group has no elements until the loop below runs; a PurgeGroups in between would
        // delete it.
        target = AddGroup(new TDMarkingGroup(first->GetX(), first->GetY()));
        if (target < 0)
            return false;
    }
    for (int i = 0; i < Elements.GetCount(); ++i) {
        TDMarkingElement* e = Elements.GetItem(i);
        if (e && e->GetGroupIndex() < 0)
            e->SetGroupIndex(target);
    }
    return true;
}

void TDMarkingStencil::ResetGroupOffsets() {
    for (int i = 0; i < Groups.GetCount(); ++i)
        if (TDMarkingGroup* group = Groups.GetItem(i))
            group->ClearOffsets();
}

void TDMarkingStencil::Rotate() {
    // From here on Height is the old width, and the turns below need that new value. Elements and
    // measure points must receive the same height to keep their places relative to each other.
    std::swap(Width, Height);
    std::swap(X, Y);
    for (int i = 0; i < Elements.GetCount(); ++i)
        if (TDMarkingElement* e = Elements.GetItem(i))
            e->Rotate(Height);
    for (int i = 0; i < Groups.GetCount(); ++i)
        if (TDMarkingGroup* group = Groups.GetItem(i))
            group->Rotate(Height);
}
