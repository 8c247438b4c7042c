#include "platform/safe_file_writer.h"

#include "platform/last_error.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::atomic<FileWriteFunction> writeFunction{nullptr};

ssize_t WriteSome(int fd, const void* data, size_t size) {
    FileWriteFunction f = writeFunction.load();
    return f ? f(fd, data, size) : ::write(fd, data, size);
}

// The file a path finally names: a symbolic link is replaced by what it points to.
std::string ResolveTarget(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (char* real = realpath(path.c_str(), nullptr)) {
            std::string resolved(real);
            std::free(real);
            return resolved;
        }
    }
    return path;
}

} // namespace

void SetFileWriteFunction(FileWriteFunction function) {
    writeFunction.store(function);
}

SafeFileWriter::SafeFileWriter(std::string path) : target_(ResolveTarget(path)) {}

SafeFileWriter::~SafeFileWriter() {
    Discard();
}

bool SafeFileWriter::Fail() {
    const int error = errno ? errno : EIO;
    Discard();
    failed_ = true;
    SetLastError(error);
    return false;
}

bool SafeFileWriter::Open() {
    if (fd_ >= 0 || failed_ || target_.empty()) {
        SetLastError(EINVAL);
        return false;
    }
    // A file the user may not write stays as it is, as an open for writing would refuse it.
    if (::access(target_.c_str(), F_OK) == 0 && ::access(target_.c_str(), W_OK) != 0)
        return Fail();
    // Beside the target, so that the rename stays within one file system.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = target_ + ".~" + std::to_string(getpid()) + "-" +
                     std::to_string(counter.fetch_add(1)) + ".tmp";
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0 || errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        temporary_.clear(); // not ours: a file of that name may exist
        return Fail();
    }
    struct stat info;
    if (stat(target_.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        fchmod(fd_, info.st_mode & 07777);
    return true;
}

bool SafeFileWriter::Write(const void* data, size_t size) {
    if (failed_)
        return false; // the error of the failed step stays
    if (fd_ < 0) {
        SetLastError(EBADF);
        return false;
    }
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const size_t chunk = size < size_t(1) << 30 ? size : size_t(1) << 30;
        errno = 0;
        const ssize_t written = WriteSome(fd_, p, chunk);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0 && errno == 0)
                errno = ENOSPC;
            return Fail();
        }
        p += written;
        size -= size_t(written);
    }
    return true;
}

bool SafeFileWriter::Commit() {
    if (failed_)
        return false;
    if (fd_ < 0) {
        SetLastError(EBADF);
        return false;
    }
    const int fd = fd_;
    fd_ = -1;
    errno = 0;
    if (::close(fd) != 0)
        return Fail();
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        return Fail();
    temporary_.clear();
    SetLastError(0);
    return true;
}

void SafeFileWriter::Discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

bool SaveFileSafely(const std::string& path, const void* data, size_t size) {
    SafeFileWriter writer(path);
    return writer.Open() && writer.Write(data, size) && writer.Commit();
}

} // namespace platform
