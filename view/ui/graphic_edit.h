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
// The scroll bars and the mouse and key events are those of TDSurfaceScrollArea: every bar action
// reaches the scroll handler as a Windows scroll code with the position the action asks for, and
// the editor sets range, page and position on the bars itself; the wheel asks the vertical bar for
// a position the same way. A double click arrives as a press and then OnDblClick. The caret
// belongs to the viewport (Handle()) and is destroyed when the focus leaves. A surface that is
// destroyed calls none of its handlers, though the focus leaves it only as its widget goes.

#include "platform/drawing_surface.h"
#include "platform/input_codes.h"
#include "platform/win_types.h"
#include "platform/window_messages.h"
#include "view/ui/auto_scroll.h"
#include "view/ui/graphic_edit_window.h"
#include "view/ui/surface_scroll_area.h"

#include <QRegion>

#include <functional>

// What OnPaint receives: the surface clipped to the invalid region, and its bounding rectangle.
struct TDPaintInfo {
    platform::DrawingSurface* Surface;
    RECT rcPaint;
    QRegion Region;
};

class TDGraphicEdit : public TDSurfaceScrollArea {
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

    // The window the editors draw on and own the caret of is the viewport (Handle()). The window
    // the editors' view transform draws in: its repaints and scroll-bar settings
    // reach this widget (view.AttachDrawing(edit.DrawingWindow(), &edit.Surface())).
    TDDrawingWindow* DrawingWindow() { return &drawingWindow_; }

    // Drops every handler: a window that is being torn down takes no more events.
    void ClearHandlers();

    // Marks the rectangle (viewport pixels) invalid; the next paint repaints it.
    void Invalidate(const QRect& rect);
    void InvalidateAll();
    // Paints now what is invalid or waiting to be shown.
    void Update();
    // The region the next paint hands to OnPaint.
    const QRegion& InvalidRegion() const { return invalid_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void ScrollAction(bool vertical, TDScrollCode code, int position) override;
    void SurfaceResized(QSize old) override;
    void MousePressed(Qt::MouseButton button, int state, QPoint at) override;
    void MouseReleased(Qt::MouseButton button, int state, QPoint at) override;
    void MouseMoved(int state, QPoint at) override;
    void DoubleClicked() override;
    void KeyPressed(int key, int state, const QString& text) override;
    void KeyReleased(int key, int state) override;

private:
    void DeliverMove(const QPoint& position, int state);
    void FocusChanged(QWidget* old, QWidget* now);
    void WatchScreen();

    TDGraphicEditWindow drawingWindow_{*this};
    QRegion invalid_;
    int heldState_ = 0; // buttons and modifiers of the last mouse event
    QObject* screenWatch_ = nullptr;
    // The application's focus signal and the window's screen signal outlive this widget's own
    // part: both are cut when it goes, so that nothing reaches a destroyed surface.
    QMetaObject::Connection focusWatch_, screenChange_;
    TDAutoScroll autoScroll_;
};
