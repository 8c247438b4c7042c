/*
 * Forwards the calls of the drawing-window interface to the one TDGraphicEdit it refers to,
 * measuring on the viewport, so that the frame and scroll bars stay outside the client area.
 */
#include "view/ui/graphic_edit_window.h"

#include "view/ui/graphic_edit.h"

void TDGraphicEditWindow::InvalidateRect(const RECT& rect) {
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    // A RECT leaves out its right and bottom edges, while a QRect built from two points includes
    // the second: {10, 10, 20, 15} becomes corners (10, 10) and (19, 14), 10 by 5 pixels.
    edit_.Invalidate(QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)));
}

void TDGraphicEditWindow::SetScrollBar(TDScrollBarKind kind, const TDScrollBarSetting& setting) {
    edit_.SetScrollBar(kind, setting);
}

RECT TDGraphicEditWindow::GetClientRect() const {
    const QSize size = edit_.viewport()->size();
    return RECT{0, 0, size.width(), size.height()};
}

int32_t TDGraphicEditWindow::GetLogPixelsX() const {
    return edit_.DpiX();
}

int32_t TDGraphicEditWindow::GetLogPixelsY() const {
    return edit_.DpiY();
}

POINT TDGraphicEditWindow::ClientToScreen(const POINT& client) const {
    const QPoint screen = edit_.viewport()->mapToGlobal(QPoint(client.x, client.y));
    return POINT{screen.x(), screen.y()};
}

void TDGraphicEditWindow::UpdateNow() {
    edit_.Update();
}

void TDGraphicEditWindow::SetCursorSlot(int32_t slot) {
    edit_.SetCursorId(slot);
}
