#include "platform/devices/character_device.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

DeviceOpenResult OpenCharacterDevice(const std::string& path, int access, int& fd) {
    // No O_CREAT: a missing device is never made into a file. Non-blocking so that a port
    // without carrier opens at once; the kind is checked on what was opened, not on the name.
    fd = ::open(path.c_str(), access | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return DeviceOpenResult::NoDevice;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) {
        ::close(fd);
        fd = -1;
        errno = ENODEV;
        return DeviceOpenResult::NotCharacterDevice;
    }
    return DeviceOpenResult::Opened;
}

bool IsCharacterDevice(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

bool WriteAllBytes(int fd, const char* data, size_t size, int stallMs) {
    if (fd < 0 || (!data && size > 0)) {
        errno = EBADF;
        return false;
    }
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n > 0) {
            data += n;
            size -= size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return false;
        pollfd p{fd, POLLOUT, 0};
        const int ready = ::poll(&p, 1, stallMs);
        if (ready == 0)
            errno = ETIMEDOUT;
        if (ready <= 0)
            return false;
        if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) {
            errno = EIO;
            return false;
        }
    }
    return true;
}

} // namespace platform
