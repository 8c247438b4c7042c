/*
 * Joins a vector view to the scroll area that shows it and to an optional editor. Mouse positions
 * pass through the view, which turns them into world coordinates, before the editor gets them. A
 * repaint request only marks the view stale and schedules a viewport update, so several requests
 * before the next paint event cost one redraw of the surface.
 */
#include "view/ui/vector_view_widget.h"

#include "view/ui/desktop_pointer.h"
#include "view/vec_view_input.h"

#include <QPaintEvent>
#include <QWheelEvent>

// The base part, and with it the surface, is built before view_, so its address can be handed over
// here.
TRMVecView::TRMVecView(QWidget* parent)
    : TDSurfaceScrollArea(parent), view_(&Surface(), DpiX(), DpiY()) {
    view_.SetInvalidateHandler([this] { Invalidate(); });
    view_.SetPointerSource([this] { return PointerIsOver(viewport()); });
    connect(&timer_, &QTimer::timeout, this, [this] { view_.TimerTick(); });
    timer_.start(kTimerInterval);
    ShowScrollBars();
}

void TRMVecView::SetVecEdit(TDVecViewInput* edit) {
    // Attaching the same view again would take a second slot in an editor such as TRMVecEdit.
    if (edit == edit_)
        return;
    edit_ = edit;
    if (edit)
        edit->AddView(&view_);
    Invalidate();
}

void TRMVecView::Invalidate() {
    stale_ = true;
    viewport()->update();
    ShowScrollBars();
}

void TRMVecView::ShowScrollBars() {
    const QSize area = view_.ScrollArea(), client = Surface().Size();
    // Max is the last pixel, not the size: an area 1000 wide in a client 300 wide gives Max 999
    // and Page 300, and the bar then runs from 0 to 700.
    SetScrollBar(TDScrollBarKind::Horizontal,
                 {0, area.width() - 1, client.width(), view_.Engine().GetScrollX()});
    SetScrollBar(TDScrollBarKind::Vertical,
                 {0, area.height() - 1, client.height(), view_.Engine().GetScrollY()});
}

void TRMVecView::ShowCursor() {
    SetCursorId(view_.GetCursorShape(view_.GetCursorSlot()));
}

void TRMVecView::paintEvent(QPaintEvent* event) {
    if (stale_) {
        // Cleared before drawing, so that a repaint requested while Paint runs marks the view
        // stale again and is not lost. A paint that finds the flag clear only copies the surface.
        stale_ = false;
        PaintSurface([this] { view_.Paint(); });
    }
    ShowSurface(event->region());
}

void TRMVecView::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

bool TRMVecView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Enter)
        ShowCursor();
    return TDSurfaceScrollArea::viewportEvent(event);
}

void TRMVecView::ScrollAction(bool vertical, TDScrollCode code, int position) {
    view_.Scroll(vertical, code, position);
}

void TRMVecView::SurfaceResized(QSize old) {
    view_.ClientResized(old);
    Invalidate();
}

// The editor may change the cursor slot on any event; the client shows it at once.
void TRMVecView::MousePressed(Qt::MouseButton button, int state, QPoint at) {
    const TDMatPoint world = view_.ToWorld(at);
    if (edit_)
        edit_->MouseDown(&view_, button, state, world.X, world.Y);
    ShowCursor();
}

void TRMVecView::MouseReleased(Qt::MouseButton button, int state, QPoint at) {
    const TDMatPoint world = view_.ToWorld(at);
    if (edit_)
        edit_->MouseUp(&view_, button, state, world.X, world.Y);
    ShowCursor();
}

void TRMVecView::MouseMoved(int state, QPoint at) {
    // Called even without an editor, because this also moves the cursor mark.
    const TDMatPoint world = view_.MouseMove(at);
    if (edit_)
        edit_->MouseMove(&view_, state, world.X, world.Y);
    ShowCursor();
}

void TRMVecView::KeyPressed(int key, int state, const QString&) {
    // The editor takes the key by reference and may change it; the change ends with this local
    // copy.
    uint16_t code = uint16_t(key);
    if (key && edit_)
        edit_->KeyDown(&view_, code, state);
    ShowCursor();
}

void TRMVecView::KeyReleased(int key, int state) {
    uint16_t code = uint16_t(key);
    if (key && edit_)
        edit_->KeyUp(&view_, code, state);
    ShowCursor();
}
