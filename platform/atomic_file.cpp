/*
 * Saves small files by filling a temporary sibling and renaming it over the target, and reads
 * whole files back. Parent folders are made first because mkstemp needs an existing directory.
 * Each later step runs only when those before it succeeded.
 */
#include "platform/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool WriteAll(int fd, std::string_view text) {
    size_t done = 0;
    while (done < text.size()) {
        // write may accept fewer bytes than asked, so the loop continues from what was taken.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

} // namespace

bool MakeParentFolders(const std::string& filePath) {
    for (size_t cut = filePath.find('/', 1); cut != std::string::npos;
         cut = filePath.find('/', cut + 1)) {
        std::string folder = filePath.substr(0, cut);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

bool WriteFileAtomically(const std::string& filePath, std::string_view content,
                         unsigned extraMode) {
    if (!MakeParentFolders(filePath))
        return false;
    std::string temp = filePath + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    // fsync comes before the rename so that the target's name does not lead to data still
    // unwritten.
    bool ok = (extraMode == 0 || ::fchmod(fd, 0600 | extraMode) == 0) && WriteAll(fd, content) &&
              ::fsync(fd) == 0;
    // close and unlink can overwrite errno, so the first failure's value is kept for the caller.
    int saved = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && ::rename(temp.c_str(), filePath.c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        errno = saved;
    }
    return ok;
}

bool ReadWholeFile(const std::string& filePath, std::string& content) {
    FILE* file = std::fopen(filePath.c_str(), "rb");
    if (!file)
        return false;
    content.clear();
    char buffer[8192];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        content.append(buffer, n);
    // fread gives 0 at the end and on an error alike; ferror tells them apart.
    bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

} // namespace platform
