/*
 * Makes and checks folders that belong to one user, and finds the user's cache folder.
 * MakePrivateFolder ends in IsPrivateFolder, so a folder that was already there must pass the same
 * test as a new one.
 */
#include "penlink/usblink/private_folder.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace usblink {

bool IsPrivateFolder(const std::string& path) {
    struct stat info {};
    // lstat does not follow a link at the path, so a link fails the S_ISDIR test.
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 0777) == 0700;
}

bool MakePrivateFolder(const std::string& path) {
    // mkdir makes only the last part of the path; the parent must exist.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return IsPrivateFolder(path);
}

std::string UserCacheFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/')
        return cache;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::string(home) + "/.cache";
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/')
        return {};
    return std::string(found->pw_dir) + "/.cache";
}

} // namespace usblink
