/*
 * Passes WM_COPYDATA to a Qt object as an event on the sender's stack: the receiver writes its
 * answer into it, and the sender reads that once delivery returns.
 */
#include "platform/process/window_messages.h"

#include <QCoreApplication>
#include <QObject>

namespace platform {

CopyDataEvent::CopyDataEvent(WindowHandle sender, std::uint64_t kind, std::string data)
    : QEvent(EventType()), sender_(sender), kind_(kind), data_(std::move(data)) {}

QEvent::Type CopyDataEvent::EventType() {
    // Registered once, on first use, so the type stays the same for the whole run.
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

std::int64_t SendCopyData(QObject* target, WindowHandle sender, std::uint64_t kind,
                          std::string data) {
    if (!target)
        return 0;
    CopyDataEvent event(sender, kind, std::move(data));
    QCoreApplication::sendEvent(target, &event);
    return event.Result();
}

} // namespace platform
