#pragma once

// Moving the picture of a drawing window when it scrolls: the pixels that stay visible are
// shifted on the window's surface, the strips the move uncovers are repainted.

#include <cstdint>

class TDDrawingWindow;
namespace platform {
class DrawingSurface;
}

// Shifts the client area's picture by (dx, dy) pixels (positive: right and down) and asks the
// window to repaint the uncovered strips; a shift as large as the client area repaints it
// whole. Nothing without a window.
void ScrollWindowPicture(TDDrawingWindow* window, platform::DrawingSurface* surface, int32_t dx,
                         int32_t dy);

// The scroll position a scroll-bar request (platform/input/input_codes.h) moves to from old: a line
// or a page either way, the thumb's track position, the top or the bottom (maximum); other codes
// keep it. Held to 0..maximum.
int32_t ScrollRequestPosition(int code, int32_t old, int32_t line, int32_t page, int32_t track,
                              int32_t maximum);
