/*
 * Stores, edits, merges, orders and turns marking elements. To edit several at once,
 * CopyProperties takes the first into a record, MarkDifferingProperties replaces each field that
 * differs in a further one with its marker, and ApplyDefinedFields writes back the fields that
 * hold no marker. The setters refuse the markers, while the merging methods write the fields
 * directly. Most methods name the fields one by one, so a new field has to be considered in each
 * of them.
 */
#include "marking/template/marking_element.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"

#include <utility>

// The bases start fresh and only the fields listed are carried over; one missing here would
// silently take its default in the copy.
TDMarkingElement::TDMarkingElement(const TDMarkingElement& source)
    : TDAbstractWritable(), TDAbstractReadable(), TDHasOrigin(), TDHasSize(), TDPersistentData(),
      TDHasRectangle(), Type(source.Type), GroupIndex(source.GroupIndex), X(source.X), Y(source.Y),
      Width(source.Width), Height(source.Height), Orientation(source.Orientation),
      Marked(source.Marked), OutOfBounds(source.OutOfBounds) {}

// The reads must follow WriteBinary field by field. Marked and OutOfBounds are not stored and stay
// false.
TDMarkingElement::TDMarkingElement(TDBinaryReader& reader) {
    Type = ReadEnumInt(reader);
    GroupIndex = reader.ReadShort();
    X = reader.ReadInt();
    Y = reader.ReadInt();
    Width = reader.ReadInt();
    Height = reader.ReadInt();
    Orientation = ReadEnumInt(reader);
    reader.ReadInt(); // reserved
}

TDMarkingElement::TDMarkingElement(TDXmlReader& reader) {
    // When the element cannot be entered, the fields keep the class defaults: normal, no group,
    // all lengths 0.
    if (reader.EnterElement(kElementName)) {
        Type = ReadEnumAttribute(EnumMarkingElementTypeNames, reader, "Type", kElementTypeNormal);
        GroupIndex = int16_t(reader.ReadInt("GroupIndex", kNoGroup));
        X = reader.ReadInt("X", 0);
        Y = reader.ReadInt("Y", 0);
        Width = reader.ReadInt("Width", 0);
        Height = reader.ReadInt("Height", 0);
        Orientation = ReadOrientationAttribute(reader, "Orientation", 0);
    }
    reader.LeaveElement();
}

// The type takes 4 bytes, the group 2, the rectangle 4 * 4, the orientation 4 and the reserved
// value 4, which makes the 30 of kMinBinarySize.
int TDMarkingElement::WriteBinary(TDBinaryWriter& writer) const {
    WriteEnumInt(writer, Type);
    writer.WriteShort(GroupIndex);
    writer.WriteInt(X);
    writer.WriteInt(Y);
    writer.WriteInt(Width);
    writer.WriteInt(Height);
    WriteEnumInt(writer, Orientation);
    writer.WriteInt(0); // reserved
    return 0;
}

void TDMarkingElement::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    WriteEnumAttribute(EnumMarkingElementTypeNames, writer, "Type", Type);
    // No group (-1) is left out, and the reader's default restores it.
    if (GroupIndex >= 0)
        writer.WriteInt("GroupIndex", GroupIndex);
    writer.WriteInt("X", X);
    writer.WriteInt("Y", Y);
    writer.WriteInt("Width", Width);
    writer.WriteInt("Height", Height);
    WriteOrientationAttribute(writer, "Orientation", Orientation);
    writer.EndElement();
}

void TDMarkingElement::SetType(int8_t type) {
    if (type != kElementTypeUndefined)
        Type = type;
}

// The marker -2 is ignored here, so a setter call cannot turn a real element's group into a mixed
// one.
void TDMarkingElement::SetGroupIndex(int16_t index) {
    if (index >= 0 || index == kNoGroup)
        GroupIndex = index;
}

void TDMarkingElement::SetOrientation(int8_t orientation) {
    if (orientation != kOrientationUndefined)
        Orientation = orientation;
}

// A rectangle of (-1, 500, -1, 300) changes Y and Height and keeps X and Width.
void TDMarkingElement::SetRect(const TDRect& rect) {
    if (rect.X >= 0)
        X = rect.X;
    if (rect.Y >= 0)
        Y = rect.Y;
    if (rect.Width >= 0)
        Width = rect.Width;
    if (rect.Height >= 0)
        Height = rect.Height;
}

TDRect TDMarkingElement::GetRect() const {
    if (X == kNoValue || Y == kNoValue || Width == kNoValue || Height == kNoValue)
        return TDRect();
    return TDRect(X, Y, Width, Height);
}

