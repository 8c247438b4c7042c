/*
 * Moves and tests the system's mouse cursor and blocks the calling thread for pauses.
 */
#include "view/ui/desktop_pointer.h"

#include <QApplication>
#include <QCursor>
#include <QThread>
#include <QWidget>

void TDDesktopPointer::SetCursorPos(const POINT& screen) {
    QCursor::setPos(screen.x, screen.y);
}

void TDBlockingSleep::Sleep(int32_t milliseconds) {
    // A negative value cast to unsigned long would become a huge wait.
    if (milliseconds > 0)
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

bool PointerIsOver(const QWidget* widget) {
    if (!widget || !widget->isVisible())
        return false;
    const QPoint at = QCursor::pos();
    if (!QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()).contains(at))
        return false;
    const QWidget* under = QApplication::widgetAt(at);
    // A child widget under the cursor counts as the widget itself.
    return under && (under == widget || widget->isAncestorOf(under));
}
