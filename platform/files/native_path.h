#pragma once

// Paths at the file system. A narrow path is the file system's own bytes (UTF-8), never read
// through the document code page, so that every file the file system holds can be named; wide
// paths are UTF-16. A path stored in a document as ANSI text is converted where it is read.
// A null path gives an empty one.

#include <string>

namespace platform {

std::string NativePathFromAnsi(const char* path);
std::string NativePathFromWide(const char16_t* path);

} // namespace platform
