#pragma once

// The window of a vector view: a scroll area whose viewport shows the TDVecView's surface and
// hands it and its editor component the window's events.
//
// - Mouse presses (a double click's second press too) and releases reach the editor component
//   in world micrometres, snapped to the grid when the view uses it, with the button and the mask
//   of the buttons held and the modifiers; a move first moves the cursor mark, then reaches the
//   editor the same way.
// - Keys reach the editor as virtual-key codes with the modifiers' mask (the keypad's plus and
//   minus as 107 and 109, which the editor's key table binds).
// - Every scroll-bar action is the view's Windows scroll code; the bars show the view's scroll
//   area, client size and scroll position whenever the view asks for a repaint. The wheel is not
//   taken: it goes on to the parent.
// - A paint repaints the view when it asked for it and copies the surface to the screen; a
//   resize hands the view its new client size.
// - Every 100 ms the view's timer tick runs, with the desktop's mouse cursor as the pointer
//   source, so the cursor mark goes once the pointer has left; the cursor over the client is the
//   id of the view's current cursor slot, set again after every event the editor receives.
//
// The widget holds the view; the editor component (not owned) must be destroyed first, since it
// unhooks itself from its views.

#include "view/ui/surface_scroll_area.h"
#include "view/vector_view.h"

#include <QTimer>

class TDVecViewInput;

class TRMVecView final : public TDSurfaceScrollArea {
public:
    static constexpr int kTimerInterval = 100; // milliseconds

    explicit TRMVecView(QWidget* parent = nullptr);

    TDVecView& View() { return view_; }
    // Stores the editor when it is another one, attaches the view to it and repaints.
    void SetVecEdit(TDVecViewInput* edit);
    TDVecViewInput* GetVecEdit() const { return edit_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void ScrollAction(bool vertical, TDScrollCode code, int position) override;
    void SurfaceResized(QSize old) override;
    void MousePressed(Qt::MouseButton button, int state, QPoint at) override;
    void MouseReleased(Qt::MouseButton button, int state, QPoint at) override;
    void MouseMoved(int state, QPoint at) override;
    void KeyPressed(int key, int state, const QString& text) override;
    void KeyReleased(int key, int state) override;

private:
    void Invalidate();
    void ShowScrollBars();
    void ShowCursor();

    TDVecView view_;
    TDVecViewInput* edit_ = nullptr;
    QTimer timer_;
    bool stale_ = true; // the view asked for a repaint
};
