#include "platform/files/user_folders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace platform {

namespace {

std::string AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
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

} // namespace platform
