/*
 * Stores, orders and turns one rectangle. Both stored forms hold the four fields in the same
 * order, and XML fills a missing one with 0. Compare and ExchangeFields are the two halves of the
 * frame's sort, which swaps contents instead of list entries.
 */
#include "marking/template/marking_space.h"

#include <utility>

TDMarkingSpace::TDMarkingSpace(const TDMarkingSpace& source)
    : TDAbstractWritable(), TDAbstractReadable(), TDPersistentData(), X(source.X), Y(source.Y),
      Width(source.Width), Height(source.Height) {}

TDMarkingSpace::TDMarkingSpace(TDBinaryReader& reader) {
    X = reader.ReadInt();
    Y = reader.ReadInt();
    Width = reader.ReadInt();
    Height = reader.ReadInt();
}

TDMarkingSpace::TDMarkingSpace(TDXmlReader& reader) {
    if (reader.EnterElement(kElementName)) {
        X = reader.ReadInt("X", 0);
        Y = reader.ReadInt("Y", 0);
        Width = reader.ReadInt("Width", 0);
        Height = reader.ReadInt("Height", 0);
    }
    reader.LeaveElement();
}

int TDMarkingSpace::WriteBinary(TDBinaryWriter& writer) const {
    writer.WriteInt(X);
    writer.WriteInt(Y);
    writer.WriteInt(Width);
    writer.WriteInt(Height);
    return 0;
}

void TDMarkingSpace::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    writer.WriteInt("X", X);
    writer.WriteInt("Y", Y);
    writer.WriteInt("Width", Width);
    writer.WriteInt("Height", Height);
    writer.EndElement();
}

void TDMarkingSpace::SetRect(const TDRect& rect) {
    X = rect.X;
    Y = rect.Y;
    Width = rect.Width;
    Height = rect.Height;
}

int TDMarkingSpace::Compare(const TDMarkingSpace* a, const TDMarkingSpace* b) {
    if (!a || !b)
        return 0;
    if (a->Y != b->Y)
        return a->Y > b->Y ? 1 : -1;
    if (a->X != b->X)
        return a->X > b->X ? 1 : -1;
    return 0;
}

// Must cover every field; one left out would stay with its list entry while the rest moves during
// a sort.
void TDMarkingSpace::ExchangeFields(TDMarkingSpace& other) {
    std::swap(X, other.X);
    std::swap(Y, other.Y);
    std::swap(Width, other.Width);
    std::swap(Height, other.Height);
}

void TDMarkingSpace::Rotate(int32_t frameHeight) {
    const int32_t oldX = X;
    X = Y;
    // The old right edge becomes the new top, so Width is subtracted here and exchanged only
    // afterwards. With frameHeight 100, the space (10, 20, 30, 5) becomes (20, 60, 5, 30).
    Y = rect_detail::Sub(rect_detail::Sub(frameHeight, oldX), Width);
    std::swap(Width, Height);
}
