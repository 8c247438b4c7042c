#pragma once

// The folders the program works in: the three explorer roots with their fallbacks. A stored
// folder that exists is kept. Otherwise the work folder and the user library are the user's own:
// the work folder, which holds the user's documents, "WorkSpace" in the user's documents folder
// (xdg-user-dir DOCUMENTS, else $HOME), or "WorkSpace" below $XDG_DATA_HOME/ptl while that holds
// anything (where earlier versions kept it); the user library "UsrLib" below $XDG_DATA_HOME/ptl
// (else ~/.local/share/ptl). The system library is the one the program ships ("SysLib" in its
// data folder), or the user's ptl folder when none is installed. No fallback is ever the root of
// the file system or a folder of the installation to write to.

#include <string>

enum class TDProgramRoot { WorkFolder, SystemLibrary, UserLibrary };

// The user's own folder of the program ($XDG_DATA_HOME/ptl).
std::string UserProgramFolder();

// The root from the stored preference given; the fallback is not made.
std::string ProgramRoot(TDProgramRoot root, const std::string& stored);
// The same, with a fallback of the user's made when missing (the main window's start).
std::string MakeProgramRoot(TDProgramRoot root, const std::string& stored);

// The work folder from the "Path" preferences.
std::string CurrentWorkFolder();
