#include "view/ui/graphic_edit.h"

#include "platform/caret_service.h"
#include "platform/input_codes.h"
#include "platform/screen_cursors.h"
#include "platform/ui/caret_overlay.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>

namespace {

constexpr int kHitClient = 1;
constexpr int kMouseMoveMessage = 0x0200;

} // namespace

// A bar that reports the release of its mouse button, after which Windows sends the end of
// scrolling.
class TDGraphicEdit::ScrollBar final : public QScrollBar {
public:
    ScrollBar(Qt::Orientation orientation, TDGraphicEdit* edit)
        : QScrollBar(orientation), edit_(edit) {
        connect(this, &QAbstractSlider::actionTriggered, [this](int action) { Action(action); });
        connect(this, &QAbstractSlider::sliderMoved, [this] { edit_->Scroll(this, scTrack); });
        connect(this, &QAbstractSlider::sliderReleased, [this] {
            edit_->Scroll(this, scPosition);
            // The thumb goes back to what the editor set, before the bar would take its place.
            setSliderPosition(value());
        });
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        const bool pressed = event->button() == Qt::LeftButton;
        QScrollBar::mouseReleaseEvent(event);
        if (pressed)
            edit_->Scroll(this, scEndScroll);
    }

private:
    void Action(int action) {
        switch (action) {
        case SliderSingleStepSub:
            edit_->Scroll(this, scLineUp);
            break;
        case SliderSingleStepAdd:
            edit_->Scroll(this, scLineDown);
            break;
        case SliderPageStepSub:
            edit_->Scroll(this, scPageUp);
            break;
        case SliderPageStepAdd:
            edit_->Scroll(this, scPageDown);
            break;
        case SliderToMinimum:
            edit_->Scroll(this, scTop);
            break;
        case SliderToMaximum:
            edit_->Scroll(this, scBottom);
            break;
        case SliderMove:
            // A drag reports through sliderMoved; this is the wheel moving the thumb.
            if (!isSliderDown())
                edit_->Scroll(this, scTrack);
            break;
        default:
            break;
        }
        // The action moved the thumb; it goes back to what the editor set.
        if (!isSliderDown())
            setSliderPosition(value());
    }

    TDGraphicEdit* edit_;
};

TDGraphicEdit::TDGraphicEdit(QWidget* parent)
    : QAbstractScrollArea(parent),
      autoScroll_([this](const QPoint& position) { DeliverMove(position, heldState_); }) {
    platform::InstallCaretOverlayService();
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setVerticalScrollBar(new ScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new ScrollBar(Qt::Horizontal, this));
    // The thumb follows a drag but the value changes only when the editor sets it (set after
    // the bars are in place, which takes the old bars' settings).
    verticalScrollBar()->setTracking(false);
    horizontalScrollBar()->setTracking(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setCursor(platform::ScreenCursor(0));
    ResetScrollBars();
    surface_.Resize(viewport()->size());
    surface_.SetUpdateHandler([this](const QRect& rect) {
        // While OnPaint runs its drawing is shown by the paint under way.
        if (!painting_)
            viewport()->update(rect);
    });
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget* old, QWidget* now) { FocusChanged(old, now); });
    InvalidateAll();
}

TDGraphicEdit::~TDGraphicEdit() {
    auto& caret = platform::InstallCaretOverlayService();
    if (caret.Owner() == viewport())
        caret.DestroyCaret();
}

platform::WindowHandle TDGraphicEdit::Handle() const {
    return platform::HandleOf(viewport());
}

int TDGraphicEdit::DpiX() const {
    return viewport()->logicalDpiX();
}

int TDGraphicEdit::DpiY() const {
    return viewport()->logicalDpiY();
}

void TDGraphicEdit::Invalidate(const QRect& rect) {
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
    viewport()->repaint();
}

void TDGraphicEdit::SetCursorId(int id) {
    viewport()->setCursor(platform::ScreenCursor(id));
}

void TDGraphicEdit::ResetScrollBars() {
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
        bar->setRange(0, 0);
        bar->setPageStep(0);
        bar->setValue(0);
    }
}

void TDGraphicEdit::Scroll(ScrollBar* bar, TDScrollCode code) {
    int position = bar->sliderPosition();
    const auto& handler = bar == verticalScrollBar() ? OnScrollVertical : OnScrollHorizontal;
    if (handler)
        handler(code, position);
}

