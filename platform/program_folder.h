#pragma once

#include <string>

namespace platform {

// The folder of the running executable (from /proc/self/exe), without a trailing "/".
// Libraries, language files and data are looked up here, never in the working folder.
std::string ProgramFolder();

} // namespace platform
