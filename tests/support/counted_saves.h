#pragma once

// Counts the durable saves of a test: installed as the writers' write call, it counts every
// call (a small file is written in one) and writes as ::write does.

#include "platform/files/safe_file_writer.h"

#include <unistd.h>

class CountedSaves {
public:
    CountedSaves() {
        Count() = 0;
        platform::SetFileWriteFunction(Write);
    }
    ~CountedSaves() { platform::SetFileWriteFunction(nullptr); }
    CountedSaves(const CountedSaves&) = delete;
    CountedSaves& operator=(const CountedSaves&) = delete;

    int count() const { return Count(); }
    void Reset() { Count() = 0; }

private:
    static int& Count() {
        static int count = 0;
        return count;
    }
    static ssize_t Write(int fd, const void* data, size_t size) {
        ++Count();
        return ::write(fd, data, size);
    }
};
