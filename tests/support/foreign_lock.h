#pragma once

// A process of another user that creates a file at a path, open to everybody, and holds an
// exclusive lock (flock) on it (see foreign_process.h). Its file stays after it ends. Needs root.

#include "foreign_process.h"

#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>

class ForeignLock {
public:
    explicit ForeignLock(const std::string& path)
        : process_(path, [&path] {
              umask(0);
              const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, 0666);
              return fd >= 0 && flock(fd, LOCK_EX) == 0;
          }) {}

    // Whether the other user's process holds the lock on the file.
    bool Holding() const { return process_.Ready(); }

private:
    ForeignProcess process_;
};
