#pragma once

// A private temporary folder of the fuzz run's process, made on first use and removed with
// everything in it when the process ends: settings, ports, fonts and job files of the readers
// under test go there, never into the user's own folders.

#include <cstdlib>
#include <filesystem>
#include <string>

inline const std::string& FuzzRunFolder() {
    static const std::string folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string made = std::string(base && *base ? base : "/tmp") + "/ptl_fuzz_run_XXXXXX";
        if (!mkdtemp(made.data()))
            std::abort();
        return made;
    }();
    static const bool removal = [] {
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return true;
    }();
    static_cast<void>(removal);
    return folder;
}
