#pragma once

// Placing an item in a frame of the document editors: the offset an alignment gives, and the
// frame an orientation turns a rectangle into.

#include "foundation/geometry/rect.h"
#include "platform/types/win_types.h"

#include <cstdint>

// Alignment codes of GetAlignOffset.
constexpr int32_t kAlignCentre = 2;
constexpr int32_t kAlignEnd = 3;

// The offset of an item in a frame: centred, half the free space (frame - item) truncated toward
// zero; at the end, all of it; otherwise 0. An item larger than its frame gets a negative offset.
int32_t GetAlignOffset(int32_t itemSize, int32_t frameSize, int32_t alignment);

// Orientation codes: 0 = 0°, 1 = 90°, 2 = 180°, 3 = 270°.
struct TDOrientedFrame {
    uint8_t Orientation = 0;
    // Offsets along and across the turned frame.
    int32_t OffsetA = 0;
    int32_t OffsetB = 0;
    // Computed: the origin and extent of the turned frame.
    TDRect Frame;
};

// With the rectangle's left L, top T, right R, bottom B, width W and height H:
//   0: (L + a, T + b, W, H)   1: (L + b, B - a, H, W)
//   2: (R - a, B - b, W, H)   3: (R - b, T + a, H, W)
// Any other orientation leaves the frame unchanged.
void ComputeOrientedFrame(const RECT& rect, TDOrientedFrame& frame);
