#pragma once

// What the explorer asks of the main window that docks it: the document commands it hands files
// to, the kind of the active child window, the status text, making the explorer shown and what
// the documents it reads take their default text attributes from, and the help its dialogs'
// Help and F1 open. Any closure may stay empty;
// the explorer then does nothing for it (and reads with the reader's own defaults).

#include "dialogs/conventions/help_service.h"

#include <QString>

#include <functional>
#include <string>

class TDDataMainInterface;

enum class TDExplorerWindowKind {
    None,    // no child window is open
    Marking, // a marking window is active
    Strip,   // a strip window is active
    Other,   // another kind of child window is active
};

// How a stencil file is inserted: from a command, or dropped at the place under the mouse.
constexpr int kInsertStencilFromCommand = 0;
constexpr int kInsertStencilDropped = 1;

struct TDExplorerHost {
    // File-system paths (the file system's bytes, UTF-8).
    std::function<void(const std::string& path)> openDocument;
    std::function<void(const std::string& path)> newFromTemplate;
    std::function<void(const std::string& path, int how)> insertStencilFile;
    std::function<TDExplorerWindowKind()> activeWindowKind;
    // The first panel of the status bar.
    std::function<void(const QString& text)> showStatusText;
    // Shows the explorer's dock (the project menu's commands first show the project page).
    std::function<void()> showExplorer;
    // The user gave a root another folder: the three roots now.
    std::function<void(const std::string& project, const std::string& systemLibrary,
                       const std::string& userLibrary)>
        rootsChanged;
    std::function<TDDataMainInterface*()> readingDefaults;
    TDHelp help;
};
