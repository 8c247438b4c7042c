/*
 * Runs the process's one instance window, which is a message procedure without a widget of its
 * own. Messages reach WindowProc from three sides: the channel that later starts write to, the
 * tick timer, and the splash widget's keys and mouse presses. CreateInstanceWindow registers the
 * channel before it shows anything, since a failed registration drops the window. The splash ends
 * by dismissal or by tick count, and either way the application window is shown then.
 */
#include "foundation/ui/instance_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

// The splash picture: a frameless top-most tool window that draws the bitmap and passes keys and
// mouse presses to the instance window as the messages they stand for.
class TDSplashWidget : public QWidget {
public:
    // Borrows both pointers. The owner holds this widget and the bitmap, and declares the bitmap
    // first, so the widget is destroyed before the picture it paints.
    TDSplashWidget(TDInstanceWindow* owner, const QPixmap* bitmap)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
          owner_(owner), bitmap_(bitmap) {
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (!bitmap_->isNull())
            painter.drawPixmap(0, 0, *bitmap_);
    }
    void keyPressEvent(QKeyEvent*) override { owner_->WindowProc(WM_KEYDOWN, 0); }
    void mousePressEvent(QMouseEvent* event) override {
        switch (event->button()) {
        case Qt::LeftButton:
            owner_->WindowProc(WM_LBUTTONDOWN, 0);
            break;
        case Qt::RightButton:
            owner_->WindowProc(WM_RBUTTONDOWN, 0);
            break;
        case Qt::MiddleButton:
            owner_->WindowProc(WM_MBUTTONDOWN, 0);
            break;
        default:
            break;
        }
    }

private:
    TDInstanceWindow* owner_;
    const QPixmap* bitmap_;
};

namespace {

// With a period of 500 ms the splash ends by itself after 4 ticks, about 2 seconds.
constexpr int kSplashTicks = 4;

// Application window and target may be recorded before or after the window exists. The two
// QPointers turn null when their object is deleted; applicationWindow is a plain pointer and does
// not.
struct InstanceWindowState {
    platform::ApplicationWindow* applicationWindow = nullptr;
    QPointer<QObject> copyDataTarget;
    QPointer<TDInstanceWindow> window;
};

InstanceWindowState& State() {
    static InstanceWindowState state;
    return state;
}

// Bitmap resources are compiled in under their numeric ids.
QPixmap LoadBitmapResource(int id) {
    return QPixmap(QStringLiteral(":/bitmap/%1.bmp").arg(id));
}

} // namespace

TDInstanceWindow::TDInstanceWindow(bool splash, int bitmapId, int periodMs, QObject* parent)
    : QObject(parent), splash_(splash), bitmapId_(bitmapId), periodMs_(periodMs) {
    timer_.setSingleShot(false);
    connect(&timer_, &QTimer::timeout, this, [this] { WindowProc(WM_TIMER, 1); });
}

// Defined here because the header only declares TDSplashWidget, and unique_ptr needs the full type
// to delete it.
TDInstanceWindow::~TDInstanceWindow() = default;

bool TDInstanceWindow::Register(const platform::InstanceSocket& socket) {
    channel_ = platform::InstanceChannelServer::Listen(
        socket, [this](const platform::ChannelMessage& message) {
            return WindowProc(message.message, message.wParam, message.dataKind, message.data);
        });
    return channel_ != nullptr;
}

void TDInstanceWindow::Create() {
    if (!splash_)
        return;
    bitmap_ = LoadBitmapResource(bitmapId_);
    splashWidget_ = std::make_unique<TDSplashWidget>(this, &bitmap_);
    // Without a bitmap the splash is still a 100 by 100 widget, so dismissal by key or mouse works
    // the same.
    const QSize size = bitmap_.isNull() ? QSize(100, 100) : bitmap_.size();
    QPoint origin(0, 0);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // A 400x300 picture on a 1920x1080 screen goes to (760, 390).
        origin = QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
    }
    splashWidget_->setGeometry(QRect(origin, size));
    splashWidget_->show();
    timer_.start(periodMs_);
}

bool TDInstanceWindow::IsSplashShown() const {
    return splashWidget_ && splashWidget_->isVisible();
}

std::int64_t TDInstanceWindow::WindowProc(UINT message, std::uint64_t wParam,
                                          std::uint64_t dataKind, const std::string& data) {
    switch (message) {
    case WM_COPYDATA:
        // Also the answer once the target object has been destroyed.
        if (!copyDataTarget_)
            return -1;
        return platform::SendCopyData(copyDataTarget_, platform::HandleOf(this), dataKind, data);
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_DISMISS_SPLASH:
        // Before the first tick the request is only remembered, and that tick carries it out.
        // Later it ends the splash at once, and the next tick stops the timer.
        dismissRequested_ = true;
        if (tickCount_ > 0) // the splash stays for at least one tick
            EndSplash();
        return 0;
    case WM_TIMER:
        ++tickCount_;
        if (dismissRequested_ || tickCount_ >= kSplashTicks) {
            timer_.stop();
            EndSplash();
        }
        return 0;
    case WM_GET_MAIN_WINDOW:
        return static_cast<std::int64_t>(platform::HandleOf(applicationWindow_));
    case WM_BRING_TO_FRONT:
        // wParam must equal the handle that WM_GET_MAIN_WINDOW answers, so a request meant for
        // another window raises nothing.
        if (!applicationWindow_ || wParam != platform::HandleOf(applicationWindow_))
            return 0;
        applicationWindow_->BringToFront();
        return 1;
    default:
        return 0;
    }
}

void TDInstanceWindow::EndSplash() {
    if (splashWidget_)
        splashWidget_->hide();
    if (applicationWindow_)
        applicationWindow_->Show();
}

TDInstanceWindow* CreateInstanceWindow(const platform::InstanceSocket& socket, bool splash,
                                       int bitmapId, int periodMs) {
    InstanceWindowState& state = State();
    // A second call returns the living window and ignores its arguments.
    if (state.window)
        return state.window;
    auto window = std::make_unique<TDInstanceWindow>(splash, bitmapId, periodMs);
    if (!window->Register(socket))
        return nullptr;
    window->SetApplicationWindow(state.applicationWindow);
    window->SetCopyDataTarget(state.copyDataTarget);
    // The application object becomes the owner before the unique_ptr lets go, so the window is
    // never without one.
    window->setParent(QCoreApplication::instance());
    state.window = window.release();
    state.window->Create();
    return state.window;
}

TDInstanceWindow* GetInstanceWindow() {
    return State().window;
}

void SetInstanceApplicationWindow(platform::ApplicationWindow* window) {
    State().applicationWindow = window;
    if (State().window)
        State().window->SetApplicationWindow(window);
}

void SetInstanceCopyDataTarget(QObject* target) {
    State().copyDataTarget = target;
    if (State().window)
        State().window->SetCopyDataTarget(target);
}
