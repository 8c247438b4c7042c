#pragma once

// Auto-scroll for the editors: while a mouse button is held with the pointer outside the client
// area, a short timer delivers the last move again, so an editor that scrolls on a move outside
// its window goes on scrolling while the mouse stands still. Nothing sleeps: the timer runs on
// the event loop.

#include <QPoint>
#include <QRect>
#include <QTimer>

#include <functional>

class TDAutoScroll {
public:
    // move receives the position of the last move; interval is in milliseconds.
    explicit TDAutoScroll(std::function<void(const QPoint&)> move, int interval = 50);

    // Called on every real move: starts the timer when a button is held and the position lies
    // outside the client rectangle, else stops it.
    void Track(const QPoint& position, bool buttonHeld, const QRect& client);
    void Stop();
    bool Active() const { return timer_.isActive(); }

private:
    std::function<void(const QPoint&)> move_;
    QPoint last_;
    QTimer timer_;
};
