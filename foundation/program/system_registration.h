#pragma once

// Whether the system's own desktop files register the program, and the removal of the copies a
// start wrote into the user's data folder before the system had them.

#include <string>

// True when a folder of $XDG_DATA_DIRS (else /usr/local/share and /usr/share; relative ones are
// ignored) holds both the program's MIME package and its desktop entry, and that entry's Exec
// line starts this program: the path it names, or the name found through $PATH, is the same file
// as programPath.
bool SystemRegistersProgram(const std::string& programPath);

// Removes below dataFolder the desktop entry whose Exec line starts this program, and with it
// the MIME package and the icons of the program and its kinds; an entry of another program
// (a build tree elsewhere) keeps them all. Answers whether the entry was removed.
bool RemoveOwnDesktopFileTypes(const std::string& programPath, const std::string& dataFolder);
