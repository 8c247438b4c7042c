#pragma once

// The view transform a marking or strip editor keeps for its drawing window: the window (which
// holds the caret), the device its text is measured on, the zoom and resolutions that turn
// micrometres into pixels, and the margin and scroll position of the picture in the window.

#include "foundation/geometry/rect.h"
#include "platform/win_types.h"
#include "platform/window_messages.h"

#include <cstdint>

class TDTextMeasuringDevice;

struct TDViewTransform {
    platform::WindowHandle Window = 0;
    // Borrowed; set by the owning editor before editing begins.
    TDTextMeasuringDevice* DeviceContext = nullptr;
    // Per mille: 1000 is true size.
    int32_t Zoom = 1000;
    // Pixels an inch, horizontally and vertically.
    int32_t ResolutionX = 96;
    int32_t ResolutionY = 96;
    // Window pixels between the window's corner and the picture's origin.
    TDPoint Margin;
    // Window pixels the picture is scrolled by.
    TDPoint Scroll;

    // The rectangle (micrometres) in window pixels: each edge scaled by the zoom and resolution
    // (rounded half away from zero), then moved by the margin minus the scroll position. A null
    // view gives the unscaled edges.
    static RECT DocToDeviceRect(const TDViewTransform* view, const TDRect& rect);
};
