#include "platform/files/user_folders.h"

#include "platform/files/regular_file_read.h"

#include <cstdlib>
#include <pwd.h>
#include <string_view>
#include <unistd.h>

namespace platform {

namespace {

std::string AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

// More than any user-dirs.dirs holds; a larger file is not read.
constexpr size_t kUserDirsMaxSize = 64 * 1024;

// The value of one line "NAME=VALUE" as the shell reads it: within double quotes a backslash
// keeps the character after it; a value that is not quoted whole is not one the file's writer
// makes and is refused, as is one holding a NUL byte. A leading "$HOME" (alone or before "/")
// becomes the home folder; any other "$" is refused, since the shell would expand it.
bool UserDirsValue(std::string_view quoted, const std::string& home, std::string& value) {
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        return false;
    const std::string_view inner = quoted.substr(1, quoted.size() - 2);
    std::string text;
    bool expandHome = false;
    size_t i = 0;
    if (inner.substr(0, 5) == "$HOME" && (inner.size() == 5 || inner[5] == '/')) {
        expandHome = true;
        i = 5;
    }
    for (; i < inner.size(); ++i) {
        char c = inner[i];
        if (c == '\\') {
            if (++i == inner.size())
                return false;
            c = inner[i];
        } else if (c == '"' || c == '$' || c == '`') {
            return false;
        }
        if (c == '\0')
            return false;
        text.push_back(c);
    }
    value = expandHome ? home + text : text;
    return !value.empty() && value[0] == '/';
}

// The documents folder that the text of user-dirs.dirs names.
std::string DocumentsFolderOfUserDirs(std::string_view text, const std::string& home) {
    constexpr std::string_view kEntry = "XDG_DOCUMENTS_DIR=";
    std::string folder = home;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.remove_suffix(1);
        if (line.substr(0, kEntry.size()) != kEntry)
            continue;
        // The last entry counts, as the shell's last assignment does.
        std::string value;
        folder = UserDirsValue(line.substr(kEntry.size()), home, value) ? value : home;
    }
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

} // namespace

std::string HomeFolder() {
    if (std::string home = AbsoluteVariable("HOME"); !home.empty())
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/tmp";
}

std::string UserConfigFolder() {
    std::string folder = AbsoluteVariable("XDG_CONFIG_HOME");
    return folder.empty() ? HomeFolder() + "/.config" : folder;
}

std::string UserDataFolder() {
    std::string folder = AbsoluteVariable("XDG_DATA_HOME");
    return folder.empty() ? HomeFolder() + "/.local/share" : folder;
}

std::string UserCacheFolder() {
    std::string folder = AbsoluteVariable("XDG_CACHE_HOME");
    return folder.empty() ? HomeFolder() + "/.cache" : folder;
}

std::string UserDocumentsFolder() {
    std::string text;
    FileStamp stamp;
    if (ReadRegularFile(UserConfigFolder() + "/user-dirs.dirs", kUserDirsMaxSize, text, stamp) != 0)
        text.clear();
    return DocumentsFolderOfUserDirs(text, HomeFolder());
}

} // namespace platform
