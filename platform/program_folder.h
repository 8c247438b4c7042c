#pragma once

#include <string>

namespace platform {

// The path of the running executable (from /proc/self/exe) as the file system's bytes; empty
// when it cannot be read.
std::string ProgramPath();

// The folder of the running executable (from /proc/self/exe), without a trailing "/".
// Libraries, language files and data are looked up from here, never in the working folder.
std::string ProgramFolder();

// Where an installed program keeps what it ships: a program in "<prefix>/bin" beside a
// "<prefix>/share/ptl" folder is installed, and finds its languages, data tables, start pages
// and system library in "<prefix>/share/ptl" and its plug-ins and driver libraries in
// "<prefix>/lib/ptl". Any other program (a build tree) finds both beside itself.
std::string ProgramDataFolderOf(const std::string& programFolder);
std::string ProgramLibraryFolderOf(const std::string& programFolder);

// The two folders of the running program.
std::string ProgramDataFolder();
std::string ProgramLibraryFolder();

} // namespace platform
