#pragma once

// The floating dock widget of one of the drawing's tool windows, and where it opens. The first
// time it shows it goes beside the active drawing window: right of it where the screen has room,
// else left of it, else over the top right corner of the drawing's content (below the main
// window's menus and tool bars). From then on it opens where it was last, where the user may have
// moved it. Either way it opens inside the screen's available area.

#include <QDockWidget>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>

// The frame's top left corner of a tool window of the frame size given beside a drawing window
// (its frame and its content, in screen coordinates), inside the screen's available area.
QPoint ToolWindowBeside(const QRect& drawingFrame, const QRect& drawingContent, const QSize& frame,
                        const QRect& screen);
// The frame's top left corner once the frame is moved into the screen's available area as far as
// needed (its top left corner first, where it is larger than the area).
QPoint ToolWindowInside(const QRect& frame, const QRect& screen);

class TDToolWindowDock : public QDockWidget {
public:
    // The drawing window's frame and content in screen coordinates, empty without a drawing.
    struct Drawing {
        QRect frame;
        QRect content;
    };

    TDToolWindowDock(QWidget* parent, std::function<Drawing()> drawing);

    // Every showing passes here: a floating dock is placed before it appears.
    void setVisible(bool visible) override;

protected:
    // A floating dock that grows past the screen's edge moves back inside.
    void resizeEvent(QResizeEvent* event) override;

private:
    void Place();
    // Moves the window into the screen's available area as far as needed.
    void KeepInside();
    // The available area of the screen that holds the rectangle's centre (else the window's
    // screen), or nothing without a screen.
    std::optional<QRect> ScreenArea(const QRect& near) const;

    std::function<Drawing()> drawing_;
    bool placed_ = false;
};
