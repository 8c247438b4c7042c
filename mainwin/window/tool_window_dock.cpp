/*
 * Keeps a floating tool window on the screen and, the first time it opens with a drawing window
 * present, puts it beside that drawing. Showing it places it first and corrects it once shown;
 * later resizes correct it again. Two free functions work out the corners from rectangles alone.
 */
#include "mainwin/window/tool_window_dock.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <utility>

namespace {

// The space between the drawing window and a tool window beside it.
constexpr int kGap = 4;

} // namespace

// The outer max lets the left and top edges win when the frame is larger than the screen. On a
// screen from 0 to 1919, a 300 wide frame at 1800 moves to 1620; a 2000 wide one starts at 0.
QPoint ToolWindowInside(const QRect& frame, const QRect& screen) {
    const int left =
        std::max(screen.left(), std::min(frame.left(), screen.right() + 1 - frame.width()));
    const int top =
        std::max(screen.top(), std::min(frame.top(), screen.bottom() + 1 - frame.height()));
    return {left, top};
}

QPoint ToolWindowBeside(const QRect& drawingFrame, const QRect& drawingContent, const QSize& frame,
                        const QRect& screen) {
    // QRect::right() is left + width - 1, hence the + 1: a drawing at 100, 500 wide, puts the tool
    // window at 604.
    const int right = drawingFrame.right() + 1 + kGap;
    if (right + frame.width() <= screen.right() + 1)
        return ToolWindowInside(QRect(QPoint(right, drawingFrame.top()), frame), screen);
    const int left = drawingFrame.left() - kGap - frame.width();
    if (left >= screen.left())
        return ToolWindowInside(QRect(QPoint(left, drawingFrame.top()), frame), screen);
    // With no room on either side, it covers the top right corner of the drawing's content.
    const QPoint corner(drawingContent.right() + 1 - kGap - frame.width(),
                        drawingContent.top() + kGap);
    return ToolWindowInside(QRect(corner, frame), screen);
}

TDToolWindowDock::TDToolWindowDock(QWidget* parent, std::function<Drawing()> drawing)
    : QDockWidget(parent), drawing_(std::move(drawing)) {}

void TDToolWindowDock::setVisible(bool visible) {
    // Read before the base call, which ends the hidden state.
    const bool opens = visible && isHidden() && isFloating();
    if (opens)
        Place();
    QDockWidget::setVisible(visible);
    // Its frame is known once it is shown.
    if (opens)
        KeepInside();
}

void TDToolWindowDock::resizeEvent(QResizeEvent* event) {
    QDockWidget::resizeEvent(event);
    // KeepInside only moves the window, so it causes no further resize here.
    if (isFloating() && isVisible())
        KeepInside();
}

void TDToolWindowDock::KeepInside() {
    const QRect frame = frameGeometry();
    const std::optional<QRect> area = ScreenArea(frame);
    if (!area)
        return;
    if (const QPoint corner = ToolWindowInside(frame, *area); corner != frame.topLeft())
        move(corner);
}

std::optional<QRect> TDToolWindowDock::ScreenArea(const QRect& near) const {
    const QScreen* screen = nullptr;
    if (!near.isEmpty())
        screen = QGuiApplication::screenAt(near.center());
    // Reached for an empty rectangle or one whose centre lies on no screen.
    if (!screen)
        screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    return screen->availableGeometry();
}

void TDToolWindowDock::Place() {
    const Drawing drawing = drawing_();
    const std::optional<QRect> screenArea = ScreenArea(drawing.frame);
    if (!screenArea)
        return;
    const QRect area = *screenArea;
    // Shown the first time, a window takes the size its contents ask for: it is placed with it.
    if (!testAttribute(Qt::WA_Resized))
        adjustSize();
    const QRect frame = frameGeometry();
    const QPoint corner =
        placed_ || drawing.frame.isEmpty()
            ? ToolWindowInside(frame, area)
            : ToolWindowBeside(drawing.frame, drawing.content, frame.size(), area);
    // Stays false while there is no drawing frame, so a later opening can still go beside one;
    // after that the window keeps its own position.
    placed_ = placed_ || !drawing.frame.isEmpty();
    if (corner != frame.topLeft())
        move(corner);
}
