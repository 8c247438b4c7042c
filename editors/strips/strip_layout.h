#pragma once

// Where the blocks of a strip lie: side by side from the left in a continuous strip, stacked
// from the top in a label strip. The walk keeps the running block origin, so that visiting every
// cell stays linear in the strip's size.

#include "foundation/geometry/rect.h"
#include "marking/strips/label_strip.h"
#include "marking/strips/strip.h"

// Calls visit(index, block, origin) for every block in order.
template <class Visit> void ForEachBlockOrigin(const TDStrip& strip, Visit&& visit) {
    const bool stacked = dynamic_cast<const TDLabelStrip*>(&strip) != nullptr;
    TDPoint origin;
    for (int b = 0; b < strip.GetBlockCount(); ++b) {
        const TDStripBlock* block = strip.GetBlock(b);
        if (!block)
            continue;
        visit(b, *block, origin);
        if (stacked)
            origin.Y = AddLengths(origin.Y, block->GetHeight());
        else
            origin.X = AddLengths(origin.X, block->GetWidth(true));
    }
}

// One cell of the walk: its place, its outer corner (before its left and its row's top offset)
// and its own rectangle (offsets excluded).
struct TDStripCellPlace {
    TDStripIndices Place;
    const TDStripBlock* Block;
    const TDStripRow* Row;
    const TDStripCell* Cell;
    TDPoint BlockOrigin;
    TDPoint Outer;
    TDRect Inner;
};

// Calls visit(place) for every cell in strip order.
template <class Visit> void ForEachCellPlace(const TDStrip& strip, Visit&& visit) {
    ForEachBlockOrigin(strip, [&](int b, const TDStripBlock& block, const TDPoint& origin) {
        int32_t y = origin.Y;
        for (int r = 0; r < block.GetRowCount(); ++r) {
            const TDStripRow* row = block.GetRow(r);
            if (!row)
                continue;
            int32_t x = origin.X;
            for (int c = 0; c < row->GetCellCount(); ++c) {
                const TDStripCell* cell = row->GetCell(c);
                if (!cell)
                    continue;
                TDStripCellPlace place{{b, r, c}, &block, row, cell, origin, TDPoint(x, y), {}};
                place.Inner =
                    TDRect(AddLengths(x, cell->GetLeftOffset()), AddLengths(y, row->GetTopOffset()),
                           cell->GetWidth(false), row->GetHeight(false));
                visit(place);
                x = AddLengths(x, cell->GetWidth(true));
            }
            y = AddLengths(y, row->GetHeight(true));
        }
    });
}
