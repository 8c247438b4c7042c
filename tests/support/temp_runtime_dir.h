#pragma once

// Points $XDG_RUNTIME_DIR (the folder of the single-instance sockets) at a fresh private folder
// for the lifetime of the object, so that tests never meet a running program of the user.

#include "temp_folder.h"

#include <cstdlib>
#include <optional>
#include <string>

class TempRuntimeDir {
public:
    TempRuntimeDir() {
        if (const char* old = std::getenv("XDG_RUNTIME_DIR"))
            old_ = old;
        setenv("XDG_RUNTIME_DIR", folder_.path().c_str(), 1); // mkdtemp made it mode 0700
    }
    ~TempRuntimeDir() {
        if (old_)
            setenv("XDG_RUNTIME_DIR", old_->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }
    TempRuntimeDir(const TempRuntimeDir&) = delete;
    TempRuntimeDir& operator=(const TempRuntimeDir&) = delete;

    const std::string& Path() const { return folder_.path(); }

private:
    TempFolder folder_;
    std::optional<std::string> old_;
};
