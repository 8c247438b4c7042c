#pragma once

// The plain records the strip dialogs fill and hand over, copied whole.

#include <cstdint>

// A new sheet of label strips; all 0 when made.
struct TDLabelStripParams {
    int32_t RowTopOffset = 0;
    int32_t RowMiddleOffset = 0;
    int32_t RowBottomOffset = 0;
    int32_t CellLeftOffset = 0;
    int32_t CellMiddleOffset = 0;
    int32_t CellRightOffset = 0;
    int32_t CellsPerRow = 0;
    int32_t RowsPerBlock = 0;
    int32_t CellWidth = 0;
    int32_t RowHeight = 0;
};
static_assert(sizeof(TDLabelStripParams) == 40, "ten int32 values");

// A new block of a continuous strip; add mode -1 and all else 0 when made.
struct TDStripBlockParams {
    int32_t StripWidth = 0;
    int32_t Trailing = 0;
    int32_t Terminals = 0;
    int32_t TerminalWidth = 0;
    int32_t CellsLine1 = 0;
    int32_t CellsLine2 = 0;
    int32_t CellsLine3 = 0;
    int32_t AddMode = -1;
};
static_assert(sizeof(TDStripBlockParams) == 32, "eight int32 values");

// Duplicating a block: count 1, add mode -1 when made.
struct TDDuplicateBlockParams {
    int32_t Count = 1;
    int32_t AddMode = -1;
};
static_assert(sizeof(TDDuplicateBlockParams) == 8, "two int32 values");
