#pragma once

// Paths and names of the explorer's file operations: joining, the path of a root, what stands
// at a path, free names for new folders and pasted copies, and moving without replacing. Paths are
// the file system's bytes; names compare exactly.

#include <functional>
#include <string>

// The folder, a separator and the name.
std::string JoinExplorerPath(const std::string& folder, const std::string& name);
// A root's text trimmed of blanks and of trailing separators (the file system's root stays).
std::string ExplorerRootPath(const std::string& text);

// Anything stands at the path itself (a dangling symbolic link counts).
bool ExplorerEntryExists(const std::string& path);
// A folder, or a symbolic link to one, stands at the path.
bool ExplorerFolderExists(const std::string& path);
// The path itself is a folder (a symbolic link is no folder here).
bool IsExplorerFolderNoFollow(const std::string& path);

// The first name that taken() refuses among base, then base followed by "(1)" to "(99)";
// empty when all are taken.
std::string FreeNumberedName(const std::string& base,
                             const std::function<bool(const std::string&)>& taken);
// The first free name for a pasted copy: name, then prefix "(1) " name to prefix "(99) " name;
// empty when all are taken.
std::string FreeCopyName(const std::string& prefix, const std::string& name,
                         const std::function<bool(const std::string&)>& taken);

// Moves a file or folder to a new path that must not exist yet: an existing file or folder is
// never replaced. False with the thread's last error set.
bool MoveExplorerEntry(const std::string& from, const std::string& to);
// Copies a regular file to a new path that must not exist yet; on failure no partial copy
// stays behind. False with the thread's last error set.
bool CopyExplorerFile(const std::string& from, const std::string& to);
