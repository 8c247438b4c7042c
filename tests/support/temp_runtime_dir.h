#pragma once

// Points $XDG_RUNTIME_DIR (the folder of the single-instance sockets) at a fresh private folder
// for the lifetime of the object, so that tests never meet a running program of the user.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

class TempRuntimeDir {
public:
    TempRuntimeDir() {
        if (const char* old = std::getenv("XDG_RUNTIME_DIR"))
            old_ = old, hadOld_ = true;
        char pattern[] = "/tmp/ptl-rt-XXXXXX";
        if (const char* made = mkdtemp(pattern)) // mode 0700
            path_ = made;
        setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
    }
    ~TempRuntimeDir() {
        if (hadOld_)
            setenv("XDG_RUNTIME_DIR", old_.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempRuntimeDir(const TempRuntimeDir&) = delete;
    TempRuntimeDir& operator=(const TempRuntimeDir&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::string old_;
    bool hadOld_ = false;
};
