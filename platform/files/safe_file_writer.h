#pragma once

// The one durable save of the program, for documents, the settings store and the desktop files:
// the data go into a temporary file beside the target, every write and the close are checked,
// the file is flushed to disk, takes the target's mode (and owner and group where the system
// allows), is renamed over the target, and the folder is flushed so that the rename survives a
// crash. On any failure the temporary file is removed, the target stays as it was, and the
// thread's last error holds the system error.
//
// The temporary file is created with mode 0600, so nobody else can read the new content before
// the target's own mode is applied through the open descriptor. Its name, "<target>.~<token>.tmp",
// holds a random token, so that no file planted in a shared folder can stand in a save's way.

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform {

// The mode a file gets when it does not exist yet: what creating it would give (0666 less the
// process's umask).
constexpr unsigned kModeAsCreated = ~0u;

// Which mode the saved file gets when the target exists already.
enum class ExistingFileMode {
    Kept,     // the target's own mode
    Replaced, // newFileMode, so that a private file becomes private whatever it had before
};

class SafeFileWriter {
public:
    // The target path (UTF-8, as the file system takes it). A symbolic link is followed, so that
    // the file it names is replaced and the link stays; a link that names no file (dangling, or
    // a loop) is refused, and so is another user's link in a folder that everybody may write and
    // that keeps others' entries (sticky, as /tmp), which the system would not follow (EACCES).
    // newFileMode is the mode of a target that does not exist yet, and with
    // ExistingFileMode::Replaced also of one that does.
    explicit SafeFileWriter(std::string path, unsigned newFileMode = kModeAsCreated,
                            ExistingFileMode existingMode = ExistingFileMode::Kept);
    // Discards the temporary file unless Commit succeeded.
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // Opens the target's folder and creates the temporary file; the target's permissions carry
    // over when it exists. A target the user may not write is refused (EACCES), as opening it
    // for writing would be, and so is a folder that cannot be opened to flush it.
    // Temporary files that killed saves left in the target's folder are removed first.
    bool Open();
    // Writes all bytes (short writes are continued); false on any failure. After a failure every
    // later call answers false and the first error stays the thread's last error.
    bool Write(const void* data, size_t size);
    // Flushes and closes the temporary file, renames it over the target and flushes the folder,
    // which Open has opened already: a folder that cannot be opened for the flush fails the save
    // before anything is written. Once the target is replaced, the commit succeeds.
    bool Commit();
    // Removes the temporary file.
    void Discard();

private:
    // Discards the temporary file and makes errno (EIO when none) the writer's lasting error.
    bool Fail();
    // Gives the temporary file the target's owner, group and mode (or newFileMode_ as the
    // existing-mode rule says).
    bool ApplyTargetAttributes();

    std::string target_;
    int targetError_ = 0; // the reason the target cannot be written, found while resolving it
    unsigned newFileMode_;
    ExistingFileMode existingMode_;
    std::string temporary_;
    int fd_ = -1;
    int folderFd_ = -1; // the target's folder, to flush the rename
    bool failed_ = false;
};

// Whether a file name is that of a save's temporary file (a file the user never sees).
bool IsSaveTemporaryName(std::string_view name);

// Removes the temporary files that killed saves of this user left in the folder: those that no
// running save holds.
void RemoveStaleSaveTemporaries(const std::string& folder);

// Creates a new private file (mode 0600) of a save's temporary kind beside the target path,
// "<target>.~<token>.tmp", after removing the stale ones of its folder: the answer is its open
// descriptor, which holds the file's lock until it is closed, and *path its name; -1 with errno
// set when none can be made. Once the descriptor is closed (its process ended), the file is
// stale: RemoveStaleSaveTemporaries takes it.
int CreateSaveTemporary(const std::string& target, std::string* path);

// Writes a whole file through a SafeFileWriter.
bool SaveFileSafely(const std::string& path, const void* data, size_t size,
                    unsigned newFileMode = kModeAsCreated,
                    ExistingFileMode existingMode = ExistingFileMode::Kept);

// The write call used by every SafeFileWriter (::write unless replaced). Tests replace it to
// simulate a full disk; null restores ::write.
using FileWriteFunction = ssize_t (*)(int fd, const void* data, size_t size);
void SetFileWriteFunction(FileWriteFunction function);

} // namespace platform
