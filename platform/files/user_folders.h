#pragma once

// The user's folders by the XDG base-directory rules. A variable that is unset, empty or not an
// absolute path is ignored.

#include <string>

namespace platform {

// $HOME, else the home folder of the user's account.
std::string HomeFolder();
// $XDG_CONFIG_HOME, else ~/.config.
std::string UserConfigFolder();
// $XDG_DATA_HOME, else ~/.local/share.
std::string UserDataFolder();
// $XDG_CACHE_HOME, else ~/.cache.
std::string UserCacheFolder();

} // namespace platform
