#pragma once

// While it lives, the settings store and the desktop's data folder (where the main window
// registers the document kinds) are temporary folders of the test's own.

#include "platform/settings/registry.h"
#include "temp_folder.h"

#include <cstdlib>
#include <optional>
#include <string>

class IsolatedSettings {
public:
    IsolatedSettings() {
        platform::SetRegistryFolders(settings_.path(), settings_.path());
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            oldDataHome_ = old;
        setenv("XDG_DATA_HOME", desktop_.path().c_str(), 1);
    }
    ~IsolatedSettings() {
        platform::SetRegistryFolders("", "");
        if (oldDataHome_)
            setenv("XDG_DATA_HOME", oldDataHome_->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    IsolatedSettings(const IsolatedSettings&) = delete;
    IsolatedSettings& operator=(const IsolatedSettings&) = delete;

    const std::string& DesktopFolder() const { return desktop_.path(); }

private:
    TempFolder settings_;
    TempFolder desktop_;
    std::optional<std::string> oldDataHome_;
};
