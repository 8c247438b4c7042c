#pragma once

// While it lives, the settings store, the desktop's data folder (where the main window registers
// the document kinds) and the user's documents folder (named by user-dirs.dirs in a config folder
// of the test's own, where the work folder falls back to) are temporary folders of the test's own.

#include "platform/settings/registry.h"
#include "scoped_environment.h"
#include "temp_folder.h"

#include <fstream>
#include <string>

class IsolatedSettings {
public:
    IsolatedSettings() {
        platform::SetRegistryFolders(settings_.path(), settings_.path());
        environment_.Set("XDG_DATA_HOME", desktop_.path());
        environment_.Set("XDG_CONFIG_HOME", config_.path());
        std::ofstream(config_.path() + "/user-dirs.dirs")
            << "XDG_DOCUMENTS_DIR=\"" << documents_.path() << "\"\n";
    }
    ~IsolatedSettings() { platform::SetRegistryFolders("", ""); }
    IsolatedSettings(const IsolatedSettings&) = delete;
    IsolatedSettings& operator=(const IsolatedSettings&) = delete;

    const std::string& DesktopFolder() const { return desktop_.path(); }
    const std::string& DocumentsFolder() const { return documents_.path(); }

private:
    TempFolder settings_;
    TempFolder desktop_;
    TempFolder config_;
    TempFolder documents_;
    ScopedEnvironment environment_;
};