void TDGraphicEdit::paintEvent(QPaintEvent* event) {
    if (!invalid_.isEmpty()) {
        const QRegion region = invalid_;
        invalid_ = QRegion();
        const QRect box = region.boundingRect();
        // The editor's own clip stays in force within the region and comes back afterwards;
        // the rest of the device state is the editor's and stays as it leaves it.
        const platform::SurfaceState saved = surface_.SaveState();
        surface_.SetClipArea(saved.clipped ? region & saved.clip : region);
        painting_ = true;
        if (OnPaint) {
            // The caret stays out of the picture while it is drawn.
            platform::CaretService& caret = platform::Caret();
            const bool hid = caret.HideCaret(Handle());
            OnPaint({&surface_, RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1},
                     region});
            if (hid)
                caret.ShowCaret(Handle());
        } else {
            for (const QRect& rect : region)
                surface_.FillRect(
                    RECT{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1},
                    RGB(255, 255, 255));
        }
        painting_ = false;
        if (saved.clipped)
            surface_.SetClipArea(saved.clip);
        else
            surface_.RemoveClip();
    }
    QPainter painter(viewport());
    for (const QRect& rect : event->region())
        painter.drawImage(rect.topLeft(), surface_.Image(), rect);
}

void TDGraphicEdit::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (surface_.Size() == viewport()->size())
        return;
    surface_.Resize(viewport()->size());
    invalid_ = QRegion();
    InvalidateAll();
    if (OnResize)
        OnResize(0);
}

bool TDGraphicEdit::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Enter && OnSetCursor)
        OnSetCursor(kHitClient, kMouseMoveMessage);
    return QAbstractScrollArea::viewportEvent(event);
}

void TDGraphicEdit::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    WatchScreen();
}

void TDGraphicEdit::WatchScreen() {
    QWindow* window = viewport()->window()->windowHandle();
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
        delete screenWatch_;
        screenWatch_ = new QObject(this);
        if (QScreen* screen = window->screen()) {
            connect(screen, &QScreen::geometryChanged, screenWatch_, report);
            connect(screen, &QScreen::logicalDotsPerInchChanged, screenWatch_, report);
        }
    };
    follow();
    connect(window, &QWindow::screenChanged, this, [follow, report] {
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
        auto& caret = platform::InstallCaretOverlayService();
        if (caret.Owner() == viewport())
            caret.DestroyCaret();
    }
}

void TDGraphicEdit::Press(QMouseEvent* event) {
    heldState_ = platform::InputState(event->buttons(), event->modifiers());
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    if (OnMouseDown) {
        const QPoint at = event->position().toPoint();
        OnMouseDown(platform::ButtonState(event->button()), heldState_, at.x(), at.y());
    }
}

void TDGraphicEdit::mousePressEvent(QMouseEvent* event) {
    Press(event);
}

void TDGraphicEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    // The toolkit sends the second press of a double click as the double click alone.
    Press(event);
    if (OnDblClick)
        OnDblClick();
}

void TDGraphicEdit::mouseReleaseEvent(QMouseEvent* event) {
    heldState_ = platform::InputState(event->buttons(), event->modifiers());
    if (event->buttons() == Qt::NoButton)
        autoScroll_.Stop();
    if (OnMouseUp) {
        const QPoint at = event->position().toPoint();
        OnMouseUp(platform::ButtonState(event->button()), heldState_, at.x(), at.y());
    }
}

void TDGraphicEdit::mouseMoveEvent(QMouseEvent* event) {
    heldState_ = platform::InputState(event->buttons(), event->modifiers());
    const QPoint at = event->position().toPoint();
    autoScroll_.Track(at, event->buttons() != Qt::NoButton, viewport()->rect());
    if (OnSetCursor && viewport()->rect().contains(at))
        OnSetCursor(kHitClient, kMouseMoveMessage);
    DeliverMove(at, heldState_);
}

void TDGraphicEdit::DeliverMove(const QPoint& position, int state) {
    if (OnMouseMove)
        OnMouseMove(state, position.x(), position.y());
}

void TDGraphicEdit::keyPressEvent(QKeyEvent* event) {
    // Not handed on: the scroll area's own keys would move the bars.
    const int state = platform::ModifierState(event->modifiers());
    if (OnKeyDown) {
        if (const int key = platform::VirtualKeyOf(event->key(), event->modifiers()))
            OnKeyDown(key, state);
    }
    if (OnKeyPress)
        for (const QChar character : event->text())
            OnKeyPress(character.unicode());
}

void TDGraphicEdit::keyReleaseEvent(QKeyEvent* event) {
    if (OnKeyUp) {
        if (const int key = platform::VirtualKeyOf(event->key(), event->modifiers()))
            OnKeyUp(key, platform::ModifierState(event->modifiers()));
    }
}
