/*
 * Shows a blinking caret as a child widget of the window that owns it. CreateCaret starts it
 * hidden, ShowCaret and HideCaret count a hide level down and up, and Refresh turns that level and
 * the blink phase into the widget's visibility and the timer's state. Calls on an existing caret
 * check Owner() first, which turns null once the window has been destroyed and taken its child
 * overlay with it.
 */
#include "platform/ui/caret_overlay.h"

#include <QApplication>
#include <QPainter>

namespace platform {

namespace {

QWidget* WidgetOf(WindowHandle window) {
    if (window == 0)
        return nullptr;
    // Only a live widget of this process is taken: a handle is never used as an address.
    for (QWidget* widget : QApplication::allWidgets())
        if (HandleOf(widget) == window)
            return widget;
    return nullptr;
}

} // namespace

CaretOverlay::CaretOverlay(QWidget* window) : QWidget(window) {
    // Clicks on the caret reach the window underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void CaretOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // This mode inverts the destination and ignores the fill colour, so black has no effect of its
    // own.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.fillRect(rect(), Qt::black);
}

CaretOverlayService::CaretOverlayService() {
    QObject::connect(&blink_, &QTimer::timeout, [this] { Blink(); });
}

CaretOverlayService::~CaretOverlayService() {
    DestroyCaret();
}

bool CaretOverlayService::Owns(WindowHandle window) const {
    // Handle 0 stands for whichever window owns the caret now.
    return Owner() && (window == 0 || window == HandleOf(owner_.data()));
}

bool CaretOverlayService::CreateCaret(WindowHandle window, int width, int height) {
    QWidget* widget = WidgetOf(window);
    if (!widget)
        return false;
    // Done only after the lookup succeeds, so a bad handle leaves the present caret in place.
    DestroyCaret();
    owner_ = widget;
    overlay_ = new CaretOverlay(widget);
    overlay_->resize(std::max(width, 0), std::max(height, 0));
    // One ShowCaret is needed before the new caret appears.
    hideLevel_ = 1;
    blinkOn_ = true;
    Refresh();
    return true;
}

bool CaretOverlayService::SetCaretPos(int x, int y) {
    if (!Owner())
        return false;
    overlay_->move(x, y);
    blinkOn_ = true;
    Refresh();
    return true;
}

bool CaretOverlayService::ShowCaret(WindowHandle window) {
    if (!Owns(window))
        return false;
    // Stops at 0, so surplus shows are not saved up, while two hides need two shows.
    if (hideLevel_ > 0)
        --hideLevel_;
    Refresh();
    return true;
}

bool CaretOverlayService::HideCaret(WindowHandle window) {
    if (!Owns(window))
        return false;
    ++hideLevel_;
    Refresh();
    return true;
}

bool CaretOverlayService::DestroyCaret() {
    const bool had = Owner() != nullptr;
    blink_.stop();
    // The pointer is already null when the window deleted the overlay, and deleting null does
    // nothing.
    delete overlay_.data();
    overlay_.clear();
    owner_.clear();
    hideLevel_ = 0;
    return had;
}

bool CaretOverlayService::IsVisible() const {
    return Owner() && hideLevel_ == 0 && blinkOn_;
}

void CaretOverlayService::Blink() {
    if (!Owner() || hideLevel_ > 0)
        return;
    blinkOn_ = !blinkOn_;
    overlay_->setVisible(blinkOn_);
}

int CaretOverlayService::BlinkInterval() const {
    const int flash = QApplication::cursorFlashTime();
    // The flash time covers both halves: 1000 ms gives 500. The minimum of 1 keeps a flash time of
    // 1 from halving to 0, which means a steady caret.
    return flash > 0 ? std::max(flash / 2, 1) : 0;
}

void CaretOverlayService::Refresh() {
    if (!Owner()) {
        blink_.stop();
        return;
    }
    const bool shown = hideLevel_ == 0;
    overlay_->setVisible(shown && blinkOn_);
    if (shown)
        overlay_->raise();
    const int interval = BlinkInterval();
    if (shown && interval > 0)
        blink_.start(interval); // restarts the half under way, so a moved caret shows at once
    else
        blink_.stop();
}

CaretOverlayService& InstallCaretOverlayService() {
    // Never deleted, so its timer is not torn down during static destruction.
    static CaretOverlayService* service = [] {
        auto* made = new CaretOverlayService();
        InstallCaretService(made);
        return made;
    }();
    return *service;
}

} // namespace platform
