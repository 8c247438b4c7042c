/*
 * Repeats partial transfers until the requested bytes are moved, and uses this to fill a memory
 * file from a buffer.
 */
#include "plugins/gridfilter/descriptor_io.h"

#include <cerrno>
#include <sys/mman.h>
#include <unistd.h>

namespace gridfilter {

namespace {

template <typename Transfer> bool TransferAll(size_t size, Transfer&& transfer) {
    for (size_t done = 0; done < size;) {
        ssize_t n = transfer(done);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means no progress, such as the end of the data; going on would loop forever.
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

} // namespace

bool WriteAll(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    return TransferAll(size, [&](size_t done) { return write(fd, bytes + done, size - done); });
}

bool ReadAllAt(int fd, void* data, size_t size, off_t at) {
    char* bytes = static_cast<char*>(data);
    // pread takes its own position, so the descriptor's offset stays where it was.
    return TransferAll(
        size, [&](size_t done) { return pread(fd, bytes + done, size - done, at + off_t(done)); });
}

MemoryFile::MemoryFile(const uint8_t* data, size_t size)
    : fd_(memfd_create("workbook", MFD_CLOEXEC)) {
    // Writing leaves the offset at the end, so it is set back. If either step fails, the
    // descriptor is closed and no half-filled file remains.
    if (fd_ >= 0 && (!WriteAll(fd_, data, size) || lseek(fd_, 0, SEEK_SET) != 0)) {
        close(fd_);
        fd_ = -1;
    }
}

MemoryFile::~MemoryFile() {
    if (fd_ >= 0)
        close(fd_);
}

} // namespace gridfilter
