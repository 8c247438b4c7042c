#pragma once

// Walks a strip's cells in reading order (blocks, rows, cells) as the strip stands at each step,
// with no list of places: a walk over every cell of a long strip costs no memory of its own, and
// blocks appended during the walk are walked in turn. While a cursor walks, the strip may grow at
// its end only.

#include "marking/core/descriptors.h"

#include <cstdint>

class TDStrip;

class TDStripCellCursor {
public:
    // The cells passing the state filter (TDStripCellState); all cells by default.
    explicit TDStripCellCursor(TDStrip* strip, int state = 3) : Strip(strip), State(state) {}

    // Advances to the next cell passing the filter; false at the end, where the cursor stays (a
    // block appended later is walked by the next call).
    bool Next();
    // The cell at the cursor, all indices and links filled; the empty place before the first
    // cell and at the end.
    const TDStripDescriptor& Current() const { return Place; }
    // True when no cell after the current one passes the filter (also for a walk with no cell,
    // before its start).
    bool IsLast();
    // Advances while the next cell is not marked: true, just before a marked cell, so that Next
    // lands on it; false at the last cell when none follows.
    bool SeekMarked();

private:
    // A cell's indices in the walk; the start lies before the first cell of the first block.
    struct Spot {
        int32_t Block = 0;
        int32_t Row = 0;
        int32_t Cell = -1;
    };
    // Moves the spot to the next cell passing the filter, reading the strip as it stands; false,
    // with the spot past the last block, when none does.
    bool Advance(Spot& spot) const;
    // Looks the next cell up once: Ahead holds it until the cursor moves.
    bool LookAhead();

    TDStrip* Strip;
    int State;
    Spot At;
    Spot Ahead;
    bool AheadKnown = false;
    bool AheadFound = false;
    TDStripDescriptor Place;
};
