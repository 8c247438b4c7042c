#pragma once

// The keys of a window's pop-up menu items that work while the menu is closed: in the window
// that has the keyboard (a multiple-document child among others), and with the state the items
// would show at that moment.

#include <initializer_list>

class QAction;
class QKeyEvent;
class QWidget;

// The edit items a window's pop-up menu has; null for a command the window lacks.
struct TDEditMenuItems {
    QAction* Cut = nullptr;
    QAction* Copy = nullptr;
    QAction* Paste = nullptr;
    QAction* SelectAll = nullptr;
};

// Makes the items' shortcuts work while the window or one of its children has the keyboard.
void ShareMenuKeys(QWidget* window, std::initializer_list<QAction*> items);
// The same keys in every editor window: Ctrl+X cut, Ctrl+C copy, Ctrl+V paste, Ctrl+A select
// all, shared as above.
void ShareEditKeys(QWidget* window, const TDEditMenuItems& items);
// Whether the key is the shortcut of one of the items: the window then refreshes their state
// before the toolkit runs one of them.
bool RunsMenuItem(const QKeyEvent& key, std::initializer_list<const QAction*> items);
bool RunsEditKey(const QKeyEvent& key, const TDEditMenuItems& items);
