#pragma once

#include "penlink/usblink/clock.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace usblink {

// The lock that keeps the requests on one device from interleaving. The threads of this process
// take turns; the thread that holds it may lock again (nested locks count). The first
// lock of a holder also takes an exclusive flock on a per-device file in a folder of this user's
// own, which other processes of the user take too, and the last unlock drops both. Each wait is
// bounded by the time-out.
class DeviceLockFile {
public:
    // An empty path: no folder of this user's own was found, and every lock fails with EACCES.
    DeviceLockFile(std::string path, Clock& clock, std::uint32_t timeoutMs = 10000);
    ~DeviceLockFile();
    DeviceLockFile(const DeviceLockFile&) = delete;
    DeviceLockFile& operator=(const DeviceLockFile&) = delete;

    // 0 on success, else an errno value (ETIMEDOUT when another holder kept the lock too long).
    int Lock();
    // Undoes one lock of the calling thread; nothing for a thread that holds none.
    void Unlock();
    // The calling thread's nesting depth.
    int Depth() const;
    const std::string& Path() const { return path_; }

    // The folder of the lock files, one that only this user can write to: $XDG_RUNTIME_DIR when it
    // is the user's own private folder (owned by the user, mode 0700, not a link), else usblink in
    // the user's cache folder (made private when missing); empty when neither is such a folder.
    static std::string DefaultFolder();
    // The lock file of the device at a bus location ("1-2.3") in a folder; empty without a folder.
    static std::string PathFor(const std::string& folder, const std::string& location);

private:
    int LockFile();

    std::string path_;
    Clock& clock_;
    std::uint32_t timeoutMs_;
    mutable std::mutex stateMutex_;
    std::condition_variable released_; // the lock has no holder
    std::thread::id owner_;            // under stateMutex_, as is depth_
    int depth_ = 0;
    int fd_ = -1; // opened by the first holder, kept until destruction
};

} // namespace usblink
