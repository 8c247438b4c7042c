#include "platform/find_file.h"

#include "platform/last_error.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace platform {

namespace {

bool IsFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// The length in bytes of the character at i: a UTF-8 sequence, or one byte that begins none.
std::size_t CharLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0xC2   ? 1
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF5 ? 4
                                             : 1;
    if (i + length > text.size())
        return 1;
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
            return 1;
    return length;
}

} // namespace

bool MatchesWildcards(std::string_view pattern, std::string_view name) {
    std::size_t p = 0;
    std::size_t n = 0;
    // Where the last "*" was met, and the part of the name it has taken so far.
    std::size_t starP = std::string_view::npos;
    std::size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = ++p;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += CharLength(name, n);
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            starN += CharLength(name, starN); // the "*" takes one character more
            p = starP;
            n = starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::optional<std::string> FindFirstFileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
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
        if (name != "." && name != ".." && MatchesWildcards(pattern, name))
            names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    const std::string prefix = slash == std::string::npos ? std::string() : folder;
    for (const std::string& name : names)
        if (IsFile(prefix + name))
            return name;
    SetLastError(ENOENT);
    return std::nullopt;
}

} // namespace platform
