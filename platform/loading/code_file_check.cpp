#include "platform/loading/code_file_check.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    void Reset(int fd) {
        if (fd_ >= 0)
            close(fd_);
        fd_ = fd;
    }
    int get() const { return fd_; }

private:
    int fd_;
};

bool OwnedByRootOrUser(const struct stat& info) {
    return info.st_uid == 0 || info.st_uid == geteuid();
}

bool OthersMayWrite(const struct stat& info) {
    return (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// A folder on the way: others may write it only when it is sticky, so that they cannot move
// the entry below it, which the next step checks to be ours.
bool FolderAboveIsSafe(const struct stat& info) {
    return OwnedByRootOrUser(info) && (!OthersMayWrite(info) || (info.st_mode & S_ISVTX));
}

// The library's own folder and the file: nobody else may add, replace or change anything.
bool OnlyRootOrUserWrites(const struct stat& info) {
    return OwnedByRootOrUser(info) && !OthersMayWrite(info);
}

std::vector<std::string> Components(std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Why a step down by name failed: a link there is unsafe, anything else is no such file.
CodeFileCheck FailedStep(int folder, const std::string& name) {
    struct stat info;
    return fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode)
               ? CodeFileCheck::kUnsafe
               : CodeFileCheck::kMissing;
}

} // namespace

CodeFileCheck CheckCodeFile(const char* path, std::string& checkedPath) {
    checkedPath.clear();
    if (!path || path[0] != '/')
        return CodeFileCheck::kMissing;
    // The links above the library's own folder are resolved; the folder and the file are taken
    // as named, so that a link there is refused.
    std::vector<std::string> names = Components(path);
    if (names.empty())
        return CodeFileCheck::kMissing;
    std::vector<std::string> steps;
    if (names.size() > 2) {
        std::string above;
        for (size_t i = 0; i + 2 < names.size(); ++i)
            above += "/" + names[i];
        char resolved[PATH_MAX];
        if (!realpath(above.c_str(), resolved))
            return CodeFileCheck::kMissing;
        steps = Components(resolved);
    }
    steps.insert(steps.end(), names.end() - std::min<size_t>(names.size(), 2), names.end());

    Descriptor current(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat info;
    if (current.get() < 0 || fstat(current.get(), &info) != 0)
        return CodeFileCheck::kMissing;
    bool safe = steps.size() > 1 ? FolderAboveIsSafe(info) : OnlyRootOrUserWrites(info);
    std::string walked;
    for (size_t i = 0; i < steps.size(); ++i) {
        // Only looked at, never opened for reading: a device planted there is not touched. The
        // file itself, a link, opens as the link.
        const bool last = i + 1 == steps.size();
        const int flags = O_PATH | O_NOFOLLOW | O_CLOEXEC | (last ? 0 : O_DIRECTORY);
        const int next = openat(current.get(), steps[i].c_str(), flags);
        if (next < 0)
            return FailedStep(current.get(), steps[i]);
        current.Reset(next);
        if (fstat(current.get(), &info) != 0)
            return CodeFileCheck::kMissing;
        walked += "/" + steps[i];
        if (last && S_ISLNK(info.st_mode))
            return CodeFileCheck::kUnsafe;
        if (last && !S_ISREG(info.st_mode))
            return CodeFileCheck::kMissing;
        safe =
            safe && (i + 2 < steps.size() ? FolderAboveIsSafe(info) : OnlyRootOrUserWrites(info));
    }
    if (!safe)
        return CodeFileCheck::kUnsafe;
    checkedPath = walked;
    return CodeFileCheck::kOk;
}

void* LoadCheckedLibrary(const char* path, int flags, CodeFileCheck* result) {
    std::string checked;
    CodeFileCheck check = CheckCodeFile(path, checked);
    void* handle = check == CodeFileCheck::kOk ? dlopen(checked.c_str(), flags) : nullptr;
    if (check == CodeFileCheck::kOk && !handle)
        check = CodeFileCheck::kMissing;
    if (result)
        *result = check;
    return handle;
}

} // namespace platform
