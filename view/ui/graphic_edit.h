#pragma once

// The drawing surface of the document editors: a scroll area that owns nothing but its window
// and hands paint, scroll, size, cursor, focus, mouse and key events to handlers.
//
// The viewport owns a DrawingSurface at its size. The editors draw into it at any time; what
// they draw is shown at the next paint, which only copies the image. Invalidate marks part of
// the view invalid: the next paint first calls OnPaint with the invalid region as the surface's
// clip and its bounding rectangle as rcPaint (the caret hidden meanwhile). Without an OnPaint
// handler the invalid region is filled white instead; with one nothing is erased.
//
// The scroll bars never move on their own: every bar action reaches the scroll handler as a
// Windows scroll code (0 line up, 1 line down, 2 page up, 3 page down, 4 thumb released at a
// position, 5 thumb tracked, 6 top, 7 bottom, 8 end of scrolling) with the position the action
// asks for, and the editor sets range, page and position on the bars itself.
//
// Mouse and key events carry the codes of platform/input_codes.h. A press takes the keyboard
// focus first; a double click arrives as a press and then OnDblClick. The caret belongs to the
// viewport (Handle()) and is destroyed when the focus leaves.

#include "platform/drawing_surface.h"
#include "platform/input_codes.h"
#include "platform/win_types.h"
#include "platform/window_messages.h"
#include "view/ui/auto_scroll.h"
#include "view/ui/graphic_edit_window.h"

#include <QAbstractScrollArea>
#include <QRegion>

#include <functional>

// What OnPaint receives: the surface clipped to the invalid region, and its bounding rectangle.
struct TDPaintInfo {
    platform::DrawingSurface* Surface;
    RECT rcPaint;
    QRegion Region;
};

class TDGraphicEdit : public QAbstractScrollArea {
public:
    explicit TDGraphicEdit(QWidget* parent = nullptr);
    ~TDGraphicEdit() override;

    std::function<void(const TDPaintInfo&)> OnPaint;
    // Bits per pixel and the screen's width and height in pixels.
    std::function<void(int bitsPerPixel, int xRes, int yRes)> OnDisplayChange;
    // The code and the position the action asks for; the handler may change the position.
    std::function<void(TDScrollCode code, int& position)> OnScrollVertical;
    std::function<void(TDScrollCode code, int& position)> OnScrollHorizontal;
    // The size type (0: restored).
    std::function<void(int sizeType)> OnResize;
    // The hit test (1: client) and the mouse message; the handler sets the cursor by SetCursorId.
    std::function<void(int hitTest, int mouseMessage)> OnSetCursor;
    // The handle of the window that lost or gets the focus (0 for none).
    std::function<void(platform::WindowHandle other)> OnSetFocus;
    std::function<void(platform::WindowHandle other)> OnKillFocus;
    // The button's bit (0x10, 0x20, 0x40), the state (buttons held and modifiers) and the
    // position in viewport pixels.
    std::function<void(int button, int state, int x, int y)> OnMouseDown;
    std::function<void(int button, int state, int x, int y)> OnMouseUp;
    std::function<void(int state, int x, int y)> OnMouseMove;
    std::function<void()> OnDblClick;
    // The virtual-key code and the modifier state.
    std::function<void(int key, int state)> OnKeyDown;
    std::function<void(int key, int state)> OnKeyUp;
    std::function<void(char16_t character)> OnKeyPress;

    // The window the editors draw on and own the caret of: the viewport.
    platform::WindowHandle Handle() const;
    platform::DrawingSurface& Surface() { return surface_; }
    // The window the editors' view transform draws in: its repaints and scroll-bar settings
    // reach this widget (view.AttachDrawing(edit.DrawingWindow(), &edit.Surface())).
    TDDrawingWindow* DrawingWindow() { return &drawingWindow_; }
    // The viewport's logical dots an inch.
    int DpiX() const;
    int DpiY() const;

    // Marks the rectangle (viewport pixels) invalid; the next paint repaints it.
    void Invalidate(const QRect& rect);
    void InvalidateAll();
    // Paints now what is invalid or waiting to be shown.
    void Update();
    // The region the next paint hands to OnPaint.
    const QRegion& InvalidRegion() const { return invalid_; }

    // The cursor of the process's cursor table by id (0: the arrow) over the viewport.
    void SetCursorId(int id);
    // Both bars to range, page and position 0.
    void ResetScrollBars();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class ScrollBar;
    void Scroll(ScrollBar* bar, TDScrollCode code);
    void Press(QMouseEvent* event);
    void DeliverMove(const QPoint& position, int state);
    void FocusChanged(QWidget* old, QWidget* now);
    void WatchScreen();

    platform::DrawingSurface surface_;
    TDGraphicEditWindow drawingWindow_{*this};
    QRegion invalid_;
    bool painting_ = false;
    int heldState_ = 0; // buttons and modifiers of the last mouse event
    QObject* screenWatch_ = nullptr;
    TDAutoScroll autoScroll_;
};
