#include "platform/files/safe_file_writer.h"

#include "platform/files/last_error.h"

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
#include <string_view>
#include <sys/file.h>
#include <sys/random.h>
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

// A temporary file's name: "<target's name>.~<token>.tmp". The token is kTokenLength random
// letters and digits, so that nobody can name a save's file before it is made; earlier builds
// wrote "<pid>-<n>", which is still recognised to remove what they left.
constexpr size_t kTokenLength = 16;
constexpr std::string_view kTokenLetters = "abcdefghijklmnopqrstuvwxyz0123456789";

// The token of a temporary file's name; empty when the name is none.
std::string_view TemporaryToken(std::string_view name) {
    if (!name.ends_with(kTemporaryEnd))
        return {};
    name.remove_suffix(std::strlen(kTemporaryEnd));
    const size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string_view::npos)
        return {};
    return name.substr(mark + std::strlen(kTemporaryMark));
}

bool IsRandomToken(std::string_view token) {
    return token.size() == kTokenLength &&
           token.find_first_not_of(kTokenLetters) == std::string_view::npos;
}

// The process id of an earlier build's token "<pid>-<n>"; 0 when it is none.
pid_t EarlierTokenOwner(std::string_view token) {
    pid_t pid = 0;
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), pid);
    if (ec != std::errc() || pid <= 0 || end == token.data() + token.size() || *end != '-')
        return 0;
    const std::string_view counter(end + 1, token.data() + token.size() - end - 1);
    unsigned long number = 0;
    auto [counterEnd, counterError] =
        std::from_chars(counter.data(), counter.data() + counter.size(), number);
    if (counter.empty() || counterError != std::errc() ||
        counterEnd != counter.data() + counter.size())
        return 0;
    return pid;
}

// A new random token; empty when the system gives no random bytes.
std::string RandomToken() {
    unsigned char bytes[kTokenLength];
    size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return {};
        got += size_t(n);
    }
    std::string token;
    for (unsigned char byte : bytes)
        token += kTokenLetters[byte % kTokenLetters.size()];
    return token;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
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

} // namespace

bool IsSaveTemporaryName(std::string_view name) {
    const std::string_view token = TemporaryToken(name);
    return IsRandomToken(token) || EarlierTokenOwner(token) != 0;
}

void RemoveStaleSaveTemporaries(const std::string& folderPath) {
    DIR* folder = ::opendir(folderPath.c_str());
    if (!folder)
        return;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view token = TemporaryToken(entry->d_name);
        if (!IsRandomToken(token)) {
            // An earlier build's save releases its lock before the rename: only the files of
            // ended processes are theirs to take.
            const pid_t owner = EarlierTokenOwner(token);
            if (owner == 0 || owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH)
                continue;
        }
        // Only this user's own regular files are removed (nothing is opened that is none).
        struct stat named;
        if (::fstatat(::dirfd(folder), entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(named.st_mode) || named.st_uid != ::geteuid())
            continue;
        const int fd = ::openat(::dirfd(folder), entry->d_name,
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A save holds its file's lock from its creation until it is renamed; the lock is free
        // once the process has ended.
        struct stat info;
        if (::fstat(fd, &info) == 0 && SameFile(info, named) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(::dirfd(folder), entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(folder);
}

int CreateSaveTemporary(const std::string& target, std::string* path) {
    path->clear();
    RemoveStaleSaveTemporaries(FolderOf(target));
    // Beside the target, so that the rename stays within one file system, under a name nobody
    // can know before: a file planted at a name that is tried only delays the save by one try.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string token = RandomToken();
        if (token.empty()) {
            errno = EIO;
            return -1;
        }
        const std::string temporary = target + kTemporaryMark + token + kTemporaryEnd;
        const int fd =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno != EEXIST)
                return -1; // not ours: a file of that name may exist
            continue;
        }
        // The lock tells the removal of stale files that this one is being written (a file
        // system without locks has no such removal either). A removal by another process of this
        // user that took the file before it was locked leaves the name to another file, or to
        // none: then a new name is tried.
        const bool takenMeanwhile = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        struct stat own;
        struct stat named;
        if (takenMeanwhile || ::fstat(fd, &own) != 0 || ::lstat(temporary.c_str(), &named) != 0 ||
            !SameFile(own, named)) {
            ::close(fd);
            continue;
        }
        *path = temporary;
        return fd;
    }
    errno = EEXIST;
    return -1;
}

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
    // The folder is opened for the flush now, so that a save that could not flush it (a folder
    // this user may not read, another user's link that the system will not follow to it) fails
    // before the target is touched.
    folderFd_ = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ < 0)
        return Fail();
    temporary_.clear();
    fd_ = CreateSaveTemporary(target_, &temporary_);
    if (fd_ < 0)
        return Fail();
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
    // The lock stays with a second descriptor until the file has its final name, so that no
    // removal of stale files takes it meanwhile; the close of the written one is checked.
    const int locked = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (locked < 0)
        return Fail();
    const int fd = fd_;
    fd_ = -1;
    const bool closed = ::close(fd) == 0;
    const bool renamed = closed && ::rename(temporary_.c_str(), target_.c_str()) == 0;
    const int error = errno;
    ::close(locked);
    errno = error;
    if (!renamed)
        return Fail();
    temporary_.clear();
    // The new content is in place and the save done; the rename itself lasts once the folder is
    // on disk (a file system that cannot flush a folder has nothing to flush).
    ::fsync(folderFd_);
    ::close(folderFd_);
    folderFd_ = -1;
    SetLastError(0);
    return true;
}

void SafeFileWriter::Discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (folderFd_ >= 0) {
        ::close(folderFd_);
        folderFd_ = -1;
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
