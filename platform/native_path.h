#pragma once

// Paths at the file system. Narrow paths of the program are Windows-1252 text like every other
// narrow text, wide paths UTF-16; the file system takes UTF-8. A null path gives an empty one.

#include <string>

namespace platform {

std::string NativePathFromAnsi(const char* path);
std::string NativePathFromWide(const char16_t* path);

} // namespace platform
