#include "penlink/usblink/device_lock_file.h"

#include "penlink/usblink/private_folder.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace usblink {

namespace {
constexpr std::uint32_t kRetryMs = 10;
}

DeviceLockFile::DeviceLockFile(std::string path, Clock& clock, std::uint32_t timeoutMs)
    : path_(std::move(path)), clock_(clock), timeoutMs_(timeoutMs) {}

DeviceLockFile::~DeviceLockFile() {
    if (fd_ >= 0)
        ::close(fd_); // closing drops the flock as well
}

int DeviceLockFile::Depth() const {
    std::lock_guard guard(stateMutex_);
    return owner_ == std::this_thread::get_id() ? depth_ : 0;
}

int DeviceLockFile::Lock() {
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock guard(stateMutex_);
    if (owner_ == self) {
        ++depth_;
        return 0;
    }
    if (!released_.wait_for(guard, std::chrono::milliseconds(timeoutMs_),
                            [this] { return owner_ == std::thread::id(); }))
        return ETIMEDOUT;
    // The thread is the holder from here on, so the others wait while it takes the file lock.
    owner_ = self;
    guard.unlock();
    const int error = LockFile();
    guard.lock();
    if (error != 0) {
        owner_ = std::thread::id();
        guard.unlock();
        released_.notify_one();
        return error;
    }
    depth_ = 1;
    return 0;
}

void DeviceLockFile::Unlock() {
    std::unique_lock guard(stateMutex_);
    if (owner_ != std::this_thread::get_id() || --depth_ > 0)
        return;
    ::flock(fd_, LOCK_UN);
    owner_ = std::thread::id();
    guard.unlock();
    released_.notify_one();
}

int DeviceLockFile::LockFile() {
    if (path_.empty())
        return EACCES;
    if (fd_ < 0) {
        // The file is never followed through a link, so a planted link cannot make us create or
        // truncate some other file.
        fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ < 0)
            return errno;
    }
    const std::uint64_t start = clock_.NowMs();
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0)
            return 0;
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error != EWOULDBLOCK)
            return error;
        if (clock_.NowMs() - start >= timeoutMs_)
            return ETIMEDOUT;
        clock_.SleepMs(kRetryMs);
    }
}

std::string DeviceLockFile::DefaultFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' && IsPrivateFolder(runtime))
        return runtime;
    // Not a folder of this user's alone: a folder below the user's own cache folder. No shared
    // folder such as /tmp is used, since another user could take a name there first.
    const std::string cache = UserCacheFolder();
    if (cache.empty())
        return {};
    ::mkdir(cache.c_str(), 0700); // when missing
    const std::string own = cache + "/usblink";
    return MakePrivateFolder(own) ? own : std::string();
}

std::string DeviceLockFile::PathFor(const std::string& folder, const std::string& location) {
    if (folder.empty())
        return {};
    return folder + "/usblink-" + location + ".lock";
}

} // namespace usblink
