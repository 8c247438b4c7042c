/*
 * Answers title queries with an empty text and shifts client coordinates to coordinates counted
 * from the window's frame corner. Both conversions take their shift from ClientOffset, so a point
 * and a lone y agree.
 */
#include "foundation/ui/window_helpers.h"

#include "foundation/text/code_page_helpers.h"
#include "foundation/text/text_copy.h"

#include <QPoint>
#include <QWidget>

namespace {

QPoint ClientOffset(QWidget* window) {
    if (!window->isWindow())
        return QPoint(0, 0);
    // Both terms are global positions: a client origin at (108, 130) in a frame at (100, 100)
    // gives (8, 30).
    return window->mapToGlobal(QPoint(0, 0)) - window->frameGeometry().topLeft();
}

} // namespace

int GetAppTitleOfWindowA(QWidget*, char* buffer, int size) {
    if (!buffer)
        return 0;
    StrCopyA(buffer, "", size);
    return 0;
}

int GetAppTitleOfWindowW(QWidget* window, char16_t* buffer, int size) {
    char title[256];
    GetAppTitleOfWindowA(window, title, sizeof(title));
    // A negative size means unbounded, where the conversion would only measure: a title of up to
    // 255 characters fits 256 units.
    return AnsiToWide(buffer, size < 0 ? 256 : size, title);
}

void ClientToWindowPoint(QWidget* window, TDPoint* point) {
    if (!window || !point)
        return;
    QPoint offset = ClientOffset(window);
    point->X += offset.x();
    point->Y += offset.y();
}

int32_t ClientToWindowY(QWidget* window, int32_t y) {
    return window ? y + ClientOffset(window).y() : y;
}
