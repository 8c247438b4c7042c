#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace penlink {

// The folder of temporary job files: TMP, TEMP, TMPDIR (the first one set), else /tmp.
std::string temporaryFolder();

// A job file made fresh for one job: a unique name with the prefix "~pnlkb" (mkstemp, mode 0600),
// open for writing.
class JobFile {
public:
    JobFile() = default;
    ~JobFile();
    JobFile(const JobFile&) = delete;
    JobFile& operator=(const JobFile&) = delete;

    // Makes a new file in the folder; false when it cannot be made.
    bool create(const std::string& folder);
    bool isOpen() const { return fd_ >= 0; }
    bool write(std::string_view bytes);
    // Closes the file; false when the data could not be written out.
    bool close();
    // Closes and deletes the file.
    void discard();
    // Deletes the closed file and forgets its name.
    void remove();
    const std::string& path() const { return path_; }
    int descriptor() const { return fd_; }
    bool exists() const { return !path_.empty(); }

private:
    int fd_ = -1;
    std::string path_;
};

// Writes the whole buffer to a descriptor; false on any failure.
bool writeAll(int fd, const void* data, std::size_t size);

// Copies source to target (already open for writing); when the source begins with "IN" (either
// case) those two bytes are replaced by the unlock prefix ";IN;MU<value>;". 0, or −2 when the source
// cannot be read or the target written.
int addUnlockPrefix(const std::string& source, int targetFd, std::uint16_t unlockValue);

// Makes `copy` a fresh job file holding the source with the unlock prefix, closed. 0 or −2 (then
// no copy is left on disk).
int makeUnlockedCopy(const std::string& source, const std::string& folder, std::uint16_t unlockValue, JobFile& copy);

} // namespace penlink
