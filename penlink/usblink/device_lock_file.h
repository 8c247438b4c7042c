#pragma once

#include "penlink/usblink/clock.h"

#include <cstdint>
#include <string>

namespace usblink {

// The lock that keeps the requests of several processes on one device from interleaving: an
// exclusive flock on a per-device file. Locks nest within one holder; the file lock is taken on the
// first and dropped on the last. Waiting for another holder is bounded by a time-out.
class DeviceLockFile {
public:
    DeviceLockFile(std::string path, Clock& clock, std::uint32_t timeoutMs = 10000);
    ~DeviceLockFile();
    DeviceLockFile(const DeviceLockFile&) = delete;
    DeviceLockFile& operator=(const DeviceLockFile&) = delete;

    // 0 on success, else an errno value (ETIMEDOUT when another holder kept the lock too long).
    int lock();
    void unlock();
    int depth() const { return depth_; }
    const std::string& path() const { return path_; }

    // The folder of the lock files: $XDG_RUNTIME_DIR when set and absolute, else /tmp.
    static std::string defaultFolder();
    // The lock file of the device at a bus location ("1-2.3") in a folder.
    static std::string pathFor(const std::string& folder, const std::string& location);

private:
    std::string path_;
    Clock& clock_;
    std::uint32_t timeoutMs_;
    int fd_ = -1;
    int depth_ = 0;
};

} // namespace usblink
