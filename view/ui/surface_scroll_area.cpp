/*
 * Turns Qt's scroll-bar, mouse and key events into virtual calls that a derived widget answers. A
 * bar action runs from the nested bar class through Scroll to ScrollAction, after which the thumb
 * returns to the bar's value, so the owner has to set a new position for the bar to move. Drawing
 * on the surface schedules a viewport update through the update handler, except while PaintSurface
 * runs; ShowSurface then copies the pixels inside a paint event. On a resize the surface takes its
 * new size before SurfaceResized is called.
 */
#include "view/ui/surface_scroll_area.h"

#include "platform/input/screen_cursors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstdint>

// A bar that reports the release of its mouse button, after which Windows sends the end of
// scrolling.
class TDSurfaceScrollArea::ScrollBar final : public QScrollBar {
public:
    ScrollBar(Qt::Orientation orientation, TDSurfaceScrollArea* area)
        : QScrollBar(orientation), area_(area) {
        // Qt emits actionTriggered when the slider position has already changed but the value has
        // not, so sliderPosition() holds the requested position while value() still holds the
        // owner's.
        connect(this, &QAbstractSlider::actionTriggered, [this](int action) { Action(action); });
        connect(this, &QAbstractSlider::sliderMoved, [this] { area_->Scroll(this, scTrack); });
        connect(this, &QAbstractSlider::sliderReleased, [this] {
            area_->Scroll(this, scPosition);
            // The thumb goes back to what the owner set, before the bar would take its place.
            setSliderPosition(value());
        });
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        const bool pressed = event->button() == Qt::LeftButton;
        // The base class emits sliderReleased in here when a thumb drag ends, so scPosition goes
        // out before scEndScroll.
        QScrollBar::mouseReleaseEvent(event);
        if (pressed)
            area_->Scroll(this, scEndScroll);
    }

private:
    // With value 40 and single step 1, a click on the lower arrow reports scLineDown while the
    // slider position is 41. If the owner sets 41 in response, the thumb stays there; if it sets
    // nothing, the thumb falls back to 40.
    void Action(int action) {
        switch (action) {
        case SliderSingleStepSub:
            area_->Scroll(this, scLineUp);
            break;
        case SliderSingleStepAdd:
            area_->Scroll(this, scLineDown);
            break;
        case SliderPageStepSub:
            area_->Scroll(this, scPageUp);
            break;
        case SliderPageStepAdd:
            area_->Scroll(this, scPageDown);
            break;
        case SliderToMinimum:
            area_->Scroll(this, scTop);
            break;
        case SliderToMaximum:
            area_->Scroll(this, scBottom);
            break;
        case SliderMove:
            // A drag reports through sliderMoved; this is the wheel moving the thumb.
            if (!isSliderDown())
                area_->Scroll(this, scTrack);
            break;
        default:
            break;
        }
        // The action moved the thumb; it goes back to what the owner set.
        if (!isSliderDown())
            setSliderPosition(value());
    }

    TDSurfaceScrollArea* area_;
};

TDSurfaceScrollArea::TDSurfaceScrollArea(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The scroll area takes ownership of both bars and deletes the ones they replace.
    setVerticalScrollBar(new ScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new ScrollBar(Qt::Horizontal, this));
    // The thumb follows a drag but the value changes only when the owner sets it (set after the
    // bars are in place, which takes the old bars' settings).
    verticalScrollBar()->setTracking(false);
    horizontalScrollBar()->setTracking(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt would report moves only while a button is held.
    viewport()->setMouseTracking(true);
    // Qt no longer fills the background before a paint, so a paint has to cover the whole region
    // it is given.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setCursor(platform::ScreenCursor(0));
    ResetScrollBars();
    surface_.Resize(viewport()->size());
    // An update() during a paint would queue another paint event, and a widget that draws in every
    // paint would then repaint endlessly; painting_ breaks that circle.
    surface_.SetUpdateHandler([this](const QRect& rect) {
        if (!painting_)
            viewport()->update(rect);
    });
}

platform::WindowHandle TDSurfaceScrollArea::Handle() const {
    return platform::HandleOf(viewport());
}

int TDSurfaceScrollArea::DpiX() const {
    return viewport()->logicalDpiX();
}

int TDSurfaceScrollArea::DpiY() const {
    return viewport()->logicalDpiY();
}

void TDSurfaceScrollArea::SetCursorId(int id) {
    viewport()->setCursor(platform::ScreenCursor(id));
}

void TDSurfaceScrollArea::ResetScrollBars() {
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
        bar->setRange(0, 0);
        bar->setPageStep(0);
        bar->setValue(0);
    }
}

