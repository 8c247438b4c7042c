#pragma once

// The input of a fuzz run as a file, for readers that take a path: one file of this process in a
// private temporary folder, rewritten for every input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

inline const std::string& FuzzInputFile(const uint8_t* data, size_t size) {
    static const std::string path = [] {
        const char* base = std::getenv("TMPDIR");
        static std::string folder = std::string(base && *base ? base : "/tmp") + "/ptl_fuzz_XXXXXX";
        if (!mkdtemp(folder.data()))
            std::abort();
        std::atexit([] {
            std::remove((folder + "/input").c_str());
            rmdir(folder.c_str());
        });
        return folder + "/input";
    }();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();
    return path;
}
