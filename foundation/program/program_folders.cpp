#include "foundation/program/program_folders.h"

#include "foundation/program/preferences.h"
#include "platform/files/program_folder.h"
#include "platform/files/user_folders.h"

#include <filesystem>

namespace {

bool IsFolder(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool HoldsAnything(const std::string& folder) {
    std::error_code error;
    return IsFolder(folder) && !std::filesystem::is_empty(folder, error) && !error;
}

// The user's work folder: "WorkSpace" in the documents folder, where a file manager shows it.
// Documents kept in the data folder, where earlier versions put the work folder, stay in view.
std::string UserWorkFolder() {
    const std::string earlier = UserProgramFolder() + "/WorkSpace";
    if (HoldsAnything(earlier))
        return earlier;
    return WithoutTrailingSlashes(platform::UserDocumentsFolder()) + "/WorkSpace";
}

// The fallback of a root, and whether it is the user's to make.
std::string Fallback(TDProgramRoot root, bool& usersOwn) {
    usersOwn = true;
    switch (root) {
    case TDProgramRoot::WorkFolder:
        return UserWorkFolder();
    case TDProgramRoot::UserLibrary:
        return UserProgramFolder() + "/UsrLib";
    case TDProgramRoot::SystemLibrary:
        break;
    }
    // Only a program that knows its own place (an absolute folder) has a library of its own.
    const std::string shipped = WithoutTrailingSlashes(platform::ProgramDataFolder()) + "/SysLib";
    if (shipped[0] == '/' && IsFolder(shipped)) {
        usersOwn = false;
        return shipped;
    }
    return UserProgramFolder();
}

} // namespace

std::string UserProgramFolder() {
    return WithoutTrailingSlashes(platform::UserDataFolder()) + "/ptl";
}

std::string ProgramRoot(TDProgramRoot root, const std::string& stored) {
    if (IsFolder(stored))
        return stored;
    bool usersOwn = false;
    return Fallback(root, usersOwn);
}

std::string MakeProgramRoot(TDProgramRoot root, const std::string& stored) {
    if (IsFolder(stored))
        return stored;
    bool usersOwn = false;
    const std::string folder = Fallback(root, usersOwn);
    if (usersOwn) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
    }
    return folder;
}

std::string CurrentWorkFolder() {
    return ProgramRoot(TDProgramRoot::WorkFolder, ReadPrefWorkDir());
}
