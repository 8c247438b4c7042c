#pragma once

// Walks the files of a folder, optionally with its sub-folders, for the file search. Model-level:
// no widgets, so the walk is tested on its own.
//
// Entries come in the byte order of their names, a folder's entries before those of the
// sub-folders that follow it (depth first, as a recursive search lists them). Only regular files
// are reported (a link to a regular file counts as one); a symbolic link is never entered, so a
// link that loops back cannot make the walk run for ever. Sub-folders are entered without
// recursion on the stack. A folder that cannot be read (missing, no access) contributes nothing.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

// Called with each file's path relative to the root, the sub-folder names and the file name
// joined by '/' (the file system's bytes); false stops the walk at once, at every level.
using FileWalkVisitor = std::function<bool(const std::string& relativePath)>;

// The number of files handed to the visitor.
int64_t WalkFolderFiles(const std::filesystem::path& root, bool subFolders,
                        const FileWalkVisitor& visit);
