/*
 * Opens and reads files under two conditions, a regular file and a size within the bound, both
 * tested on the open descriptor, so a path that changes afterwards makes no difference. The stream
 * opener and the whole-file reader go through the descriptor opener and close the descriptor
 * themselves when a later step fails. What the two openers return belongs to the caller, who has
 * to close it.
 */
#include "penwork/support/regular_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace penwork {

int OpenRegularFile(const std::string& path, uint64_t maxBytes) {
    // Non-blocking, so that opening a FIFO without a writer returns at once.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<uint64_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::FILE* OpenRegularStream(const std::string& path, uint64_t maxBytes) {
    const int fd = OpenRegularFile(path, maxBytes);
    std::FILE* f = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
    if (!f && fd >= 0)
        ::close(fd);
    return f;
}

bool ReadRegularFile(const std::string& path, uint64_t maxBytes, std::string& out) {
    int fd = OpenRegularFile(path, maxBytes);
    if (fd < 0)
        return false;
    std::string text;
    char buffer[65536];
    bool good = true;
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            good = n == 0;
            break;
        }
        // A file that grew since it was measured is still held to the bound.
        if (text.size() + static_cast<size_t>(n) > maxBytes) {
            good = false;
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    // The caller's string is replaced after end of file, so a failed read leaves its old content.
    if (good)
        out = std::move(text);
    return good;
}

} // namespace penwork
