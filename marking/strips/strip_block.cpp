/*
 * Copies, stores and measures a block. Contents and most of the work lie in the row list: copying,
 * persistence, clearing and counting go down through it to the cells, while this level adds its
 * three numbers. Height and width are computed from the rows on each call, so nothing needs
 * refreshing after a row changes.
 */
#include "marking/strips/strip_block.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "marking/core/descriptors.h"

#include <algorithm>

TDStripBlock::TDStripBlock(TDBaseDocument* owner, int32_t trailing, int32_t terminals,
                           int32_t terminalWidth)
    : TDBaseComponent(owner), Trailing(trailing), Terminals(terminals),
      TerminalWidth(terminalWidth), Rows(owner) {}

// TDAbstractWritable and TDAbstractReadable are virtual bases, so this class constructs them
// itself; they start fresh, and the copy belongs to the given owner, not the source's.
TDStripBlock::TDStripBlock(const TDStripBlock& source, TDBaseDocument* owner)
    : TDAbstractWritable(), TDAbstractReadable(), TDBaseComponent(owner), TDPersistentData(),
      Trailing(source.Trailing), Terminals(source.Terminals), TerminalWidth(source.TerminalWidth),
      Rows(source.Rows, owner) {}

TDStripBlock::TDStripBlock(const TDStripBlock& source, TDBaseDocument* owner,
                           TDCellContents& contents)
    : TDAbstractWritable(), TDAbstractReadable(), TDBaseComponent(owner), TDPersistentData(),
      Trailing(source.Trailing), Terminals(source.Terminals), TerminalWidth(source.TerminalWidth),
      Rows(source.Rows, owner, contents) {}

// Members initialise in the order the class declares them, so moving a field there changes which
// stored integer it receives; that order must match WriteBinary.
TDStripBlock::TDStripBlock(TDBinaryReader& reader, TDBaseDocument* owner)
    : TDBaseComponent(owner), Trailing(reader.ReadInt()), Terminals(reader.ReadInt()),
      TerminalWidth(reader.ReadInt()), Rows(reader, owner) {}

TDStripBlock::TDStripBlock(TDXmlReader& reader, TDBaseDocument* owner)
    : TDBaseComponent(owner), Rows(owner) {
    reader.EnterElement(kElementName);
    Trailing = reader.ReadInt("Trailing", 0);
    Terminals = reader.ReadInt("Terminals", 0);
    TerminalWidth = reader.ReadInt("TerminalWidth", 0);
    Rows.ReadFrom(reader);
    reader.LeaveElement();
}

int TDStripBlock::WriteBinary(TDBinaryWriter& writer) const {
    writer.WriteInt(Trailing);
    writer.WriteInt(Terminals);
    writer.WriteInt(TerminalWidth);
    return Rows.WriteBinary(writer);
}

void TDStripBlock::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    // A value of 0 or less is left out and reads back as 0: a Trailing of -500 survives the binary
    // form but not this one.
    WriteIntIfPositive(writer, "Trailing", Trailing);
    WriteIntIfPositive(writer, "Terminals", Terminals);
    WriteIntIfPositive(writer, "TerminalWidth", TerminalWidth);
    Rows.WriteXml(writer);
    writer.EndElement();
}

// Uses the row and cell index only; the caller has already chosen the block.
const TDStripCell* TDStripBlock::GetCell(const TDStripIndices& place) const {
    const TDStripRow* row = Rows.GetItem(place.RowIndex);
    return row ? row->GetCell(place.CellIndex) : nullptr;
}

TDStripCell* TDStripBlock::GetCell(const TDStripIndices& place) {
    TDStripRow* row = Rows.GetItem(place.RowIndex);
    return row ? row->GetCell(place.CellIndex) : nullptr;
}

int32_t TDStripBlock::GetHeight() const {
    int32_t height = 0;
    for (int i = 0; i < Rows.GetCount(); ++i)
        if (const TDStripRow* row = Rows.GetItem(i))
            height = AddLengths(height, row->GetHeight(true));
    return height;
}

// The maximum starts at 0, so a negative row width never counts. Rows of 30000 and 42000 with
// Trailing 2000 give 42000, or 44000 with trailing.
int32_t TDStripBlock::GetWidth(bool withTrailing) const {
    int32_t widest = 0;
    for (int i = 0; i < Rows.GetCount(); ++i)
        if (const TDStripRow* row = Rows.GetItem(i))
            widest = std::max(widest, row->GetWidth());
    return withTrailing ? AddLengths(widest, Trailing) : widest;
}

void TDStripBlock::ClearContents() {
    for (int i = 0; i < Rows.GetCount(); ++i)
        if (TDStripRow* row = Rows.GetItem(i))
            row->ClearContents();
}

int TDStripBlockArray::CountCells(int state) const {
    int n = 0;
    for (int i = 0; i < GetCount(); ++i)
        if (const TDStripBlock* block = GetItem(i))
            n += block->CountCells(state);
    return n;
}
