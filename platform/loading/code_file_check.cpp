#include "platform/loading/code_file_check.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

bool OwnedByRootOrUser(const struct stat& info) {
    return info.st_uid == 0 || info.st_uid == geteuid();
}

// Whether the group has members besides the user: accounts of its own and listed members.
bool GroupIsTheUsersAlone(const group& entry, uid_t user, const std::string& name) {
    bool member = false;
    for (char** listed = entry.gr_mem; listed && *listed; ++listed) {
        if (name != *listed)
            return false;
        member = true;
    }
    setpwent();
    bool alone = true;
    while (const passwd* account = getpwent()) {
        if (account->pw_gid != entry.gr_gid)
            continue;
        if (account->pw_uid != user) {
            alone = false;
            break;
        }
        member = true;
    }
    endpwent();
    return alone && member;
}

// Others may write: everybody, or a group other than the user's own private group.
bool OthersMayWrite(const struct stat& info) {
    if (info.st_mode & S_IWOTH)
        return true;
    return (info.st_mode & S_IWGRP) && !IsUsersPrivateGroup(info.st_gid);
}

// Why a folder breaks the rule that only root and this user may change it, kNone when it keeps it.
// A folder on the way may be written by others when it is sticky (stickyAllowed), so that they
// cannot move the entry below it, which the next step checks to be ours.
FolderFault FaultOf(const struct stat& info, bool stickyAllowed) {
    if (!OwnedByRootOrUser(info))
        return FolderFault::kOwner;
    if (OthersMayWrite(info) && !(stickyAllowed && (info.st_mode & S_ISVTX)))
        return FolderFault::kWritable;
    return FolderFault::kNone;
}

// The library's own folder and the file: nobody else may add, replace or change anything.
bool OnlyRootOrUserWrites(const struct stat& info) {
    return FaultOf(info, false) == FolderFault::kNone;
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

bool IsUsersPrivateGroup(unsigned groupId) {
    // Asked once for each user the process runs as; the account database is walked for it.
    static std::mutex lock;
    static bool known = false;
    static uid_t knownUser = 0;
    static std::optional<gid_t> knownGroup;
    const std::lock_guard<std::mutex> held(lock);
    const uid_t user = geteuid();
    if (!known || knownUser != user) {
        knownGroup.reset();
        const passwd* account = getpwuid(user);
        const std::string name = account && account->pw_name ? account->pw_name : "";
        const group* entry = name.empty() ? nullptr : getgrnam(name.c_str());
        if (entry && GroupIsTheUsersAlone(*entry, user, name))
            knownGroup = entry->gr_gid;
        known = true;
        knownUser = user;
    }
    return knownGroup && *knownGroup == static_cast<gid_t>(groupId);
}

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

void FolderWalk::Broken(const std::string& path, FolderFault fault) {
    unsafe_ = true;
    if (fault_.Fault == FolderFault::kNone)
        fault_ = {path.empty() ? "/" : path, fault};
}

CodeFileCheck FolderWalk::Resolved(const std::string& path, Rule last) {
    Fail(CodeFileCheck::kMissing);
    unsafe_ = false;
    fault_ = {};
    char resolved[PATH_MAX];
    if (path.empty() || path[0] != '/' || !realpath(path.c_str(), resolved))
        return CodeFileCheck::kMissing;
    const std::vector<std::string> steps = Components(resolved);
    fd_ = open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat info;
    if (fd_ < 0 || fstat(fd_, &info) != 0)
        return Fail(CodeFileCheck::kMissing);
    if (const FolderFault fault = FaultOf(info, !(steps.empty() && last == Rule::kOwn));
        fault != FolderFault::kNone)
        Broken("/", fault);
    CodeFileCheck result = unsafe_ ? CodeFileCheck::kUnsafe : CodeFileCheck::kOk;
    for (size_t i = 0; i < steps.size() && fd_ >= 0; ++i)
        result = Down(steps[i], i + 1 == steps.size() ? last : Rule::kAbove);
    return result;
}

CodeFileCheck FolderWalk::ResolvedOrMade(const std::string& path) {
    errno = 0;
    CodeFileCheck check = Resolved(path, Rule::kAbove);
    const size_t slash = path.find_last_of('/');
    if (check != CodeFileCheck::kMissing || errno != ENOENT || slash == std::string::npos ||
        slash + 1 == path.size())
        return check;
    errno = 0;
    check = Resolved(slash == 0 ? "/" : path.substr(0, slash), Rule::kAbove);
    if (check == CodeFileCheck::kOk)
        check = Down(path.substr(slash + 1), Rule::kAbove, true);
    return check;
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
    if (next < 0) {
        const CodeFileCheck failed = FailedStep(fd_, name);
        if (failed == CodeFileCheck::kUnsafe)
            Broken(path_ + "/" + name, FolderFault::kLink);
        return Fail(failed);
    }
    close(fd_);
    fd_ = next;
    struct stat info;
    if (fstat(fd_, &info) != 0)
        return Fail(CodeFileCheck::kMissing);
    path_ += "/" + name;
    if (const FolderFault fault = FaultOf(info, rule == Rule::kAbove); fault != FolderFault::kNone)
        Broken(path_, fault);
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
