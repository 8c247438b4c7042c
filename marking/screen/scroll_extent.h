#pragma once

// The area a document editor's scroll bars cover: the document in window pixels with a margin
// around it, never smaller than the window's client area, with its corner at (0, 0).

#include "platform/types/win_types.h"

#include <cstdint>

// What the extent needs of the drawing window: its client rectangle and its resolution (pixels
// an inch).
struct TDScrollWindowMetrics {
    RECT Client{};
    int32_t DpiX = 96;
    int32_t DpiY = 96;
};

// Nothing without out. No window gives the empty rectangle; no document the client rectangle;
// otherwise the document (micrometres) in pixels at the zoom and the window's resolution, grown
// by margin pixels on every side, each dimension at least the client's, moved to (0, 0). The
// dimensions are held to the 32-bit range.
void GetScrollExtent(const TDScrollWindowMetrics* window, const RECT* document, RECT* out,
                     int32_t margin, int32_t zoom);
