/*
 * Turns Qt's paint, focus, mouse, key and screen events into calls of the editor's handlers. Unset
 * handlers are skipped, though without OnPaint the region is filled white. Invalidated rectangles
 * gather in invalid_, and the next paint event has that region redrawn on the surface before the
 * surface is shown. Mouse events keep heldState_ current, so a move repeated by auto-scroll
 * carries the latest button state.
 */
#include "view/ui/graphic_edit.h"

#include "platform/caret_service.h"
#include "platform/input_codes.h"
#include "platform/ui/caret_overlay.h"

#include <QApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QWindow>

namespace {

constexpr int kHitClient = 1;
constexpr int kMouseMoveMessage = 0x0200;
constexpr int kButtonsHeld = platform::kStateLeft | platform::kStateMiddle | platform::kStateRight;

} // namespace

TDGraphicEdit::TDGraphicEdit(QWidget* parent)
    : TDSurfaceScrollArea(parent),
      autoScroll_([this](const QPoint& position) { DeliverMove(position, heldState_); }) {
    platform::InstallCaretOverlayService();
    // The signal covers the whole application, so FocusChanged has to pick out the changes that
    // concern this widget.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this,
                          [this](QWidget* old, QWidget* now) { FocusChanged(old, now); });
    InvalidateAll();
}

TDGraphicEdit::~TDGraphicEdit() {
    // The base destructors run after this body and may still cause focus or screen signals;
    // cutting the connections first keeps the lambdas away from members that are already gone.
    disconnect(focusWatch_);
    disconnect(screenChange_);
    ClearHandlers();
    auto& caret = platform::InstallCaretOverlayService();
    if (caret.Owner() == viewport())
        caret.DestroyCaret();
}

void TDGraphicEdit::ClearHandlers() {
    OnPaint = nullptr;
    OnDisplayChange = nullptr;
    OnScrollVertical = nullptr;
    OnScrollHorizontal = nullptr;
    OnResize = nullptr;
    OnSetCursor = nullptr;
    OnSetFocus = nullptr;
    OnKillFocus = nullptr;
    OnMouseDown = nullptr;
    OnMouseUp = nullptr;
    OnMouseMove = nullptr;
    OnDblClick = nullptr;
    OnKeyDown = nullptr;
    OnKeyUp = nullptr;
    OnKeyPress = nullptr;
}

void TDGraphicEdit::Invalidate(const QRect& rect) {
    // Normalizing accepts rectangles with swapped corners, and the intersection drops what lies
    // outside: in a 100 by 50 viewport, a 20 by 20 area at (90, 40) shrinks to 10 by 10.
    const QRect area = rect.normalized() & viewport()->rect();
    if (area.isEmpty())
        return;
    invalid_ += area;
    viewport()->update(area);
}

void TDGraphicEdit::InvalidateAll() {
    Invalidate(viewport()->rect());
}

void TDGraphicEdit::Update() {
    // Paints before returning instead of waiting for the event loop.
    viewport()->repaint();
}

void TDGraphicEdit::ScrollAction(bool vertical, TDScrollCode code, int position) {
    const auto& handler = vertical ? OnScrollVertical : OnScrollHorizontal;
    if (handler)
        handler(code, position);
}

void TDGraphicEdit::paintEvent(QPaintEvent* event) {
    if (!invalid_.isEmpty()) {
        platform::DrawingSurface& surface = Surface();
        const QRegion region = invalid_;
        // Cleared before OnPaint runs, so that whatever the handler invalidates while drawing is
        // kept for the next paint event.
        invalid_ = QRegion();
        const QRect box = region.boundingRect();
        // The editor's own clip stays in force within the region and comes back afterwards;
        // the rest of the device state is the editor's and stays as it leaves it.
        const platform::SurfaceState saved = surface.SaveState();
        surface.SetClipArea(saved.clipped ? region & saved.clip : region);
        PaintSurface([&] {
            if (OnPaint) {
                // The caret stays out of the picture while it is drawn.
                platform::CaretService& caret = platform::Caret();
                const bool hid = caret.HideCaret(Handle());
                // QRect's right() and bottom() name the last pixel inside, while RECT ends one
                // past it: a box 10 wide at 0 has right() 9 and gives 10.
                OnPaint({&surface, RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1},
                         region});
                if (hid)
                    caret.ShowCaret(Handle());
            } else {
                for (const QRect& rect : region)
                    surface.FillRect(
                        RECT{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1},
                        RGB(255, 255, 255));
            }
        });
        if (saved.clipped)
            surface.SetClipArea(saved.clip);
        else
            surface.RemoveClip();
    }
    // Also reached when nothing is invalid, as when a covered part is exposed: the surface is then
    // shown without calling OnPaint.
    ShowSurface(event->region());
}

