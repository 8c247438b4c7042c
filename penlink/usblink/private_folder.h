#pragma once

#include <string>

namespace usblink {

// A folder that only this user can reach: a real folder (not a link) owned by the effective user,
// of mode 0700.
bool IsPrivateFolder(const std::string& path);
// Makes the folder (mode 0700) when missing; true when it then is a private folder.
bool MakePrivateFolder(const std::string& path);
// $XDG_CACHE_HOME when absolute, else the .cache folder in the user's home; empty without a home.
std::string UserCacheFolder();

} // namespace usblink
