#pragma once

// Finding a file by a name that may hold wildcards, as the program's command line names files.

#include <optional>
#include <string>

namespace platform {

// The name (without folder) of the first file that a path matches; its last part may hold the
// wildcards "*" and "?". Folders are not matched. Without a match the thread's last error is
// set (ENOENT, or the error of reading the folder) and there is no value. UTF-8 paths.
std::optional<std::string> FindFirstFileName(const std::string& path);

} // namespace platform
