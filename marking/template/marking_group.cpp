/*
 * Copies, stores and turns a measure point with the offsets measured there. The binary form holds
 * all five values, while XML leaves the offsets out for a group that is not measured. Offsets set
 * without the measured flag therefore survive a binary round trip but come back as 0 from XML.
 */
#include "marking/template/marking_group.h"

#include "foundation/geometry/rect.h"
#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"

TDMarkingGroup::TDMarkingGroup(const TDMarkingGroup& source)
    : TDAbstractWritable(), TDAbstractReadable(), TDPersistentData(), MeasureX(source.MeasureX),
      MeasureY(source.MeasureY), OffsetX(source.OffsetX), OffsetY(source.OffsetY),
      Measured(source.Measured) {}

TDMarkingGroup::TDMarkingGroup(TDBinaryReader& reader) {
    MeasureX = reader.ReadInt();
    MeasureY = reader.ReadInt();
    OffsetX = reader.ReadInt();
    OffsetY = reader.ReadInt();
    // The flag travels as a whole integer; any non-zero value counts as measured.
    Measured = reader.ReadInt() != 0;
}

TDMarkingGroup::TDMarkingGroup(TDXmlReader& reader) {
    if (reader.EnterElement(kElementName)) {
        MeasureX = reader.ReadInt("MeasureX", 0);
        MeasureY = reader.ReadInt("MeasureY", 0);
        OffsetX = reader.ReadInt("OffsetX", 0);
        OffsetY = reader.ReadInt("OffsetY", 0);
        Measured = reader.ReadBool("Measured");
    }
    // Called whether or not EnterElement succeeded, so the two calls stay paired.
    reader.LeaveElement();
}

int TDMarkingGroup::WriteBinary(TDBinaryWriter& writer) const {
    writer.WriteInt(MeasureX);
    writer.WriteInt(MeasureY);
    writer.WriteInt(OffsetX);
    writer.WriteInt(OffsetY);
    writer.WriteInt(Measured ? 1 : 0);
    return 0;
}

void TDMarkingGroup::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    writer.WriteInt("MeasureX", MeasureX);
    writer.WriteInt("MeasureY", MeasureY);
    if (Measured) {
        writer.WriteInt("OffsetX", OffsetX);
        writer.WriteInt("OffsetY", OffsetY);
        writer.WriteBool("Measured", true);
    }
    writer.EndElement();
}

void TDMarkingGroup::GetMeasurePoint(int32_t* x, int32_t* y) const {
    if (x)
        *x = MeasureX;
    if (y)
        *y = MeasureY;
}

void TDMarkingGroup::ClearOffsets() {
    OffsetX = 0;
    OffsetY = 0;
    Measured = false;
}

// A point turns to (y, new height - x): with stencilHeight 100, (30, 10) becomes (10, 70). The old
// X is kept because the first assignment overwrites it.
void TDMarkingGroup::Rotate(int32_t stencilHeight) {
    const int32_t oldX = MeasureX;
    MeasureX = MeasureY;
    MeasureY = rect_detail::Sub(stencilHeight, oldX);
}
