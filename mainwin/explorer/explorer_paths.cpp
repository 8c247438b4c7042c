/*
 * Builds and tests the explorer's paths, finds free names, and moves and copies files without
 * replacing an existing target. The tests give a plain yes or no and swallow errors, while moving
 * and copying return false and leave the system's error number as the last error code.
 */
#include "mainwin/explorer/explorer_paths.h"

#include "foundation/system/last_error_stack.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

bool Fail(int error) {
    SetLastErrorCode(error);
    return false;
}

} // namespace

std::string JoinExplorerPath(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + '/' + name;
}

std::string ExplorerRootPath(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    std::string path = text.substr(first, text.find_last_not_of(' ') - first + 1);
    // "  /a/b// " becomes "/a/b". The size test keeps "/" from shrinking to nothing.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool ExplorerEntryExists(const std::string& path) {
    std::error_code error;
    // The link itself is looked at, so a link whose target is gone still counts as an entry that
    // takes up its name.
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

bool ExplorerFolderExists(const std::string& path) {
    std::error_code error;
    // Links are followed here: a link to a folder counts as a folder, unlike in
    // IsExplorerFolderNoFollow.
    return std::filesystem::is_directory(std::filesystem::status(path, error));
}

bool IsExplorerFolderNoFollow(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::symlink_status(path, error));
}

std::string FreeNumberedName(const std::string& base,
                             const std::function<bool(const std::string&)>& taken) {
    if (!taken(base))
        return base;
    // If "New" is taken, "New(1)" is tried, then on to "New(99)". An empty result means all were
    // taken, so callers must check for it.
    for (int n = 1; n <= 99; ++n) {
        const std::string candidate = base + '(' + std::to_string(n) + ')';
        if (!taken(candidate))
            return candidate;
    }
    return std::string();
}

std::string FreeCopyName(const std::string& prefix, const std::string& name,
                         const std::function<bool(const std::string&)>& taken) {
    if (!taken(name))
        return name;
    // The number goes in front, which leaves the extension intact: with the prefix "Copy", "a.txt"
    // becomes "Copy(1) a.txt".
    for (int n = 1; n <= 99; ++n) {
        const std::string candidate = prefix + '(' + std::to_string(n) + ") " + name;
        if (!taken(candidate))
            return candidate;
    }
    return std::string();
}

bool MoveExplorerEntry(const std::string& from, const std::string& to) {
    // renameat2 with RENAME_NOREPLACE refuses an existing target in one step. A file system
    // that cannot do that gets the plain rename once the target was found missing.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Other errors, such as EEXIST for a taken name, are final and must not reach the plain
    // rename, which would replace the target.
    if (errno != EINVAL && errno != ENOSYS)
        return Fail(errno);
    struct stat status;
    if (::lstat(from.c_str(), &status) != 0)
        return Fail(errno);
    if (::lstat(to.c_str(), &status) == 0)
        return Fail(EEXIST);
    if (::rename(from.c_str(), to.c_str()) != 0)
        return Fail(errno);
    return true;
}

bool CopyExplorerFile(const std::string& from, const std::string& to) {
    const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return Fail(errno);
    struct stat status;
    if (::fstat(source, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int error = S_ISREG(status.st_mode) ? errno : EINVAL;
        ::close(source);
        return Fail(error);
    }
    // O_EXCL: an existing file (or a link planted there) is never written through.
    const int target =
        ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, status.st_mode & 07777);
    if (target < 0) {
        // Saved before close(), which may change errno.
        const int error = errno;
        ::close(source);
        return Fail(error);
    }
    char buffer[65536];
    int error = 0;
    for (;;) {
        const ssize_t got = ::read(source, buffer, sizeof(buffer));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        if (got == 0)
            break;
        for (ssize_t done = 0; done < got;) {
            // write() may take less than asked: if 40000 of 65536 bytes go out, the next round
            // sends the other 25536.
            const ssize_t put = ::write(target, buffer + done, size_t(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                error = errno;
                break;
            }
            done += put;
        }
        if (error)
            break;
    }
    // Errors can surface as late as fsync() or close(), so both are checked before the copy counts
    // as done. The first error is the one kept.
    if (!error && ::fsync(target) != 0)
        error = errno;
    if (::close(target) != 0 && !error)
        error = errno;
    ::close(source);
    // The target was created by this call, so removing it leaves no partial copy behind.
    if (error) {
        ::unlink(to.c_str());
        return Fail(error);
    }
    return true;
}
