#pragma once

// The hidden instance window: the rendezvous of the single-instance protocol. Later starts of the
// program find it by its class name (over the per-user instance socket), ask it for the running
// program's application window and send it their command line, which it relays to the main
// window. With the splash on it also shows the start picture for a few timer ticks.

#include "platform/process/window_messages.h"
#include "platform/ui/application_window.h"
#include "platform/ui/instance_channel.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <string>

// Messages of the instance window.
constexpr UINT WM_DISMISS_SPLASH = WM_USER + 100;  // 1124: end the splash picture
constexpr UINT WM_GET_MAIN_WINDOW = WM_USER + 200; // 1224: answers the application window
// Asks the instance window's process to restore and raise its application window, whose handle
// is wParam; answers 1 when it did. Windows of another process are raised by their owner.
constexpr UINT WM_BRING_TO_FRONT = WM_USER + 201;

// Data kind of a handed-over command line.
constexpr std::uint64_t kCopyDataCommandLine = 1;

class TDSplashWidget;

class TDInstanceWindow : public QObject {
public:
    // Splash settings; the window does not listen yet.
    TDInstanceWindow(bool splash, int bitmapId, int periodMs, QObject* parent = nullptr);
    ~TDInstanceWindow() override;

    // Registers the class: listens on its socket. False when another instance holds it or no
    // socket can be made; the window then receives nothing from other starts.
    bool Register(const platform::InstanceSocket& socket);
    // WM_CREATE: starts the splash when it is on.
    void Create();

    // The window procedure.
    std::int64_t WindowProc(UINT message, std::uint64_t wParam, std::uint64_t dataKind = 0,
                            const std::string& data = {});

    void SetApplicationWindow(platform::ApplicationWindow* window) { applicationWindow_ = window; }
    void SetCopyDataTarget(QObject* target) { copyDataTarget_ = target; }

    bool IsSplashShown() const;
    int TickCount() const { return tickCount_; }

private:
    void EndSplash();

    // Splash settings and state.
    bool splash_;
    int bitmapId_;
    int periodMs_;
    QPixmap bitmap_;
    bool dismissRequested_ = false;
    int tickCount_ = 0;
    QTimer timer_;
    std::unique_ptr<TDSplashWidget> splashWidget_;

    platform::ApplicationWindow* applicationWindow_ = nullptr;
    QPointer<QObject> copyDataTarget_;
    std::unique_ptr<platform::InstanceChannelServer> channel_;
};

// The process's instance window (CreateInstanceWindow): registers the class at the socket chosen
// for it and creates the window, owned by the application object so that it lives until the
// program ends. Null when the class cannot be registered. The application window and copy-data
// target recorded before are handed to it.
TDInstanceWindow* CreateInstanceWindow(const platform::InstanceSocket& socket, bool splash,
                                       int bitmapId, int periodMs);
TDInstanceWindow* GetInstanceWindow();
// Module-wide: the application window that answers message 1224 and the copy-data target.
void SetInstanceApplicationWindow(platform::ApplicationWindow* window);
void SetInstanceCopyDataTarget(QObject* target);
