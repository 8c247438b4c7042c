/*
 * Keeps print jobs in temporary files and copies a job while replacing its opening bytes. A
 * JobFile holds its descriptor and its path separately: Create sets both, Close gives up the
 * descriptor and Remove the path, so a job can be closed, sent by name and deleted afterwards.
 * MakeUnlockedCopy joins the two halves by creating the file, filling it through AddUnlockPrefix
 * and closing it.
 */
#include "penlink/job_files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace penlink {

std::string TemporaryFolder() {
    for (const char* name : {"TMP", "TEMP", "TMPDIR"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0')
            return value;
    }
    return "/tmp";
}

bool WriteAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        // A write may take fewer bytes than offered, so the loop carries on from where it stopped;
        // an interrupted one is repeated with the same bytes.
        const ssize_t written = ::write(fd, p, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Closes the descriptor but leaves the file on disk, which SendFile relies on when it hands a
// copy's name to its caller. Remove or Discard deletes it.
JobFile::~JobFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool JobFile::Create(const std::string& folder) {
    Discard();
    std::string name = folder + "/~pnlkbXXXXXX";
    // mkostemp replaces the six X in place, so the string holds the real path afterwards.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    fd_ = fd;
    path_ = std::move(name);
    return true;
}

bool JobFile::Write(std::string_view bytes) {
    return fd_ >= 0 && WriteAll(fd_, bytes.data(), bytes.size());
}

bool JobFile::Close() {
    if (fd_ < 0)
        return true;
    const int result = ::close(fd_);
    // Forgotten even when close fails, so that a second call cannot close a number the process has
    // reused since.
    fd_ = -1;
    return result == 0;
}

void JobFile::Discard() {
    Close();
    Remove();
}

void JobFile::Remove() {
    if (!path_.empty())
        ::unlink(path_.c_str());
    path_.clear();
}

int AddUnlockPrefix(const std::string& source, int targetFd, std::uint16_t unlockValue) {
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return -2;
    std::vector<char> buffer(64 * 1024);
    bool first = true;
    int result = 0;
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            result = -2;
            break;
        }
        if (got == 0)
            break;
        std::size_t from = 0;
        if (first) {
            first = false;
            // A read may bring a single byte; the test needs the first two.
            std::size_t have = static_cast<std::size_t>(got);
            while (have < 2) {
                const ssize_t more = ::read(in, buffer.data() + have, buffer.size() - have);
                if (more <= 0)
                    break;
                have += static_cast<std::size_t>(more);
            }
            // With value 513, "IN;PU0,0;" becomes ";IN;MU513;;PU0,0;". A source that starts
            // otherwise is copied unchanged.
            if (have >= 2 && (buffer[0] == 'I' || buffer[0] == 'i') &&
                (buffer[1] == 'N' || buffer[1] == 'n')) {
                char prefix[24];
                const int length =
                    std::snprintf(prefix, sizeof prefix, ";IN;MU%u;", unsigned{unlockValue});
                if (!WriteAll(targetFd, prefix, static_cast<std::size_t>(length))) {
                    result = -2;
                    break;
                }
                from = 2;
            }
            // Counts with have, not got, because the loop above may have added bytes to the first
            // read.
            if (!WriteAll(targetFd, buffer.data() + from, have - from)) {
                result = -2;
                break;
            }
            continue;
        }
        if (!WriteAll(targetFd, buffer.data(), static_cast<std::size_t>(got))) {
            result = -2;
            break;
        }
    }
    ::close(in);
    return result;
}

int MakeUnlockedCopy(const std::string& source, const std::string& folder,
                     std::uint16_t unlockValue, JobFile& copy) {
    if (!copy.Create(folder))
        return -2;
    int result = AddUnlockPrefix(source, copy.Descriptor(), unlockValue);
    // A write error can surface as late as the close, so a failed close makes the copy unusable as
    // well.
    if (!copy.Close())
        result = -2;
    if (result != 0)
        copy.Remove();
    return result;
}

} // namespace penlink
