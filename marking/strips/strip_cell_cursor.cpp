/*
 * Finds a strip's cells one at a time by block, row and cell index, skipping null entries. Advance
 * does the searching, LookAhead keeps its result in Ahead, and Next moves At there and fills the
 * place. IsLast and SeekMarked ask LookAhead too, so a peek followed by a step searches only once.
 */
#include "marking/strips/strip_cell_cursor.h"

#include "marking/strips/strip.h"

bool TDStripCellCursor::Advance(Spot& spot) const {
    if (!Strip)
        return false;
    const bool all = State == kCellsAll;
    for (; spot.Block < Strip->GetBlockCount(); ++spot.Block, spot.Row = 0, spot.Cell = -1) {
        const TDStripBlock* block = Strip->GetBlock(spot.Block);
        if (!block)
            continue;
        for (; spot.Row < block->GetRowCount(); ++spot.Row, spot.Cell = -1) {
            const TDStripRow* row = block->GetRow(spot.Row);
            if (!row)
                continue;
            // The index is raised before the test, so a spot resumes after the cell it last
            // stopped at, and the -1 set for a new row leads to cell 0.
            while (++spot.Cell < row->GetCellCount()) {
                const TDStripCell* cell = row->GetCell(spot.Cell);
                // Every cell passes the filter of all: its flag is not read.
                if (cell && (all || PassesCellState(cell->IsMarked(), State)))
                    return true;
            }
        }
    }
    return false;
}

bool TDStripCellCursor::LookAhead() {
    if (!AheadKnown) {
        Ahead = At;
        AheadKnown = true;
        AheadFound = Advance(Ahead);
    } else if (!AheadFound) {
        // Past the end when last looked: blocks appended since are looked into.
        AheadFound = Advance(Ahead);
    }
    return AheadFound;
}

bool TDStripCellCursor::Next() {
    const bool found = LookAhead();
    // Done at the end as well: the spot past the last block is where a block appended later
    // begins.
    At = Ahead;
    AheadKnown = false;
    Place = TDStripDescriptor();
    if (!found)
        return false;
    Place.InitCell(At.Block, At.Row, At.Cell);
    Place.Strip = Strip;
    Place.Block = Strip->GetBlock(At.Block);
    Place.Row = Place.Block->GetRow(At.Row);
    Place.Cell = Place.Row->GetCell(At.Cell);
    return true;
}

bool TDStripCellCursor::IsLast() {
    return !LookAhead();
}

bool TDStripCellCursor::SeekMarked() {
    while (LookAhead()) {
        // The links need no null checks, as Advance stops only at a cell that exists.
        if (Strip->GetBlock(Ahead.Block)->GetRow(Ahead.Row)->GetCell(Ahead.Cell)->IsMarked())
            return true;
        Next();
    }
    return false;
}
