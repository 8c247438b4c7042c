#pragma once

// Finding a file by a name that may hold wildcards, as the program's command line names files.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The name (without folder) of the first file that a path names: the file of exactly that name
// when there is one, else the first in byte order whose name matches the path's last part as a
// pattern with "*" and "?". Folders are not matched. Without a match the thread's last error is
// set (ENOENT, or the error of reading the folder) and there is no value. Paths are the file
// system's bytes.
std::optional<std::string> FindFirstFileName(const std::string& path);

} // namespace platform
