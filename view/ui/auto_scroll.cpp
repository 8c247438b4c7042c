/*
 * Repeats the last tracked position to a callback by timer while a held pointer is outside the
 * client area.
 */
#include "view/ui/auto_scroll.h"

TDAutoScroll::TDAutoScroll(std::function<void(const QPoint&)> move, int interval)
    : move_(std::move(move)) {
    timer_.setInterval(interval);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (move_)
            move_(last_);
    });
}

void TDAutoScroll::Track(const QPoint& position, bool buttonHeld, const QRect& client) {
    last_ = position;
    if (buttonHeld && !client.contains(position)) {
        // Starting an active timer again would restart its interval, so frequent moves could hold
        // back the repeats.
        if (!timer_.isActive())
            timer_.start();
    } else {
        timer_.stop();
    }
}

void TDAutoScroll::Stop() {
    timer_.stop();
}
