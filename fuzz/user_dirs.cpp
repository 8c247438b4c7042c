// The user's user-dirs.dirs, read for the documents folder in which the work folder of a new user
// is made: whatever the file holds, the answer is an absolute folder ($HOME when the file names
// none).

#include "fuzz_run_folder.h"

#include "platform/files/user_folders.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void Setup() {
    static const bool done = [] {
        const std::string root = FuzzRunFolder();
        std::filesystem::create_directories(root + "/config");
        setenv("HOME", (root + "/home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        return true;
    }();
    static_cast<void>(done);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Setup();
    std::ofstream(std::string(std::getenv("XDG_CONFIG_HOME")) + "/user-dirs.dirs", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const std::string folder = platform::UserDocumentsFolder();
    // An absolute path that names what it holds: no NUL byte that would cut it short.
    if (folder.empty() || folder[0] != '/' || folder.find('\0') != std::string::npos)
        std::abort();
    return 0;
}
