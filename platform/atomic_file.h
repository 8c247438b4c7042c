#pragma once

// Whole small files written so that a reader sees either the old or the new content: the text
// goes to a temporary file beside the target, is flushed to disk, and only then renamed over
// the target.

#include <string>
#include <string_view>

namespace platform {

// Creates the missing folders of a file's path (mode 0700 for new ones). False with errno set
// when one cannot be made.
bool MakeParentFolders(const std::string& filePath);

// Writes content to filePath atomically (new files get mode 0600 | the extra bits given).
// False with errno set when any step fails; the target then stays as it was.
bool WriteFileAtomically(const std::string& filePath, std::string_view content,
                         unsigned extraMode = 0);

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& filePath, std::string& content);

} // namespace platform
