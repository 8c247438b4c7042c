#pragma once

// The two single-instance objects of the process: the own instance, which opens the hidden
// instance window that later starts find, and the running instance, an earlier start of the
// program found through that window, to which a later start hands its command line.

#include "platform/process/window_messages.h"
#include "platform/ui/application_window.h"
#include "platform/ui/instance_channel.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>

class TDProgInstance {
public:
    // Keeps a copy of the interface class name under which instance windows are found.
    static void SetClassName(const char* name);
    static const std::string& GetClassName();
    // The socket at which this process meets the user's other starts of the class name: chosen
    // once, on first use, and used by FindRunning and OpenInstanceWindow alike.
    static const std::string& GetSocketPath();

    // The own instance, created on the first call with the application window; later calls
    // return the same object and ignore their argument. The first call also records the
    // application window as the one that answers message 1224.
    static TDProgInstance* GetOwn(platform::ApplicationWindow* applicationWindow);
    // The running instance: a process that listens as the instance window of the class name;
    // null when there is none. Its main window is 0 when it did not answer message 1224 in time.
    // The object is created on the first call and refilled by every search. The search takes the
    // per-user start lock; when it finds nothing, the lock is kept until OpenInstanceWindow has
    // made this process the instance, so that of several starts at once one becomes it. A wait
    // for the lock that the user would notice calls waiting once (see InstanceLock::Acquire).
    static TDProgInstance* FindRunning(const std::function<void()>& waiting = {});

    // Hides the own application window; nothing without a main window or for the running
    // instance, whose windows only their own process operates.
    void HideMainWindow();
    // Restores the main window when minimised and brings it to the front; the running
    // instance's process does that for its own window. Nothing without a main window.
    void BringToFront();
    // Sends WM_COPYDATA (kind, data, size) to the instance window and returns its answer; -1
    // for a negative kind, without instance or main window, or when no answer came in time. A
    // negative size with data sends the text with its terminating zero.
    int SendData(int kind, const void* data, int size);
    // Stores the splash settings and creates the instance window; only with a main window.
    // Releases the start lock of FindRunning. False when there is no instance window: later
    // starts could not find this process, so it must not run as the instance.
    bool OpenInstanceWindow(bool splash, int bitmapId, int periodMs);
    // Asks the instance window to end the splash picture.
    void DismissSplash();
    // The window of this process to which the instance window relays WM_COPYDATA.
    void SetCopyDataTarget(QObject* target);

    // The running instance answered message 1224 and its connection still stands.
    bool IsResponding() const { return mainWindow_ && running_ && running_->IsConnected(); }

    platform::WindowHandle GetMainWindow() const { return mainWindow_; }
    platform::WindowHandle GetInstanceWindow() const { return instanceWindow_; }
    platform::WindowHandle GetCopyDataTarget() const { return copyDataTarget_; }

private:
    friend void DeleteProgInstances();
    TDProgInstance() = default;

    platform::WindowHandle mainWindow_ = 0;
    platform::WindowHandle instanceWindow_ = 0;
    platform::WindowHandle copyDataTarget_ = 0;
    // The own instance: its application window.
    platform::ApplicationWindow* applicationWindow_ = nullptr;
    // The running instance: the connection to its instance window.
    std::unique_ptr<platform::InstanceChannelClient> running_;
};

// Deletes both instance objects and forgets the class name (part of ProgCleanup).
void DeleteProgInstances();
