#pragma once

// Window handles and the window messages that cross a boundary between windows. A window of this
// process is a Qt object and its handle is the object's address; a window of another process is
// known only by the handle value its owner answered, which is never used as an address here.

#include "platform/types/win_types.h"

#include <QEvent>

#include <cstdint>
#include <string>

constexpr UINT WM_COPYDATA = 0x004A;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_USER = 0x0400;

class QObject;

namespace platform {

using WindowHandle = std::uintptr_t;

inline WindowHandle HandleOf(const void* window) {
    return reinterpret_cast<WindowHandle>(window);
}

// WM_COPYDATA delivered to a window of this process: the sender's handle and the copied record
// (its kind and bytes). The receiver sets the answer; a window that ignores it answers 0.
class CopyDataEvent : public QEvent {
public:
    CopyDataEvent(WindowHandle sender, std::uint64_t kind, std::string data);

    static QEvent::Type EventType();

    WindowHandle Sender() const { return sender_; }
    std::uint64_t Kind() const { return kind_; }
    const std::string& Data() const { return data_; }
    std::int64_t Result() const { return result_; }
    void SetResult(std::int64_t result) { result_ = result; }

private:
    WindowHandle sender_;
    std::uint64_t kind_;
    std::string data_;
    std::int64_t result_ = 0;
};

// Sends WM_COPYDATA to a window of this process and returns its answer (0 when it is null or
// does not handle the message). Synchronous, like the message it stands for.
std::int64_t SendCopyData(QObject* target, WindowHandle sender, std::uint64_t kind,
                          std::string data);

} // namespace platform
