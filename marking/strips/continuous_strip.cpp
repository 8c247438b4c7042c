/*
 * Keeps blocks laid end to end from left to right and moves a place between their cells by
 * geometry rather than by index alone. Up and down compare horizontal centres within one block
 * through MoveToRow; left and right step along the row and, at its end, compare vertical centres
 * through MoveToBlock. Both helpers finish in ExistingCellOr, so a move without a target hands
 * back the place it was given.
 */
#include "marking/strips/continuous_strip.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"

#include <cstdint>

namespace {

// Whether the doubled coordinate centre2 lies in [start, start + extent], both ends included.
bool Holds(int64_t start, int64_t extent, int64_t centre2) {
    // Doubling both sides keeps the half unit of an odd width: a cell at 100 of width 25 has
    // centre2 225, that is 112.5, which halving in integers would lose.
    return 2 * start <= centre2 && centre2 <= 2 * (start + extent);
}

} // namespace

TDContinuousStrip::TDContinuousStrip(TDBinaryReader& reader) : TDStrip(reader) {
    Height = reader.ReadInt();
}

TDContinuousStrip::TDContinuousStrip(TDXmlReader& reader) : TDStrip(reader, kElementName) {
    // The base constructor has already entered and left this element, so it is entered once more
    // for the height.
    reader.EnterElement(kElementName);
    Height = reader.ReadInt("Height", 0);
    reader.LeaveElement();
}

int TDContinuousStrip::WriteBinary(TDBinaryWriter& writer) const {
    WriteStripRecord(writer);
    writer.WriteInt(Height);
    return 0;
}

void TDContinuousStrip::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    writer.WriteInt("Height", Height);
    WriteStripElements(writer);
    writer.EndElement();
}

int32_t TDContinuousStrip::GetLength() const {
    return SumOverBlocks(GetBlockCount(), false);
}

TDStripIndices TDContinuousStrip::MoveToRow(const TDStripIndices& place, int rowIndex) const {
    const TDStripBlock* block = GetBlock(place.BlockIndex);
    const TDStripRow* row = block ? block->GetRow(rowIndex) : nullptr;
    if (!row)
        return place;
    const int64_t centre2 = 2 * int64_t(GetCellPosition(place, true).X) + GetCellWidth(place, true);
    TDStripIndices target = place;
    target.RowIndex = rowIndex;
    target.CellIndex = row->GetCellCount() - 1;
    int64_t x = GetBlockPosition(place).X;
    for (int i = 0; i < row->GetCellCount(); ++i) {
        const TDStripCell* cell = row->GetCell(i);
        const int32_t width = cell ? cell->GetWidth(true) : 0;
        // Neighbouring cells share an edge and the first match wins: with widths 100 and 80 from x
        // 0, a centre at 100 goes to cell 0.
        if (Holds(x, width, centre2)) {
            target.CellIndex = i;
            break;
        }
        x += width;
    }
    return ExistingCellOr(target, place);
}

TDStripIndices TDContinuousStrip::MoveToBlock(const TDStripIndices& place, int blockIndex,
                                              bool lastCell, int cellIndex) const {
    const TDStripBlock* block = GetBlock(blockIndex);
    if (!block || block->GetRowCount() == 0)
        return place;
    const int64_t centre2 = 2 * int64_t(GetRowPosition(place, true).Y) + GetRowHeight(place, true);
    TDStripIndices target;
    // This target stands when no row holds the centre, as when the current row lies below the
    // whole neighbouring block; ExistingCellOr then cuts the cell index to that row.
    target.InitCell(blockIndex, block->GetRowCount() - 1, cellIndex);
    // Blocks of this strip start at y 0, so the neighbour's rows can be compared with the current
    // row's strip position directly.
    int64_t y = 0;
    for (int i = 0; i < block->GetRowCount(); ++i) {
        const TDStripRow* row = block->GetRow(i);
        const int32_t height = row ? row->GetHeight(true) : 0;
        if (Holds(y, height, centre2)) {
            target.RowIndex = i;
            target.CellIndex = lastCell ? row->GetCellCount() - 1 : 0;
            break;
        }
        y += height;
    }
    return ExistingCellOr(target, place);
}

TDStripIndices TDContinuousStrip::MoveUp(const TDStripIndices& place) const {
    return place.RowIndex > 0 ? MoveToRow(place, place.RowIndex - 1) : place;
}

TDStripIndices TDContinuousStrip::MoveDown(const TDStripIndices& place) const {
    const TDStripBlock* block = GetBlock(place.BlockIndex);
    // A cell that exists implies its block, so the row count can be read after this test.
    if (!GetCell(place) || place.RowIndex >= block->GetRowCount() - 1)
        return place;
    return MoveToRow(place, place.RowIndex + 1);
}

TDStripIndices TDContinuousStrip::MoveLeft(const TDStripIndices& place) const {
    if (place.CellIndex > 0) {
        TDStripIndices target = place;
        --target.CellIndex;
        return ExistingCellOr(target, place);
    }
    if (place.CellIndex == 0 && place.BlockIndex > 0)
        return MoveToBlock(place, place.BlockIndex - 1, true, 0);
    return place;
}

TDStripIndices TDContinuousStrip::MoveRight(const TDStripIndices& place) const {
    const TDStripRow* row = GetRow(place);
    if (!GetCell(place))
        return place;
    if (place.CellIndex < row->GetCellCount() - 1) {
        TDStripIndices target = place;
        ++target.CellIndex;
        return target;
    }
    if (place.BlockIndex < GetBlockCount() - 1)
        return MoveToBlock(place, place.BlockIndex + 1, false, place.CellIndex);
    return place;
}
