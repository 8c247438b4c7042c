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
// The user's documents folder, as `xdg-user-dir DOCUMENTS` names it, read from the file
// user-dirs.dirs in the user's config folder (no program is run for it): its XDG_DOCUMENTS_DIR
// entry, a leading $HOME expanded. $HOME when there is no such file or entry, or the entry names
// no absolute folder.
std::string UserDocumentsFolder();

} // namespace platform