void TDMarkingElement::ApplyDefinedFields(const TDMarkingElement* properties) {
    if (!properties)
        return;
    if (properties->Type != kElementTypeUndefined)
        Type = properties->Type;
    // Only -2 is skipped: -1 is a real value and takes the element out of its group.
    if (properties->GroupIndex != kMixedGroup)
        GroupIndex = properties->GroupIndex;
    if (properties->X != kNoValue)
        X = properties->X;
    if (properties->Y != kNoValue)
        Y = properties->Y;
    if (properties->Width != kNoValue)
        Width = properties->Width;
    if (properties->Height != kNoValue)
        Height = properties->Height;
    if (properties->Orientation != kOrientationUndefined)
        Orientation = properties->Orientation;
}

// Marked and OutOfBounds are no part of the properties and keep their values, unlike in the copy
// constructor and ExchangeFields.
void TDMarkingElement::CopyProperties(const TDMarkingElement& source) {
    Type = source.Type;
    GroupIndex = source.GroupIndex;
    X = source.X;
    Y = source.Y;
    Width = source.Width;
    Height = source.Height;
    Orientation = source.Orientation;
}

// A marker stays once set: X values of 100, 100 and 200 give kNoValue, and a fourth element at 100
// differs from that marker, so it is set again.
void TDMarkingElement::MarkDifferingProperties(const TDMarkingElement& other) {
    if (other.Type != Type)
        Type = kElementTypeUndefined;
    if (other.GroupIndex != GroupIndex)
        GroupIndex = kMixedGroup;
    if (other.X != X)
        X = kNoValue;
    if (other.Y != Y)
        Y = kNoValue;
    if (other.Width != Width)
        Width = kNoValue;
    if (other.Height != Height)
        Height = kNoValue;
    if (other.Orientation != Orientation)
        Orientation = kOrientationUndefined;
}

namespace {

// The keys of an element order: which coordinate goes first and the direction of each.
struct TDOrderKeys {
    // When true, first applies to X and second to Y; when false, the other way round.
    bool xFirst;
    int first; // 1 ascending, -1 descending
    int second;
};

// The order value is the index into this table, so the entries must keep their places.
constexpr TDOrderKeys kOrderKeys[] = {
    {false, 1, 1},   // LeftRight-TopDown
    {false, -1, 1},  // LeftRight-BottomUp
    {false, 1, -1},  // RightLeft-TopDown
    {false, -1, -1}, // RightLeft-BottomUp
    {true, 1, 1},    // TopDown-LeftRight
    {true, -1, 1},   // TopDown-RightLeft
    {true, 1, -1},   // BottomUp-LeftRight
    {true, -1, -1},  // BottomUp-RightLeft
};

// Comparing instead of subtracting keeps coordinates that lie far apart from overflowing.
int CompareKey(int32_t a, int32_t b, int direction) {
    if (a == b)
        return 0;
    return a > b ? direction : -direction;
}

} // namespace

int TDMarkingElement::Compare(const TDMarkingElement* a, const TDMarkingElement* b, int8_t order) {
    if (!a || !b)
        return 0;
    // The types are settled before the order is checked, so normal precedes border even under an
    // order outside the table. Other pairs of differing types tie.
    if (a->Type != b->Type) {
        if (a->Type == kElementTypeNormal && b->Type == kElementTypeBorder)
            return -1;
        if (a->Type == kElementTypeBorder && b->Type == kElementTypeNormal)
            return 1;
        return 0;
    }
    if (order < 0 || order >= int8_t(sizeof(kOrderKeys) / sizeof(kOrderKeys[0])))
        return 0;
    const TDOrderKeys& keys = kOrderKeys[order];
    // Order 5 puts X first and descending: a at X 300 and b at X 100 give -1, so a comes before b.
    // Only equal X values let Y decide.
    const int first =
        keys.xFirst ? CompareKey(a->X, b->X, keys.first) : CompareKey(a->Y, b->Y, keys.first);
    if (first != 0)
        return first;
    return keys.xFirst ? CompareKey(a->Y, b->Y, keys.second) : CompareKey(a->X, b->X, keys.second);
}

// The objects stay where they are and only their values change places, so a pointer to either
// element then sees the other's values.
void TDMarkingElement::ExchangeFields(TDMarkingElement& other) {
    std::swap(Type, other.Type);
    std::swap(GroupIndex, other.GroupIndex);
    std::swap(X, other.X);
    std::swap(Y, other.Y);
    std::swap(Width, other.Width);
    std::swap(Height, other.Height);
    std::swap(Orientation, other.Orientation);
    std::swap(Marked, other.Marked);
    std::swap(OutOfBounds, other.OutOfBounds);
}

void TDMarkingElement::Rotate(int32_t stencilHeight) {
    // X is overwritten next, but the new Y still needs the old value.
    const int32_t oldX = X;
    X = Y;
    // This must use the width from before the swap. With a stencil height of 1000, an element at
    // (100, 50) sized 300 by 200 moves to X 50 and Y 1000 - 100 - 300 = 600, sized 200 by 300.
    Y = rect_detail::Sub(rect_detail::Sub(stencilHeight, oldX), Width);
    std::swap(Width, Height);
    Orientation = RotateOrientation(Orientation);
}
