#pragma once

// Regions for clipping and invalidation: a handle to a set of pixels made of rectangles, as the
// drawing calls take it. A rectangle covers left..right-1 and top..bottom-1 (the right and bottom
// edges are outside); its corners are put in order first.

#include "platform/types/win_types.h"

#include <cstddef>

class QRegion;

namespace platform {

struct RegionObject;
using HRGN = RegionObject*;

// CombineRgn modes.
enum : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
// What a region is after CombineRgn.
enum : int { RGN_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };

HRGN CreateRectRgn(LONG left, LONG top, LONG right, LONG bottom);
// The union of the rectangles (empty for none).
HRGN CreateRectsRgn(const RECT* rects, size_t count);
// Makes the region the rectangle; false for a null handle.
bool SetRectRgn(HRGN region, LONG left, LONG top, LONG right, LONG bottom);
// target = a <mode> b (b is unused for RGN_COPY); the kind of the result, RGN_ERROR for a null
// handle or an unknown mode (the target is then unchanged).
int CombineRgn(HRGN target, HRGN a, HRGN b, int mode);
// Frees the region; false for a null handle.
bool DeleteRgn(HRGN region);
// The pixels of the region, for drawing through Qt; empty for a null handle.
QRegion RegionArea(HRGN region);

} // namespace platform
