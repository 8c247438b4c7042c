/*
 * Resolves a path whose last part may hold wildcards to one file name. A stat of the whole path is
 * tried first, and only a pattern that this does not settle leads to a scan of the folder.
 * Failures go to the thread's last error.
 */
#include "platform/files/find_file.h"

#include "platform/files/last_error.h"
#include "platform/files/wildcard_match.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace platform {

namespace {

// Follows links, so a link to a folder or to nothing is no file, while a pipe or device counts as
// one.
bool IsFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

} // namespace

std::optional<std::string> FindFirstFileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // The slash stays with the folder: "docs/a*.txt" splits into "docs/" and "a*.txt".
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string pattern = slash == std::string::npos ? path : path.substr(slash + 1);
    if (pattern.empty()) {
        SetLastError(ENOENT);
        return std::nullopt;
    }
    // A name the folder holds as it stands is that file, whatever characters it contains.
    const bool wildcards = pattern.find_first_of("*?") != std::string::npos;
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode))
            return pattern;
        if (!wildcards) {
            SetLastError(ENOENT); // a folder is not a file of that name
            return std::nullopt;
        }
    } else if (!wildcards) {
        SetLastErrorFromErrno();
        return std::nullopt;
    }
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        SetLastErrorFromErrno();
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && WildcardMatch(pattern, name, false))
            names.push_back(name);
    }
    closedir(dir);
    // readdir promises no order, so sorting makes the choice repeatable.
    std::sort(names.begin(), names.end());
    // Without a slash the prefix is empty, since "." put before "a.txt" would name ".a.txt".
    const std::string prefix = slash == std::string::npos ? std::string() : folder;
    for (const std::string& name : names)
        if (IsFile(prefix + name))
            return name;
    SetLastError(ENOENT);
    return std::nullopt;
}

} // namespace platform
