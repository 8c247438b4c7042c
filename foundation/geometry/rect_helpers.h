#pragma once

// Helpers of the document editors on platform rectangles (right and bottom edges outside). The
// arithmetic wraps on overflow as the 32-bit fields do (rect.h).

#include "platform/types/win_types.h"

#include <cstdint>

// Swaps the edges so that left <= right and top <= bottom; nothing for null.
void NormalizeRect(RECT* rect);
// (left, top, left + width, top + height).
void SetRectBySize(RECT& rect, int32_t left, int32_t top, int32_t width, int32_t height);
// Left and top from the point; right and bottom stay.
void SetRectTopLeft(RECT& rect, const POINT& point);
// (right - left, bottom - top).
void GetRectSize(SIZE& size, const RECT& rect);

// True when the move from (x1, y1) to (x2, y2) reaches the threshold both across and down;
// false for a negative threshold.
bool ExceedsDragDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t threshold);
