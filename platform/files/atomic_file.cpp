/*
 * Makes the folders above a file and loads a file's bytes into a string.
 */
#include "platform/files/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool MakeParentFolders(const std::string& filePath) {
    // Starting at 1 skips the root slash; "/a/b/c" makes "/a" and "/a/b", not the last name.
    for (size_t cut = filePath.find('/', 1); cut != std::string::npos;
         cut = filePath.find('/', cut + 1)) {
        std::string folder = filePath.substr(0, cut);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

bool ReadWholeFile(const std::string& filePath, std::string& content) {
    FILE* file = std::fopen(filePath.c_str(), "rb");
    if (!file)
        return false;
    // Cleared only after the open succeeds, so a missing file leaves the caller's string alone.
    content.clear();
    char buffer[8192];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        content.append(buffer, n);
    bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

} // namespace platform
