// Writes the desktop files an installation ships: the shared-mime-info package of the document
// kinds, the program's desktop entry (the program found by name, so it opens a file chosen in a
// file manager wherever the prefix is) and the icons of the program and of the kinds, as the
// program registers them for its user at each start.
// Usage: desktop_files <icons folder> <share folder>

#include "foundation/program/file_types.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: desktop_files <icons folder> <share folder>\n";
        return 2;
    }
    std::error_code error;
    std::filesystem::remove_all(argv[2], error);
    InstallDesktopFileTypesFrom("ptl", argv[1], argv[2]);
    for (const char* written : {"/applications/ptl.desktop", "/mime/packages/ptl-marqwell.xml",
                                "/icons/hicolor/scalable/apps/ptl.svg"})
        if (!std::filesystem::is_regular_file(std::string(argv[2]) + written)) {
            std::cerr << "desktop_files: " << argv[2] << written << " was not written\n";
            return 1;
        }
    return 0;
}
