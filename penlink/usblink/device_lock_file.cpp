#include "penlink/usblink/device_lock_file.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace usblink {

namespace {
constexpr std::uint32_t kRetryMs = 10;
}

DeviceLockFile::DeviceLockFile(std::string path, Clock& clock, std::uint32_t timeoutMs)
    : path_(std::move(path)), clock_(clock), timeoutMs_(timeoutMs) {}

DeviceLockFile::~DeviceLockFile() {
    if (fd_ >= 0) ::close(fd_); // closing drops the flock as well
}

int DeviceLockFile::lock() {
    if (depth_ > 0) {
        ++depth_;
        return 0;
    }
    if (fd_ < 0) {
        // The file is never followed through a link, so a planted link cannot make us create or
        // truncate some other file.
        fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ < 0) return errno;
    }
    const std::uint64_t start = clock_.nowMs();
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            depth_ = 1;
            return 0;
        }
        const int error = errno;
        if (error == EINTR) continue;
        if (error != EWOULDBLOCK) return error;
        if (clock_.nowMs() - start >= timeoutMs_) return ETIMEDOUT;
        clock_.sleepMs(kRetryMs);
    }
}

void DeviceLockFile::unlock() {
    if (depth_ == 0) return;
    if (--depth_ == 0) ::flock(fd_, LOCK_UN);
}

std::string DeviceLockFile::defaultFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') return runtime;
    return "/tmp";
}

std::string DeviceLockFile::pathFor(const std::string& folder, const std::string& location) {
    return folder + "/usblink-" + location + ".lock";
}

} // namespace usblink
