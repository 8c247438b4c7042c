/*
 * Creates a uniquely named file, takes bytes through the shared write loop and keeps the path
 * after the descriptor is closed. Destruction only closes, so the file stays on disk until Remove
 * or the next Create deletes it.
 */
#include "penwork/ports/temp_file.h"

#include "penwork/ports/plotter_ports.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace penwork {

std::string TemporaryFolder() {
    for (const char* name : {"TEMP", "TMPDIR"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return value;
    }
    return "/tmp";
}

bool TempFile::Create() {
    Remove();
    std::string pattern = TemporaryFolder() + "/~kqjXXXXXX.tmp";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    // The 4 is the length of ".tmp", which must follow the six X characters; mkstemps writes the
    // chosen name into the buffer.
    int fd = ::mkstemps(name.data(), 4);
    if (fd < 0)
        return false;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    fd_ = fd;
    path_ = name.data();
    return true;
}

bool TempFile::Write(std::string_view bytes) {
    return fd_ >= 0 && WriteAllWithin(fd_, bytes.data(), bytes.size(), 10000);
}

bool TempFile::Close() {
    if (fd_ < 0)
        return true;
    int result = ::close(fd_);
    fd_ = -1;
    return result == 0;
}

void TempFile::Remove() {
    Close();
    if (!path_.empty())
        ::unlink(path_.c_str());
    path_.clear();
}

} // namespace penwork
