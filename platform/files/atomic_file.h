#pragma once

// Helpers around whole small files. Files are written through the durable save
// (safe_file_writer.h).

#include <string>

namespace platform {

// Creates the missing folders of a file's path (mode 0700 for new ones). False with errno set
// when one cannot be made.
bool MakeParentFolders(const std::string& filePath);

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& filePath, std::string& content);

} // namespace platform
