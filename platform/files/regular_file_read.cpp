/*
 * Reads a file into memory together with a stamp of its identity, size and times, which a caller
 * can compare with a later StampOfFile to notice a change. Type and size are checked before any
 * byte is read, and a failure leaves both outputs empty.
 */
#include "platform/files/regular_file_read.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

FileStamp StampOf(const struct stat& info) {
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = uint64_t(info.st_dev);
    stamp.inode = uint64_t(info.st_ino);
    stamp.size = uint64_t(info.st_size);
    stamp.modified = int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.changed = int64_t(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    return stamp;
}

} // namespace

// Any stat failure, not just a missing file, gives the default stamp, and two such stamps compare
// equal.
FileStamp StampOfFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? StampOf(info) : FileStamp{};
}

int ReadRegularFile(const std::string& path, size_t maxSize, std::string& content,
                    FileStamp& stamp) {
    content.clear();
    stamp = FileStamp{};
    // O_NONBLOCK: opening a pipe without a writer would wait for one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // fstat looks at the file that was opened, so replacing the path meanwhile cannot swap in an
    // unchecked one.
    struct stat info;
    int error = 0;
    if (::fstat(fd, &info) != 0)
        error = errno;
    else if (S_ISDIR(info.st_mode))
        error = EISDIR;
    else if (!S_ISREG(info.st_mode))
        error = EINVAL;
    else if (uint64_t(info.st_size) > maxSize)
        error = EFBIG;
    if (error == 0) {
        // Taken before the first read: if taken after, a write in between could go unnoticed by a
        // later comparison.
        stamp = StampOf(info);
        content.resize(size_t(info.st_size));
        size_t done = 0;
        // The file may change while it is read: read to its end, but never past the bound.
        for (;;) {
            // A full buffer does not prove the end of the file: after 10 bytes read into 10 it
            // grows to 4106, the next read answers 0, and the size is cut back to 10.
            if (done == content.size()) {
                if (content.size() > maxSize) {
                    error = EFBIG;
                    break;
                }
                content.resize(content.size() + 4096);
            }
            const ssize_t n = ::read(fd, content.data() + done, content.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                error = errno;
                break;
            }
            if (n == 0)
                break;
            done += size_t(n);
        }
        content.resize(error == 0 ? done : 0);
    }
    ::close(fd);
    if (error != 0)
        stamp = FileStamp{};
    return error;
}

} // namespace platform
