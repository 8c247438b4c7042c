/*
 * Builds, copies, stores and measures a strip row. The binary form is positional, so its reader
 * and writer must keep the same order, while the XML values are named and read as 0 when absent;
 * both forms end with the cell list. Width and cell counts are summed anew at each call, so no
 * stored total has to follow a change of the cells.
 */
#include "marking/strips/strip_row.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"

TDStripRow::TDStripRow(TDBaseDocument* owner, int32_t height, int32_t topOffset,
                       int32_t bottomOffset)
    : TDBaseComponent(owner), Height(height), TopOffset(topOffset), BottomOffset(bottomOffset),
      Cells(owner) {}

TDStripRow::TDStripRow(const TDStripRow& source, TDBaseDocument* owner)
    : TDAbstractWritable(), TDAbstractReadable(), TDBaseComponent(owner), TDPersistentData(),
      Height(source.Height), TopOffset(source.TopOffset), BottomOffset(source.BottomOffset),
      Cells(source.Cells, owner) {}

// The maker is handed on to the cell list, which is the one difference from the plain copy; height
// and offsets are copied alike.
TDStripRow::TDStripRow(const TDStripRow& source, TDBaseDocument* owner, TDCellContents& contents)
    : TDAbstractWritable(), TDAbstractReadable(), TDBaseComponent(owner), TDPersistentData(),
      Height(source.Height), TopOffset(source.TopOffset), BottomOffset(source.BottomOffset),
      Cells(source.Cells, owner, contents) {}

// Members are initialised in the order the class declares them, not the order written here, so
// moving a field in the class would change which value it reads.
TDStripRow::TDStripRow(TDBinaryReader& reader, TDBaseDocument* owner)
    : TDBaseComponent(owner), Height(reader.ReadInt()), TopOffset(reader.ReadInt()),
      BottomOffset(reader.ReadInt()), Cells(reader, owner) {}

TDStripRow::TDStripRow(TDXmlReader& reader, TDBaseDocument* owner)
    : TDBaseComponent(owner), Cells(owner) {
    reader.EnterElement(kElementName);
    Height = reader.ReadInt("Height", 0);
    TopOffset = reader.ReadInt("TopOffset", 0);
    BottomOffset = reader.ReadInt("BottomOffset", 0);
    Cells.ReadFrom(reader);
    reader.LeaveElement();
}

int TDStripRow::WriteBinary(TDBinaryWriter& writer) const {
    writer.WriteInt(Height);
    writer.WriteInt(TopOffset);
    writer.WriteInt(BottomOffset);
    return Cells.WriteBinary(writer);
}

void TDStripRow::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    writer.WriteInt("Height", Height);
    // An offset of 0 is left out, and the reader's default of 0 restores it.
    WriteIntIfPositive(writer, "TopOffset", TopOffset);
    WriteIntIfPositive(writer, "BottomOffset", BottomOffset);
    Cells.WriteXml(writer);
    writer.EndElement();
}

// A cell of 5000 with a left offset of 200 and one of 4000 without offsets give 5200 + 4000 =
// 9200; a row without cells is 0 wide.
int32_t TDStripRow::GetWidth() const {
    int32_t width = 0;
    for (int i = 0; i < Cells.GetCount(); ++i)
        if (const TDStripCell* cell = Cells.GetItem(i))
            width = AddLengths(width, cell->GetWidth(true));
    return width;
}

void TDStripRow::ClearContents() {
    for (int i = 0; i < Cells.GetCount(); ++i)
        if (TDStripCell* cell = Cells.GetItem(i))
            cell->ClearContent();
}

int TDStripRowArray::CountCells(int state) const {
    int n = 0;
    for (int i = 0; i < GetCount(); ++i)
        if (const TDStripRow* row = GetItem(i))
            n += row->CountCells(state);
    return n;
}
