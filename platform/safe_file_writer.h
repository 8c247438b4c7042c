#pragma once

// Saving that never destroys the previous file: the data go into a temporary file beside the
// target, every write and the close are checked, and only then is the temporary file renamed
// over the target. On any failure the temporary file is removed, the target stays as it was, and
// the thread's last error holds the system error.

#include <cstddef>
#include <string>
#include <sys/types.h>

namespace platform {

class SafeFileWriter {
public:
    // The target path (UTF-8, as the file system takes it). A symbolic link is followed, so that
    // the file it names is replaced and the link stays.
    explicit SafeFileWriter(std::string path);
    // Discards the temporary file unless Commit succeeded.
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // Creates the temporary file; the target's permissions carry over when it exists. A target
    // the user may not write is refused (EACCES), as opening it for writing would be.
    bool Open();
    // Writes all bytes (short writes are continued); false on any failure. After a failure every
    // later call answers false and the first error stays the thread's last error.
    bool Write(const void* data, size_t size);
    // Closes the temporary file and renames it over the target.
    bool Commit();
    // Removes the temporary file.
    void Discard();

private:
    // Discards the temporary file and makes errno (EIO when none) the writer's lasting error.
    bool Fail();

    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    bool failed_ = false;
};

// Writes a whole file through a SafeFileWriter.
bool SaveFileSafely(const std::string& path, const void* data, size_t size);

// The write call used by every SafeFileWriter (::write unless replaced). Tests replace it to
// simulate a full disk; null restores ::write.
using FileWriteFunction = ssize_t (*)(int fd, const void* data, size_t size);
void SetFileWriteFunction(FileWriteFunction function);

} // namespace platform
