#include "view/ui/desktop_pointer.h"

#include <QCursor>
#include <QThread>

void TDDesktopPointer::SetCursorPos(const POINT& screen) {
    QCursor::setPos(screen.x, screen.y);
}

void TDBlockingSleep::Sleep(int32_t milliseconds) {
    if (milliseconds > 0)
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}
