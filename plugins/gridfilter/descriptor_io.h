#pragma once

// Whole reads and writes on a descriptor, resumed after signals and short transfers, and
// anonymous memory files: bytes of this process named by a descriptor, never a file of the file
// system that another process could predict or replace.

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

namespace gridfilter {

// false when the descriptor fails or ends first.
bool WriteAll(int fd, const void* data, size_t size);
bool ReadAllAt(int fd, void* data, size_t size, off_t at);

// A memory file holding a copy of the bytes, its offset at the start; fd() is -1 when it cannot
// be made. The descriptor is closed with the object and not passed to programs started.
class MemoryFile {
public:
    MemoryFile(const uint8_t* data, size_t size);
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    int fd() const { return fd_; }
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_;
};

} // namespace gridfilter
