#pragma once

// Reading a whole file that comes from outside the program's control (a settings file that
// another process or user may have replaced): only a regular file is read, never blocking on a
// pipe or device, and never more than a bound.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// What identifies one version of a file: a replaced or rewritten file has another stamp.
struct FileStamp {
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t modified = 0; // nanoseconds
    int64_t changed = 0;  // nanoseconds
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file a path names now (a missing file has exists false).
FileStamp StampOfFile(const std::string& path);

// Reads the whole file into content: 0 on success, else the errno code: ENOENT when it is
// missing, EACCES when it may not be read, EINVAL for anything but a regular file (a pipe, a
// device), EISDIR for a folder, EFBIG when it holds more than maxSize bytes. stamp is the
// stamp of the file that was read.
int ReadRegularFile(const std::string& path, size_t maxSize, std::string& content,
                    FileStamp& stamp);

} // namespace platform
