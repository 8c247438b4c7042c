/*
 * Collects the matching places of a strip into a list, either from scratch or for appended blocks
 * alone. FillWalk notes the layout revision and block count, and ExtendFill compares the strip
 * with those notes to decide whether the old list can be continued. The cell and block iterators
 * supply FillBlocks, which both paths reach only with a strip set.
 */
#include "marking/strips/strip_iterators.h"

#include "marking/strips/strip.h"

void TDStripWalk::Fill(TDObjArray<TDStripDescriptor>& list) {
    if (Strip)
        FillBlocks(list, 0);
}

void TDStripWalk::FillWalk(TDObjArray<TDStripDescriptor>& list) {
    FilledRevision = Strip ? Strip->GetLayoutRevision() : 0;
    FilledBlocks = Strip ? Strip->GetBlockCount() : 0;
    Fill(list);
}

// False leaves the list untouched, and the walk has to be built again. With 3 blocks noted and 5
// present, blocks 3 and 4 are added; with none appended the list stays as it is and the result is
// true.
bool TDStripWalk::ExtendFill(TDObjArray<TDStripDescriptor>& list) {
    // Unchanged but for blocks appended: the places of the earlier blocks stand as they were.
    if (!Strip || Strip->GetLayoutRevision() != FilledRevision ||
        Strip->GetBlockCount() < FilledBlocks)
        return false;
    const int first = FilledBlocks;
    FilledBlocks = Strip->GetBlockCount();
    FillBlocks(list, first);
    return true;
}

TDStripCellIterator* TDStripCellIterator::CreateForBlock(TDStripBlock* block) {
    // An owner that is no strip gives a null strip, for which Fill adds no places.
    auto* strip = block ? dynamic_cast<TDStrip*>(block->GetOwner()) : nullptr;
    return new TDStripCellIterator(strip, 3, block);
}

void TDStripCellIterator::FillBlocks(TDObjArray<TDStripDescriptor>& list, int firstBlock) {
    const bool all = State == kCellsAll;
    if (all && !FilterBlock) {
        // Every cell is a place: the list takes them all at one growth, not at many.
        int cells = 0;
        // Null cells are counted too, so the sum may exceed the places added but does not fall
        // short of them.
        for (int b = firstBlock; b < Strip->GetBlockCount(); ++b)
            if (const TDStripBlock* block = Strip->GetBlock(b))
                for (int r = 0; r < block->GetRowCount(); ++r)
                    if (const TDStripRow* row = block->GetRow(r))
                        cells += row->GetCellCount();
        list.Reserve(list.GetCount() + cells);
    }
    TDStripDescriptor place;
    place.Strip = Strip;
    for (int b = firstBlock; b < Strip->GetBlockCount(); ++b) {
        TDStripBlock* block = Strip->GetBlock(b);
        if (!block || (FilterBlock && block != FilterBlock))
            continue;
        place.Block = block;
        for (int r = 0; r < block->GetRowCount(); ++r) {
            TDStripRow* row = block->GetRow(r);
            if (!row)
                continue;
            place.Row = row;
            for (int c = 0; c < row->GetCellCount(); ++c) {
                TDStripCell* cell = row->GetCell(c);
                // Every cell passes the filter of all: its flag is not read.
                if (!cell || (!all && !PassesCellState(cell->IsMarked(), State)))
                    continue;
                // Strip, Block and Row were set further out, so this relies on InitCell leaving
                // those links alone.
                place.InitCell(b, r, c);
                place.Cell = cell;
                list.Add(place);
            }
        }
    }
}

void TDStripBlockIterator::FillBlocks(TDObjArray<TDStripDescriptor>& list, int firstBlock) {
    for (int b = firstBlock; b < Strip->GetBlockCount(); ++b) {
        TDStripBlock* block = Strip->GetBlock(b);
        // A block without cells is left out even when the state is all.
        if (!block || block->CountCells(State) == 0)
            continue;
        TDStripDescriptor place;
        place.InitBlock(b);
        place.Strip = Strip;
        place.Block = block;
        list.Add(place);
    }
}
