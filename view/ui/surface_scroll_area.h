#pragma once

// A scroll area whose viewport shows a drawing surface: the ground the drawing widgets share.
//
// The viewport owns a DrawingSurface at its size; what is drawn into it is shown at the next
// paint, which copies the image. Both bars are always shown and never move on their own: every
// bar action is reported as a Windows scroll code (0 line up, 1 line down, 2 page up, 3 page down,
// 4 thumb released at a position, 5 thumb tracked, 6 top, 7 bottom, 8 end of scrolling) with the
// position the action asks for, and whoever owns the scrolling sets range, page and position.
//
// Mouse and key events over the viewport are reported in the codes of platform/input/input_codes.h:
// a press takes the keyboard focus first; the second press of a double click arrives as a press and
// then as a double click; a key is reported by its virtual-key code, and the keys never reach the
// bars.

#include "marking/screen/drawing_window.h"
#include "platform/input/input_codes.h"
#include "platform/process/window_messages.h"
#include "platform/surface/drawing_surface.h"

#include <QAbstractScrollArea>
#include <QRegion>

#include <functional>

class TDSurfaceScrollArea : public QAbstractScrollArea {
public:
    // The viewport, the window the surface belongs to.
    platform::WindowHandle Handle() const;
    platform::DrawingSurface& Surface() { return surface_; }
    // The viewport's logical dots an inch.
    int DpiX() const;
    int DpiY() const;
    // The cursor of the process's cursor table by id (0: the arrow) over the viewport.
    void SetCursorId(int id);
    // Both bars to range, page and position 0.
    void ResetScrollBars();
    // Range, page and position as Windows sets them: the bar scrolls from Min to
    // Max - (Page - 1) with Page at most the range's length, and the position held inside; the
    // bar stays where this puts it.
    void SetScrollBar(TDScrollBarKind kind, const TDScrollBarSetting& setting);

protected:
    explicit TDSurfaceScrollArea(QWidget* parent);

    // A bar's action: which bar, its code and the position the action asks for.
    virtual void ScrollAction(bool vertical, TDScrollCode code, int position) = 0;
    // The surface took the viewport's new size (its old size given).
    virtual void SurfaceResized(QSize) {}
    // The button pressed or released, the mask of the buttons held and the modifiers after the
    // event, and the position in viewport pixels.
    virtual void MousePressed(Qt::MouseButton, int, QPoint) {}
    virtual void MouseReleased(Qt::MouseButton, int, QPoint) {}
    virtual void MouseMoved(int, QPoint) {}
    virtual void DoubleClicked() {}
    // The virtual-key code (0 for a key without one), the modifiers' mask and, on a press, the
    // text the key typed.
    virtual void KeyPressed(int, int, const QString&) {}
    virtual void KeyReleased(int, int) {}

    // Runs the drawing of a paint: what it draws is shown by the paint under way, not scheduled.
    void PaintSurface(const std::function<void()>& draw);
    // Copies the surface to the viewport over the region.
    void ShowSurface(const QRegion& region);

    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    class ScrollBar;
    void Scroll(ScrollBar* bar, TDScrollCode code);
    void Press(QMouseEvent* event);

    platform::DrawingSurface surface_;
    bool painting_ = false;
};
