#pragma once

// The main window's commands: one table from which the menus and the tool bars are made. Each
// row is one menu, menu item or tool-bar button, named as the window's controls are; the window
// makes a QAction a row (a menu's action for a menu) carrying the row's name as its object name
// and the properties "name" and "tag", and puts the actions of a radio group into one
// exclusive action group.

#include <cstdint>
#include <span>

enum : uint8_t {
    kCommandMenu = 0x01,       // a menu or sub-menu, not an item
    kCommandCheckable = 0x02,  // a check mark or a button that stays pressed
    kCommandSeparator = 0x04,  // a separator before it
    kCommandHidden = 0x08,     // never shown
    kCommandDevelopment = 0x10 // shown in development mode only
};

// The menu-item tags the command states go by: the mode items and the drawing-tool items.
constexpr int kTagModeItem = 4;
constexpr int kTagToolItem = 1;

struct MainCommand {
    const char* name;   // the control's name: "mnuFileSave", "cmdSave"
    const char* parent; // the menu it sits in, "tlbMain" or "tlbDraw"; "" for the menu bar
    const char* key;    // the caption key of a menu or item, the hint key of a button; or null
    int tag;
    const char* group; // the exclusive group of the row, or null
    uint8_t flags;
};

// Every command, menus before their items, in the order they are shown.
std::span<const MainCommand> MainCommands();
// The row of a name, or null.
const MainCommand* FindMainCommand(const char* name);
