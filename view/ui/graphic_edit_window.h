#pragma once

// The drawing window of a TDGraphicEdit as the editors' view transform meets it: repaints reach
// the widget's invalid region, the scroll bars take range, page and position as Windows sets
// them, and the client rectangle and resolution are the viewport's.

#include "marking/screen/drawing_window.h"

class TDGraphicEdit;

class TDGraphicEditWindow final : public TDDrawingWindow {
public:
    explicit TDGraphicEditWindow(TDGraphicEdit& edit) : edit_(edit) {}

    // An empty rectangle invalidates nothing.
    void InvalidateRect(const RECT& rect) override;
    // The bar scrolls from Min to Max - (Page - 1) with Page at most the range's length, and the
    // position held inside; the bar stays where this puts it.
    void SetScrollBar(TDScrollBarKind bar, const TDScrollBarSetting& setting) override;
    RECT GetClientRect() const override;
    int32_t GetLogPixelsX() const override;
    int32_t GetLogPixelsY() const override;
    POINT ClientToScreen(const POINT& client) const override;
    void UpdateNow() override;
    void SetCursorSlot(int32_t slot) override;

private:
    TDGraphicEdit& edit_;
};
