#pragma once

// What the document editors' drawing needs of its window, without the widget: repaint a
// rectangle, set the scroll bars, the client rectangle and the resolution. The editor's widget
// implements it; tests use a fake.

#include "platform/types/win_types.h"

#include <cstdint>

enum class TDScrollBarKind { Horizontal, Vertical };

// A scroll bar's range, page and position.
struct TDScrollBarSetting {
    int32_t Min = 0;
    int32_t Max = 0;
    int32_t Page = 0;
    int32_t Pos = 0;
    bool operator==(const TDScrollBarSetting&) const = default;
};

class TDDrawingWindow {
public:
    virtual ~TDDrawingWindow() = default;
    // Schedules a repaint of the rectangle (window pixels, right and bottom edges outside)
    // without erasing it first.
    virtual void InvalidateRect(const RECT& rect) = 0;
    virtual void SetScrollBar(TDScrollBarKind bar, const TDScrollBarSetting& setting) = 0;
    virtual RECT GetClientRect() const = 0;
    // Logical pixels an inch.
    virtual int32_t GetLogPixelsX() const = 0;
    virtual int32_t GetLogPixelsY() const = 0;
    // The client point on the screen; windows that are not on a screen answer the point itself.
    virtual POINT ClientToScreen(const POINT& client) const { return client; }
    // Paints at once what waits to be repainted.
    virtual void UpdateNow() {}
    // The mouse cursor over the window: a slot of the screen's cursor table (0 the arrow).
    virtual void SetCursorSlot(int32_t slot) { (void)slot; }
};
