#pragma once

// An exclusive lock between processes, held on a lock file for the lifetime of the object.

#include <string>

namespace platform {

class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Creates the lock file when missing (mode 0600) and waits up to timeoutMs for the lock.
    // False with errno set (EWOULDBLOCK when another process kept it that long).
    bool Acquire(const std::string& lockFile, int timeoutMs);
    void Release();

private:
    int fd_ = -1;
};

} // namespace platform
