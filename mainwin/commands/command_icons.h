#pragma once

// The pictures of the main window's commands: every tool bar button has one, and so has each
// menu item that does what a button does. A picture is the icon theme's of a standard name
// where one fits, else the program's own (data/icons/commands).

#include <QIcon>

// The picture of the command (a name of the command table); a null icon for a command without.
QIcon CommandIcon(const char* command);
// The program's own picture, the main window's icon.
QIcon ProgramIcon();
