#pragma once

// The one way the program and its plug-ins load a shared library or start a helper program of
// their own by path: only what no other user than root may change runs in the process. The file
// and every folder from the root down to it are checked on descriptors opened one below the
// other, so the path that is then loaded or run names what was checked for as long as it is
// loaded: nobody else may rename, replace or change any part of it.

#include <cstdint>
#include <string>

namespace platform {

enum class CodeFileCheck : uint8_t {
    kOk = 0,
    // Another user than root may change the file, its folder or a folder above it, or the file or
    // its folder is reached through a link.
    kUnsafe = 1,
    // No regular file there, or the path is not absolute.
    kMissing = 2,
};

// Checks the file at the absolute path: it is a regular file, not a link, that only root or
// this user owns and may write; its folder is no link and only root or this user owns and may
// write it; each folder above (links in them resolved first) is owned by root or this user and
// written by no one else, unless sticky (as /tmp), where others may not move what is ours. On
// kOk, checkedPath holds the path without links that was checked, the one to load or run.
CodeFileCheck CheckCodeFile(const char* path, std::string& checkedPath);

// Loads the shared library at the absolute path with the dlopen flags when CheckCodeFile allows
// it; nullptr otherwise, with the check's answer in result when asked (kMissing also for a file
// the loader refuses).
void* LoadCheckedLibrary(const char* path, int flags, CodeFileCheck* result = nullptr);

} // namespace platform
