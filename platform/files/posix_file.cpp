/*
 * Wraps the system's open, status, read, write and close calls on plain descriptors. A descriptor
 * from either open function belongs to the caller, who hands it to the others and finally to
 * CloseFile. Reads continue from the descriptor's position, while writes start at offset 0
 * wherever that position is.
 */
#include "platform/files/posix_file.h"

#include "platform/files/last_error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Before 1970 the seconds are negative while the nanoseconds still count forward: -1 s and
// 999999999 ns give -1.
FileTime ToFileTime(const struct statx_timestamp& t) {
    return static_cast<FileTime>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

bool IsDirectory(FileHandle file) {
    struct stat st {};
    return fstat(file, &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

FileHandle OpenFileForReading(const char* path) {
    if (!path) {
        SetLastError(EINVAL);
        return kInvalidFileHandle;
    }
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        SetLastErrorFromErrno();
        return kInvalidFileHandle;
    }
    // O_RDONLY opens a directory without complaint, so it has to be refused here.
    if (IsDirectory(fd)) {
        close(fd);
        SetLastError(EISDIR);
        return kInvalidFileHandle;
    }
    // Regular files read the same either way; the flag only kept the open from waiting.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

FileHandle OpenFileForWriting(const char* path, bool createAlways) {
    if (!path) {
        SetLastError(EINVAL);
        return kInvalidFileHandle;
    }
    // Without createAlways there is no O_CREAT, so a missing file fails with ENOENT; the mode
    // 0666, less the umask, matters only for a new file.
    int flags = O_RDWR | O_CLOEXEC | (createAlways ? O_CREAT | O_TRUNC : 0);
    int fd = open(path, flags, 0666);
    if (fd < 0) {
        SetLastErrorFromErrno();
        return kInvalidFileHandle;
    }
    return fd;
}

bool QueryFileStatus(FileHandle file, const char* path, FileStatus& status) {
    struct statx sx {};
    // The empty path with AT_EMPTY_PATH queries the descriptor itself; path serves only for the
    // hidden bit.
    if (statx(file, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) {
        // Kernels or sandboxes without statx: the classic call has all but the birth time.
        struct stat st {};
        if ((errno != ENOSYS && errno != EPERM) || fstat(file, &st) != 0) {
            SetLastErrorFromErrno();
            return false;
        }
        // Clearing sx leaves stx_mask 0, so the creation time below falls back to the last write.
        sx = {};
        sx.stx_mode = static_cast<uint16_t>(st.st_mode);
        sx.stx_size = static_cast<uint64_t>(st.st_size);
        sx.stx_mtime = {st.st_mtim.tv_sec, static_cast<uint32_t>(st.st_mtim.tv_nsec), 0};
        sx.stx_atime = {st.st_atim.tv_sec, static_cast<uint32_t>(st.st_atim.tv_nsec), 0};
    }
    status.size = sx.stx_size;
    status.lastWriteTime = ToFileTime(sx.stx_mtime);
    status.lastAccessTime = ToFileTime(sx.stx_atime);
    status.creationTime =
        (sx.stx_mask & STATX_BTIME) ? ToFileTime(sx.stx_btime) : status.lastWriteTime;
    // Read-only looks at the owner's write bit alone: a file "/home/.cfg" with mode 0400 gets 0x01
    // | 0x02 = 0x03. A null path leaves the hidden bit out.
    uint32_t attributes = 0;
    if (S_ISDIR(sx.stx_mode))
        attributes |= kFileAttributeDirectory;
    if (!(sx.stx_mode & S_IWUSR))
        attributes |= kFileAttributeReadOnly;
    if (path) {
        const char* name = std::strrchr(path, '/');
        name = name ? name + 1 : path;
        if (name[0] == '.')
            attributes |= kFileAttributeHidden;
    }
    status.attributes = attributes ? attributes : kFileAttributeNormal;
    return true;
}

// On an error, done still tells how many bytes had arrived before it.
bool ReadFromFile(FileHandle file, void* buffer, size_t count, size_t& done) {
    done = 0;
    auto* p = static_cast<char*>(buffer);
    while (done < count) {
        ssize_t n = read(file, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            SetLastErrorFromErrno();
            return false;
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return true;
}

// pwrite does not move the descriptor's position, and bytes beyond count stay: writing 3 bytes
// over a 10-byte file leaves its last 7.
bool WriteFileStart(FileHandle file, const void* buffer, size_t count) {
    const auto* p = static_cast<const char*>(buffer);
    size_t done = 0;
    while (done < count) {
        ssize_t n = pwrite(file, p + done, count - done, static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            SetLastErrorFromErrno();
            return false;
        }
        if (n == 0) {
            SetLastError(EIO);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool CloseFile(FileHandle file) {
    if (file == kInvalidFileHandle)
        return true;
    // After EINTR, Linux has already released the descriptor; a second close could hit one that
    // another thread just opened.
    if (close(file) != 0 && errno != EINTR) {
        SetLastErrorFromErrno();
        return false;
    }
    return true;
}

} // namespace platform
