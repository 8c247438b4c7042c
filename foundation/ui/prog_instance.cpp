#include "foundation/ui/prog_instance.h"

#include "foundation/program/prog_environment.h"
#include "foundation/ui/instance_window.h"

#include <cstring>

namespace {
TDProgInstance* ownInstance = nullptr;
TDProgInstance* runningInstance = nullptr;
// Held from a search that found no running instance until the own instance window listens, so
// that of several starts at once exactly one becomes the instance.
platform::InstanceLock* startLock = nullptr;
// Where this process meets the user's other starts: chosen once, by the first search or the
// instance window, and used for the lock, the search and the listen alike.
platform::InstanceSocket* startSocket = nullptr;
void ReleaseStartLock() {
    delete startLock;
    startLock = nullptr;
}
// A heap copy, so that it outlives everything until ProgCleanup frees it at exit.
std::string* className = nullptr;
const std::string& ClassName() {
    static const std::string* const none = new std::string;
    return className ? *className : *none;
}
const platform::InstanceSocket& StartSocket() {
    if (!startSocket)
        startSocket = new platform::InstanceSocket(platform::InstanceSocket::Choose(ClassName()));
    return *startSocket;
}
void RegisterInstancesCleanup() {
    SetProgInstancesCleanup(DeleteProgInstances);
    RegisterProgCleanup();
}
} // namespace

void DeleteProgInstances() {
    delete ownInstance;
    ownInstance = nullptr;
    delete runningInstance;
    runningInstance = nullptr;
    delete className;
    className = nullptr;
    ReleaseStartLock();
    delete startSocket;
    startSocket = nullptr;
}

void TDProgInstance::SetClassName(const char* name) {
    RegisterInstancesCleanup();
    delete className;
    className = new std::string(name ? name : "");
    delete startSocket; // chosen anew for the new name
    startSocket = nullptr;
}

const std::string& TDProgInstance::GetClassName() {
    return ClassName();
}

const std::string& TDProgInstance::GetSocketPath() {
    return StartSocket().Path();
}

TDProgInstance* TDProgInstance::GetOwn(platform::ApplicationWindow* applicationWindow) {
    RegisterInstancesCleanup();
    if (!ownInstance) {
        ownInstance = new TDProgInstance;
        ownInstance->applicationWindow_ = applicationWindow;
        ownInstance->mainWindow_ = platform::HandleOf(applicationWindow);
        SetInstanceApplicationWindow(applicationWindow);
    }
    return ownInstance;
}

TDProgInstance* TDProgInstance::FindRunning(const std::function<void()>& waiting) {
    RegisterInstancesCleanup();
    if (!runningInstance)
        runningInstance = new TDProgInstance;
    TDProgInstance& running = *runningInstance;
    running.running_.reset();
    running.instanceWindow_ = 0;
    running.mainWindow_ = 0;
    ReleaseStartLock();
    startLock =
        platform::InstanceLock::Acquire(StartSocket(), platform::kInstanceLockTimeoutMs, waiting)
            .release();
    running.running_ = platform::InstanceChannelClient::Find(StartSocket());
    if (!running.running_)
        return nullptr; // the lock stays until this start's instance window listens
    // A live instance, reachable or not: other starts need not wait for this one.
    ReleaseStartLock();
    running.instanceWindow_ = platform::HandleOf(running.running_.get());
    platform::ChannelMessage request;
    request.message = WM_GET_MAIN_WINDOW;
    running.mainWindow_ =
        static_cast<platform::WindowHandle>(running.running_->Send(request).value_or(0));
    return runningInstance;
}

void TDProgInstance::HideMainWindow() {
    if (mainWindow_ && applicationWindow_)
        applicationWindow_->Hide();
}

void TDProgInstance::BringToFront() {
    if (!mainWindow_)
        return;
    if (applicationWindow_) {
        applicationWindow_->BringToFront();
    } else if (running_) {
        platform::ChannelMessage request;
        request.message = WM_BRING_TO_FRONT;
        request.wParam = mainWindow_;
        running_->Send(request);
    }
}

int TDProgInstance::SendData(int kind, const void* data, int size) {
    if (kind < 0 || !instanceWindow_ || !mainWindow_)
        return -1;
    std::string bytes;
    if (data) {
        const char* text = static_cast<const char*>(data);
        const std::size_t length =
            size < 0 ? std::strlen(text) + 1 : static_cast<std::size_t>(size);
        if (length > platform::kMaxChannelData)
            return -1;
        bytes.assign(text, length);
    }
    if (running_) {
        platform::ChannelMessage request;
        request.message = WM_COPYDATA;
        request.wParam = mainWindow_;
        request.dataKind = static_cast<std::uint64_t>(kind);
        request.data = std::move(bytes);
        return static_cast<int>(running_->Send(request).value_or(-1));
    }
    if (TDInstanceWindow* window = ::GetInstanceWindow())
        return static_cast<int>(
            window->WindowProc(WM_COPYDATA, mainWindow_, static_cast<std::uint64_t>(kind), bytes));
    return -1;
}

bool TDProgInstance::OpenInstanceWindow(bool splash, int bitmapId, int periodMs) {
    if (mainWindow_ && applicationWindow_)
        instanceWindow_ =
            platform::HandleOf(CreateInstanceWindow(StartSocket(), splash, bitmapId, periodMs));
    ReleaseStartLock();
    return instanceWindow_ != 0;
}

void TDProgInstance::DismissSplash() {
    if (!instanceWindow_ || running_)
        return;
    if (TDInstanceWindow* window = ::GetInstanceWindow())
        window->WindowProc(WM_DISMISS_SPLASH, 0);
}

void TDProgInstance::SetCopyDataTarget(QObject* target) {
    copyDataTarget_ = platform::HandleOf(target);
    SetInstanceCopyDataTarget(target);
}
