#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace penlink {

// The folder of temporary job files: TMP, TEMP, TMPDIR (the first one set), else /tmp.
std::string TemporaryFolder();

// A job file made fresh for one job: a unique name with the prefix "~pnlkb" (mkstemp, mode 0600),
// open for writing.
class JobFile {
public:
    JobFile() = default;
    ~JobFile();
    JobFile(const JobFile&) = delete;
    JobFile& operator=(const JobFile&) = delete;

    // Makes a new file in the folder; false when it cannot be made.
    bool Create(const std::string& folder);
    bool IsOpen() const { return fd_ >= 0; }
    bool Write(std::string_view bytes);
    // Closes the file; false when the data could not be written out.
    bool Close();
    // Closes and deletes the file.
    void Discard();
    // Deletes the closed file and forgets its name.
    void Remove();
    const std::string& Path() const { return path_; }
    int Descriptor() const { return fd_; }
    bool Exists() const { return !path_.empty(); }

private:
    int fd_ = -1;
    std::string path_;
};

// Writes the whole buffer to a descriptor; false on any failure.
bool WriteAll(int fd, const void* data, std::size_t size);

// Copies source to target (already open for writing); when the source begins with "IN" (either
// case) those two bytes are replaced by the unlock prefix ";IN;MU<value>;". 0, or −2 when the
// source cannot be read or the target written.
int AddUnlockPrefix(const std::string& source, int targetFd, std::uint16_t unlockValue);

// Makes `copy` a fresh job file holding the source with the unlock prefix, closed. 0 or −2 (then
// no copy is left on disk).
int MakeUnlockedCopy(const std::string& source, const std::string& folder,
                     std::uint16_t unlockValue, JobFile& copy);

} // namespace penlink
