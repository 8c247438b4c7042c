#pragma once

// Temporary files of the library: made fresh in the folder named by TEMP (else TMPDIR, else
// /tmp) as "~kqj<unique>.tmp" with mkstemps (O_EXCL, mode 0600), never opened by a guessed name.

#include <string>
#include <string_view>

namespace penwork {

std::string TemporaryFolder();

class TempFile {
public:
    TempFile() = default;
    ~TempFile() { Close(); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool Create();
    bool IsOpen() const { return fd_ >= 0; }
    bool Write(std::string_view bytes);
    int Descriptor() const { return fd_; }
    // Closes the descriptor; false when the data could not be written out.
    bool Close();
    // Closes and deletes the file.
    void Remove();
    const std::string& Path() const { return path_; }
    bool Exists() const { return !path_.empty(); }

private:
    int fd_ = -1;
    std::string path_;
};

} // namespace penwork
