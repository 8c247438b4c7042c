#include "view/ui/graphic_edit_window.h"

#include "view/ui/graphic_edit.h"

#include <QScrollBar>

#include <algorithm>

void TDGraphicEditWindow::InvalidateRect(const RECT& rect) {
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    edit_.Invalidate(QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)));
}

void TDGraphicEditWindow::SetScrollBar(TDScrollBarKind kind, const TDScrollBarSetting& setting) {
    QScrollBar* bar =
        kind == TDScrollBarKind::Vertical ? edit_.verticalScrollBar() : edit_.horizontalScrollBar();
    const int64_t min = setting.Min;
    const int64_t max = std::max<int64_t>(setting.Max, min);
    const int64_t page = std::clamp<int64_t>(setting.Page, 0, max - min + 1);
    const int64_t last = std::max(min, max - std::max<int64_t>(page - 1, 0));
    bar->setRange(int(min), int(last));
    bar->setPageStep(int(std::min<int64_t>(page, INT32_MAX)));
    bar->setValue(int(std::clamp<int64_t>(setting.Pos, min, last)));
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