void TDGraphicEdit::SurfaceResized(QSize) {
    // The region gathered for the former size is dropped and the whole viewport marked, before
    // OnResize tells the editor.
    invalid_ = QRegion();
    InvalidateAll();
    if (OnResize)
        OnResize(0);
}

bool TDGraphicEdit::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Enter && OnSetCursor)
        OnSetCursor(kHitClient, kMouseMoveMessage);
    return TDSurfaceScrollArea::viewportEvent(event);
}

void TDGraphicEdit::showEvent(QShowEvent* event) {
    TDSurfaceScrollArea::showEvent(event);
    WatchScreen();
}

void TDGraphicEdit::WatchScreen() {
    QWindow* window = viewport()->window()->windowHandle();
    // The native window may not exist yet, in which case a later show event tries again. Once
    // screenWatch_ is set, further shows change nothing.
    if (!window || screenWatch_)
        return;
    screenWatch_ = new QObject(this);
    const auto report = [this, window] {
        QScreen* screen = window->screen();
        if (OnDisplayChange && screen)
            OnDisplayChange(screen->depth(), screen->geometry().width(),
                            screen->geometry().height());
    };
    const auto follow = [this, window, report] {
        // The watch object is the context of the screen connections, so deleting it cuts those to
        // the previous screen. The screenChanged connection hangs on this widget instead and
        // survives.
        delete screenWatch_;
        screenWatch_ = new QObject(this);
        if (QScreen* screen = window->screen()) {
            connect(screen, &QScreen::geometryChanged, screenWatch_, report);
            connect(screen, &QScreen::logicalDotsPerInchChanged, screenWatch_, report);
        }
    };
    follow();
    screenChange_ = connect(window, &QWindow::screenChanged, this, [follow, report] {
        follow();
        report();
    });
}

void TDGraphicEdit::FocusChanged(QWidget* old, QWidget* now) {
    if (now == this && old != this && OnSetFocus)
        OnSetFocus(platform::HandleOf(old));
    if (old == this && now != this) {
        if (OnKillFocus)
            OnKillFocus(platform::HandleOf(now));
        // The caret goes only after OnKillFocus has run, and only if this viewport still owns it,
        // so a caret that another widget has taken meanwhile is left alone.
        auto& caret = platform::InstallCaretOverlayService();
        if (caret.Owner() == viewport())
            caret.DestroyCaret();
    }
}

void TDGraphicEdit::MousePressed(Qt::MouseButton button, int state, QPoint at) {
    heldState_ = state;
    if (OnMouseDown)
        OnMouseDown(platform::ButtonState(button), state, at.x(), at.y());
}

void TDGraphicEdit::DoubleClicked() {
    if (OnDblClick)
        OnDblClick();
}

void TDGraphicEdit::MouseReleased(Qt::MouseButton button, int state, QPoint at) {
    heldState_ = state;
    // Auto-scroll goes on while the state still shows another button held.
    if (!(state & kButtonsHeld))
        autoScroll_.Stop();
    if (OnMouseUp)
        OnMouseUp(platform::ButtonState(button), state, at.x(), at.y());
}

void TDGraphicEdit::MouseMoved(int state, QPoint at) {
    heldState_ = state;
    // Track comes before the delivery, so the timer already knows this position when the handler
    // runs. Moves outside the viewport are delivered too, but do not set the cursor.
    autoScroll_.Track(at, (state & kButtonsHeld) != 0, viewport()->rect());
    if (OnSetCursor && viewport()->rect().contains(at))
        OnSetCursor(kHitClient, kMouseMoveMessage);
    DeliverMove(at, state);
}

void TDGraphicEdit::DeliverMove(const QPoint& position, int state) {
    if (OnMouseMove)
        OnMouseMove(state, position.x(), position.y());
}

void TDGraphicEdit::KeyPressed(int key, int state, const QString& text) {
    // A key code of 0 skips OnKeyDown, yet its text still reaches OnKeyPress, one call for each
    // UTF-16 unit; a character beyond the basic plane thus arrives as two calls.
    if (OnKeyDown && key)
        OnKeyDown(key, state);
    if (OnKeyPress)
        for (const QChar character : text)
            OnKeyPress(character.unicode());
}

void TDGraphicEdit::KeyReleased(int key, int state) {
    if (OnKeyUp && key)
        OnKeyUp(key, state);
}
