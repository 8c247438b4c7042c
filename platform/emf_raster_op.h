#pragma once

// Raster operations of a metafile's drawing as the painter's composition modes. A binary
// operation (SetROP2's, or what a transfer's operation comes down to) is given by its truth table:
// bit 2 * s + d holds the result for a bit s of the source (pen, brush or bitmap) and a bit d of
// the destination.

#include "platform/raster_ops.h"
#include "platform/win_types.h"

#include <QPainter>

namespace platform {

// The mode that draws a binary operation's truth table (its low four bits).
QPainter::CompositionMode CompositionForTable(unsigned table);

// The truth table of a SetROP2 code (1 to 16).
constexpr unsigned TableOfRop2(DWORD rop2) {
    return unsigned(rop2 - 1) & 0x0f;
}

// A bit-block transfer's ternary operation reduced to one operand and the destination.
struct TransferOperation {
    enum Operand { Neither, Source, Pattern } operand = Neither;
    unsigned table = 0;  // truth table over the operand and the destination
    bool binary = false; // false: the operation reads source and pattern together
};

// Reduces the operation code of a transfer record (the ternary operation in bits 16 to 23).
TransferOperation ReduceTransfer(DWORD rop);

} // namespace platform
