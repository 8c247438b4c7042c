#include "platform/safe_file_writer.h"

#include "platform/last_error.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::atomic<FileWriteFunction> writeFunction{nullptr};

ssize_t WriteSome(int fd, const void* data, size_t size) {
    FileWriteFunction f = writeFunction.load();
    return f ? f(fd, data, size) : ::write(fd, data, size);
}

constexpr const char* kTemporaryMark = ".~";
constexpr const char* kTemporaryEnd = ".tmp";

// The process's file creation mask, read without changing it where the system tells it.
mode_t CreationMask() {
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned value = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status))
            found = std::sscanf(line, "Umask: %o", &value) == 1;
        std::fclose(status);
        if (found)
            return mode_t(value);
    }
    const mode_t value = ::umask(022);
    ::umask(value);
    return value;
}

std::string FolderOf(const std::string& path) {
    const size_t cut = path.rfind('/');
    if (cut == std::string::npos)
        return ".";
    return cut == 0 ? "/" : path.substr(0, cut);
}

std::string NameOf(const std::string& path) {
    const size_t cut = path.rfind('/');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The process id in a temporary file's name "<name>.~<pid>-<n>.tmp"; 0 when it is none.
pid_t TemporaryOwner(std::string_view entry, std::string_view prefix) {
    if (!entry.starts_with(prefix) || !entry.ends_with(kTemporaryEnd))
        return 0;
    std::string_view middle = entry.substr(prefix.size());
    middle.remove_suffix(std::strlen(kTemporaryEnd));
    pid_t pid = 0;
    auto [end, ec] = std::from_chars(middle.data(), middle.data() + middle.size(), pid);
    if (ec != std::errc() || pid <= 0 || end == middle.data() + middle.size() || *end != '-')
        return 0;
    const std::string_view counter(end + 1, middle.data() + middle.size() - end - 1);
    unsigned long number = 0;
    auto [counterEnd, counterError] =
        std::from_chars(counter.data(), counter.data() + counter.size(), number);
    if (counter.empty() || counterError != std::errc() ||
        counterEnd != counter.data() + counter.size())
        return 0;
    return pid;
}

// Removes the temporary files of the target that saves of ended processes left behind (a save
// that was killed): the process is gone and nobody holds the file's lock.
void RemoveStaleTemporaries(const std::string& target) {
    DIR* folder = ::opendir(FolderOf(target).c_str());
    if (!folder)
        return;
    const std::string prefix = NameOf(target) + kTemporaryMark;
    while (const dirent* entry = ::readdir(folder)) {
        const pid_t owner = TemporaryOwner(entry->d_name, prefix);
        if (owner == 0 || owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH)
            continue;
        const int fd = ::openat(::dirfd(folder), entry->d_name,
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info;
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(::dirfd(folder), entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(folder);
}

// Whether the system would follow the link in a folder for this process: not in a folder that
// everybody may write and that keeps others' entries (sticky, as /tmp), unless the link is the
// user's own or its folder's owner's. Another user's link there would let them name the file
// that a save replaces.
bool MayFollow(const std::string& link, const struct stat& linkInfo) {
    struct stat folder;
    if (::stat(FolderOf(link).c_str(), &folder) != 0)
        return false;
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !shared || linkInfo.st_uid == ::geteuid() || linkInfo.st_uid == folder.st_uid;
}

// Replaces the path by the file its chain of links names, link by link; 0, or the reason the
// chain names no file that may be written: ENOENT (dangling), ELOOP, or EACCES for a link the
// system would not follow.
int FollowLinks(std::string& path) {
    constexpr int kMaxLinks = 40; // as the system's own limit
    std::string current = path;
    for (int links = 0;; ++links) {
        struct stat info;
        if (::lstat(current.c_str(), &info) != 0) {
            if (links == 0)
                return 0; // no file yet: the save makes it (or Open reports the folder's error)
            return errno;
        }
        if (!S_ISLNK(info.st_mode))
            break;
        if (links == kMaxLinks)
            return ELOOP;
        if (!MayFollow(current, info))
            return EACCES;
        std::string named(size_t(info.st_size > 0 ? info.st_size : PATH_MAX) + 1, '\0');
        const ssize_t length = ::readlink(current.c_str(), named.data(), named.size());
        if (length < 0)
            return errno;
        if (size_t(length) >= named.size())
            return ENAMETOOLONG; // the link changed while it was read
        named.resize(size_t(length));
        current = named.starts_with('/') ? named : FolderOf(current) + "/" + named;
    }
    path = current;
    return 0;
}

// Flushes a folder's entries to disk. File systems that cannot flush a folder count as done.
bool FlushFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP || errno == EOPNOTSUPP;
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

} // namespace

void SetFileWriteFunction(FileWriteFunction function) {
    writeFunction.store(function);
}

SafeFileWriter::SafeFileWriter(std::string path, unsigned newFileMode,
                               ExistingFileMode existingMode)
    : target_(std::move(path)), newFileMode_(newFileMode), existingMode_(existingMode) {
    // A symbolic link is replaced by the file it names; one that names none is refused, so
    // that the link is never replaced by a regular file.
    if (!target_.empty())
        targetError_ = FollowLinks(target_);
}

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
    if (targetError_ != 0) {
        errno = targetError_;
        return Fail();
    }
    struct stat info;
    if (::stat(target_.c_str(), &info) == 0) {
        // Only a regular file is replaced: a folder, a device or a pipe stays what it is.
        if (!S_ISREG(info.st_mode)) {
            errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
            return Fail();
        }
        // A file the user may not write stays as it is, as an open for writing would refuse it.
        if (::access(target_.c_str(), W_OK) != 0)
            return Fail();
    } else if (errno != ENOENT) {
        return Fail();
    }
    RemoveStaleTemporaries(target_);
    // Beside the target, so that the rename stays within one file system.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = target_ + kTemporaryMark + std::to_string(::getpid()) + "-" +
                     std::to_string(counter.fetch_add(1)) + kTemporaryEnd;
        fd_ =
            ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ >= 0 || errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        temporary_.clear(); // not ours: a file of that name may exist
        return Fail();
    }
    // The lock tells a later save that this file is still being written.
    ::flock(fd_, LOCK_EX | LOCK_NB);
    return ApplyTargetAttributes() || Fail();
}

bool SafeFileWriter::ApplyTargetAttributes() {
    struct stat own;
    if (::fstat(fd_, &own) != 0)
        return false;
    struct stat target;
    mode_t mode;
    const mode_t asCreated = newFileMode_ == kModeAsCreated ? mode_t(0666 & ~CreationMask())
                                                            : mode_t(newFileMode_ & 07777);
    if (::stat(target_.c_str(), &target) == 0) {
        mode = existingMode_ == ExistingFileMode::Replaced ? asCreated : target.st_mode & 07777;
        if (own.st_uid != target.st_uid || own.st_gid != target.st_gid) {
            if (::fchown(fd_, target.st_uid, target.st_gid) != 0) {
                // Not allowed to give the file away: keep at least the group where the user
                // belongs to it. Rights meant for a group that cannot be kept are not handed
                // to another group, nor set-id bits to another owner.
                mode &= ~mode_t(S_ISUID | S_ISGID);
                if (own.st_gid != target.st_gid && ::fchown(fd_, uid_t(-1), target.st_gid) != 0)
                    mode &= ~mode_t(S_IRWXG);
            }
        }
    } else {
        mode = asCreated;
    }
    if (::fchmod(fd_, mode) != 0) {
        // A file system without modes (FAT) refuses any change; the file then has its own.
        const int error = errno;
        if (::fstat(fd_, &own) != 0 || (own.st_mode & 07777) != mode) {
            errno = error;
            return false;
        }
    }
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
    errno = 0;
    if (::fsync(fd_) != 0)
        return Fail();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        return Fail();
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        return Fail();
    temporary_.clear();
    // The new content is in place; the rename itself lasts once the folder is on disk.
    if (!FlushFolder(FolderOf(target_))) {
        failed_ = true;
        SetLastError(errno ? errno : EIO);
        return false;
    }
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

bool SaveFileSafely(const std::string& path, const void* data, size_t size, unsigned newFileMode,
                    ExistingFileMode existingMode) {
    SafeFileWriter writer(path, newFileMode, existingMode);
    return writer.Open() && writer.Write(data, size) && writer.Commit();
}

} // namespace platform