void TDSurfaceScrollArea::SetScrollBar(TDScrollBarKind kind, const TDScrollBarSetting& setting) {
    QScrollBar* bar =
        kind == TDScrollBarKind::Vertical ? verticalScrollBar() : horizontalScrollBar();
    // The lengths are worked out in 64 bits because max - min + 1 can exceed a 32-bit int. A Max
    // below Min is raised to Min, which leaves a range of one position.
    const int64_t min = setting.Min;
    const int64_t max = std::max<int64_t>(setting.Max, min);
    const int64_t page = std::clamp<int64_t>(setting.Page, 0, max - min + 1);
    // With Min 0, Max 999 and Page 200, last is 999 - 199 = 800, so a Pos of 950 is held at 800. A
    // Page of 5000 is cut to 1000 and last becomes 0, leaving nothing to scroll. A page of 0 or 1
    // lets the bar reach Max itself.
    const int64_t last = std::max(min, max - std::max<int64_t>(page - 1, 0));
    bar->setRange(int(min), int(last));
    bar->setPageStep(int(std::min<int64_t>(page, INT32_MAX)));
    // The value comes after the range, because Qt bounds it by the range in force when it is set.
    bar->setValue(int(std::clamp<int64_t>(setting.Pos, min, last)));
}

void TDSurfaceScrollArea::Scroll(ScrollBar* bar, TDScrollCode code) {
    ScrollAction(bar == verticalScrollBar(), code, bar->sliderPosition());
}

void TDSurfaceScrollArea::PaintSurface(const std::function<void()>& draw) {
    // A plain flag, not a counter: calls must not nest, or the inner one would clear it while the
    // outer one is still drawing.
    painting_ = true;
    draw();
    painting_ = false;
}

void TDSurfaceScrollArea::ShowSurface(const QRegion& region) {
    // A QPainter may be opened on a widget only during its paint event, so this has to be called
    // from there. Each rectangle is both source and target, since the surface has the viewport's
    // size.
    QPainter painter(viewport());
    for (const QRect& rect : region)
        painter.drawImage(rect.topLeft(), surface_.Image(), rect);
}

void TDSurfaceScrollArea::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Comparing with the surface's own size, not the event's old size, drops resizes that leave
    // the viewport as it was, so SurfaceResized hears only of real changes.
    const QSize old = surface_.Size();
    if (old == viewport()->size())
        return;
    surface_.Resize(viewport()->size());
    SurfaceResized(old);
}

void TDSurfaceScrollArea::Press(QMouseEvent* event) {
    const int state = platform::InputState(event->buttons(), event->modifiers());
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    MousePressed(event->button(), state, event->position().toPoint());
}

void TDSurfaceScrollArea::mousePressEvent(QMouseEvent* event) {
    Press(event);
}

// A whole double click reaches the derived widget as press, release, press, DoubleClicked and
// release.
void TDSurfaceScrollArea::mouseDoubleClickEvent(QMouseEvent* event) {
    // The toolkit sends the second press of a double click as the double click alone.
    Press(event);
    DoubleClicked();
}

void TDSurfaceScrollArea::mouseReleaseEvent(QMouseEvent* event) {
    MouseReleased(event->button(), platform::InputState(event->buttons(), event->modifiers()),
                  event->position().toPoint());
}

void TDSurfaceScrollArea::mouseMoveEvent(QMouseEvent* event) {
    MouseMoved(platform::InputState(event->buttons(), event->modifiers()),
               event->position().toPoint());
}

void TDSurfaceScrollArea::keyPressEvent(QKeyEvent* event) {
    // Not handed on: the scroll area's own keys would move the bars.
    KeyPressed(platform::VirtualKeyOf(event->key(), event->modifiers()),
               platform::ModifierState(event->modifiers()), event->text());
}

void TDSurfaceScrollArea::keyReleaseEvent(QKeyEvent* event) {
    KeyReleased(platform::VirtualKeyOf(event->key(), event->modifiers()),
                platform::ModifierState(event->modifiers()));
}
