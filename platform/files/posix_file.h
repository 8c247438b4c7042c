#pragma once

// Whole files through POSIX descriptors, for the file images of the helper library. Every
// function sets the thread's last error (errno values) on failure and leaves it alone on success.

#include <cstddef>
#include <cstdint>

namespace platform {

using FileHandle = int;
constexpr FileHandle kInvalidFileHandle = -1;

// Nanoseconds since 1970-01-01 UTC.
using FileTime = int64_t;

// The attribute bits the program looks at, with the values files carry them in.
constexpr uint32_t kFileAttributeReadOnly = 0x01;
constexpr uint32_t kFileAttributeHidden = 0x02;
constexpr uint32_t kFileAttributeDirectory = 0x10;
constexpr uint32_t kFileAttributeNormal = 0x80;

struct FileStatus {
    uint64_t size = 0;
    uint32_t attributes = 0;
    FileTime creationTime = 0; // the birth time where the file system keeps one, else lastWrite
    FileTime lastWriteTime = 0;
    FileTime lastAccessTime = 0;
};

// Opens an existing file (UTF-8 path) for reading. A directory is refused (EISDIR); a FIFO or
// device never blocks the open.
FileHandle OpenFileForReading(const char* path);
// Opens for reading and writing: createAlways creates or truncates, otherwise the file must
// exist and keeps its content.
FileHandle OpenFileForWriting(const char* path, bool createAlways);

bool QueryFileStatus(FileHandle file, const char* path, FileStatus& status);

// Reads up to count bytes, retrying short reads; answers false on a read error. `done` is the
// number of bytes read (fewer than count only at the end of the file).
bool ReadFromFile(FileHandle file, void* buffer, size_t count, size_t& done);
// Writes all count bytes at offset 0.
bool WriteFileStart(FileHandle file, const void* buffer, size_t count);
bool CloseFile(FileHandle file);

} // namespace platform
