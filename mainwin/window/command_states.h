#pragma once

// The command states of the main window as one declared table: for each command of the command
// table (main_commands.h) the group whose recomputation sets it, whether the rule sets its
// enabled or its checked state, and the rule, a test of what the active window shows
// (TDUiFacts). The main window binds the table to its actions when it is built; a name the
// command table does not hold stops the binding, so a misspelt row fails every test that builds
// the window instead of being skipped.
//
// What a group shows besides these states (status panels, the pressed tool and mode buttons,
// the tool windows and tool bars) is the window's own (frm_main_ui_state.cpp); it is applied
// after the group's rows, from the states they set.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class QAction;
struct TDUiFacts;

// The group of the rows applied at every update, after the requested groups.
constexpr int kEveryUiUpdate = -1;

enum class CommandState : uint8_t { Enabled, Checked };

struct CommandStateRow {
    int group; // 0 to 49, or kEveryUiUpdate
    CommandState state;
    std::vector<const char*> commands; // names of the command table, set alike
    bool (*rule)(const TDUiFacts& facts);
};

// Every row, in the order a group applies them.
std::span<const CommandStateRow> CommandStateRows();
// The groups an update recomputes (those requested), in this order.
std::span<const int> UiGroupOrder();

struct BoundCommandState {
    const CommandStateRow* row;
    std::vector<QAction*> actions; // the row's commands, in its order
};

// The rows with their commands' actions found by name; throws std::logic_error naming the first
// command that the lookup does not know (null).
std::vector<BoundCommandState>
BindCommandStates(std::span<const CommandStateRow> rows,
                  const std::function<QAction*(const char* name)>& lookup);

// The commands whose state follows what the window shows rather than a rule of their own: the
// menu item that shows what its tool-bar button shows, and the button of each drawing operation.
struct FollowingCommand {
    const char* item;
    const char* button;
};
std::span<const FollowingCommand> ModeItems();      // the edit modes 0 to 2: select, zoom, edit
std::span<const FollowingCommand> AlignmentItems(); // left, centre, right, top, middle, bottom
std::span<const FollowingCommand> ToolItems();      // the drawing tools of the Graphics menu
struct ToolButton {
    int tool;
    const char* button;
};
std::span<const ToolButton> ToolButtons();
// Throws std::logic_error naming the first of those commands that the lookup does not know.
void CheckFollowingCommands(const std::function<QAction*(const char* name)>& lookup);

// Sets the bound rows of a group from the facts.
void ApplyCommandStates(const std::vector<BoundCommandState>& states, int group,
                        const TDUiFacts& facts);
