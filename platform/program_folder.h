#pragma once

#include <string>

namespace platform {

// The path of the running executable (from /proc/self/exe) as the file system's bytes; empty
// when it cannot be read.
std::string ProgramPath();

// The folder of the running executable (from /proc/self/exe), without a trailing "/".
// Libraries, language files and data are looked up here, never in the working folder.
std::string ProgramFolder();

} // namespace platform
