#pragma once

// The folder choice of the options and the main window, through the program's file-dialog
// service: the chosen folder's path (narrow file-system text) into the caller's buffer.

class QWidget;

constexpr int kFolderPathBuffer = 260;

// buffer holds kFolderPathBuffer bytes. True when a folder was chosen and its path, with its
// terminating zero, fits the buffer; otherwise the buffer is left as it was.
bool BrowseForFolderDialog(QWidget* owner, char* buffer);
