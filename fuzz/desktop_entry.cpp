// Desktop entries of the program in the system's and the user's data folders: the Exec line read
// to tell whether the entry starts this program (found by path or through the search path),
// as the start does before it writes or takes back the user's copies.

#include "fuzz_run_folder.h"

#include "foundation/program/file_types.h"
#include "foundation/program/system_registration.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct Folders {
    std::string share;
    std::string program;
};

const Folders& Setup() {
    static const Folders folders = [] {
        Folders made;
        const std::string root = FuzzRunFolder();
        made.share = root + "/share";
        made.program = root + "/bin/ptl";
        std::filesystem::create_directories(made.share + "/applications");
        std::filesystem::create_directories(made.share + "/mime/packages");
        std::filesystem::create_directories(root + "/bin");
        std::ofstream(made.share + "/mime/packages/ptl-marqwell.xml") << "<mime-info/>\n";
        std::ofstream(made.program) << "#!/bin/sh\n";
        std::filesystem::permissions(made.program, std::filesystem::perms::owner_all);
        setenv("XDG_DATA_DIRS", made.share.c_str(), 1);
        setenv("PATH", (root + "/bin").c_str(), 1);
        return made;
    }();
    return folders;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Folders& folders = Setup();
    const std::string entry = folders.share + "/applications/ptl.desktop";
    std::ofstream(entry, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    SystemRegistersProgram(folders.program);
    RemoveOwnDesktopFileTypes(folders.program, folders.share);
    return 0;
}
