#include "platform/loading/code_file_check.h"

#include <algorithm>
#include <cerrno>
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

FolderWalk::~FolderWalk() {
    if (fd_ >= 0)
        close(fd_);
}

CodeFileCheck FolderWalk::Fail(CodeFileCheck result) {
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    path_.clear();
    return result;
}

CodeFileCheck FolderWalk::Resolved(const std::string& path, Rule last) {
    Fail(CodeFileCheck::kMissing);
    unsafe_ = false;
    char resolved[PATH_MAX];
    if (path.empty() || path[0] != '/' || !realpath(path.c_str(), resolved))
        return CodeFileCheck::kMissing;
    const std::vector<std::string> steps = Components(resolved);
    fd_ = open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat info;
    if (fd_ < 0 || fstat(fd_, &info) != 0)
        return Fail(CodeFileCheck::kMissing);
    unsafe_ = !(steps.empty() && last == Rule::kOwn ? OnlyRootOrUserWrites(info)
                                                    : FolderAboveIsSafe(info));
    CodeFileCheck result = unsafe_ ? CodeFileCheck::kUnsafe : CodeFileCheck::kOk;
    for (size_t i = 0; i < steps.size() && fd_ >= 0; ++i)
        result = Down(steps[i], i + 1 == steps.size() ? last : Rule::kAbove);
    return result;
}

CodeFileCheck FolderWalk::Down(const std::string& name, Rule rule, bool create) {
    if (fd_ < 0)
        return CodeFileCheck::kMissing;
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return Fail(CodeFileCheck::kMissing);
    // mkdirat makes no folder through a link at the name: it finds the name taken.
    if (create && !unsafe_ && mkdirat(fd_, name.c_str(), 0700) != 0 && errno != EEXIST)
        return Fail(CodeFileCheck::kMissing);
    // Only looked at, never opened for reading.
    const int next = openat(fd_, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0)
        return Fail(FailedStep(fd_, name));
    close(fd_);
    fd_ = next;
    struct stat info;
    if (fstat(fd_, &info) != 0)
        return Fail(CodeFileCheck::kMissing);
    path_ += "/" + name;
    unsafe_ =
        unsafe_ || !(rule == Rule::kOwn ? OnlyRootOrUserWrites(info) : FolderAboveIsSafe(info));
    return unsafe_ ? CodeFileCheck::kUnsafe : CodeFileCheck::kOk;
}

CodeFileCheck CheckCodeFile(const char* path, std::string& checkedPath) {
    checkedPath.clear();
    if (!path || path[0] != '/')
        return CodeFileCheck::kMissing;
    // The links above the library's own folder are resolved; the folder and the file are taken
    // as named, so that a link there is refused.
    const std::vector<std::string> names = Components(path);
    if (names.empty())
        return CodeFileCheck::kMissing;
    const size_t named = std::min<size_t>(names.size(), 2);
    std::string above = "/";
    for (size_t i = 0; i + named < names.size(); ++i)
        above += names[i] + "/";
    FolderWalk walk;
    CodeFileCheck result =
        walk.Resolved(above, named == 2 ? FolderWalk::Rule::kAbove : FolderWalk::Rule::kOwn);
    if (named == 2 && walk.Descriptor() >= 0)
        result = walk.Down(names[names.size() - 2], FolderWalk::Rule::kOwn);
    if (walk.Descriptor() < 0)
        return result;
    // Only looked at, never opened for reading: a device planted there is not touched. The file
    // itself, a link, opens as the link.
    const std::string& file = names.back();
    const int fd = openat(walk.Descriptor(), file.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return FailedStep(walk.Descriptor(), file);
    struct stat info;
    const bool stated = fstat(fd, &info) == 0;
    close(fd);
    if (!stated)
        return CodeFileCheck::kMissing;
    if (S_ISLNK(info.st_mode))
        return CodeFileCheck::kUnsafe;
    if (!S_ISREG(info.st_mode))
        return CodeFileCheck::kMissing;
    if (result != CodeFileCheck::kOk || !OnlyRootOrUserWrites(info))
        return CodeFileCheck::kUnsafe;
    checkedPath = walk.Path() + "/" + file;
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
