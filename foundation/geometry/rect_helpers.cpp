/*
 * Converts between edge-based and size-based rectangles by way of TDRect, puts swapped edges in
 * order and measures pointer travel.
 */
#include "foundation/geometry/rect_helpers.h"

#include "foundation/geometry/rect.h"

#include <utility>

void NormalizeRect(RECT* rect) {
    if (!rect)
        return;
    if (rect->left > rect->right)
        std::swap(rect->left, rect->right);
    if (rect->top > rect->bottom)
        std::swap(rect->top, rect->bottom);
}

void SetRectBySize(RECT& rect, int32_t left, int32_t top, int32_t width, int32_t height) {
    rect = TDRect(left, top, width, height).GetRECT();
}

void SetRectTopLeft(RECT& rect, const POINT& point) {
    rect.left = point.x;
    rect.top = point.y;
}

void GetRectSize(SIZE& size, const RECT& rect) {
    const TDRect r(rect);
    size.cx = r.Width;
    size.cy = r.Height;
}

bool ExceedsDragDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t threshold) {
    if (threshold < 0)
        return false;
    // Widened to 64 bits before subtracting: from -2147483648 to 2147483647 the distance is
    // 4294967295, which 32 bits would wrap.
    auto distance = [](int32_t a, int32_t b) { return a < b ? int64_t(b) - a : int64_t(a) - b; };
    // With threshold 3, a move of 5 across and 2 down gives false.
    return distance(x1, x2) >= threshold && distance(y1, y2) >= threshold;
}
