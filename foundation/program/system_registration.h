#pragma once

// Whether the system's own desktop files register the program (then a start writes no copies of
// them into the user's data folder).

#include <string>

// True when a folder of $XDG_DATA_DIRS (else /usr/local/share and /usr/share; relative ones are
// ignored) holds both the program's MIME package and its desktop entry, and that entry's Exec
// line starts this program: the path it names, or the name found through $PATH, is the same file
// as programPath.
bool SystemRegistersProgram(const std::string& programPath);
