// The declared command states: every row names commands of the command table, is recomputed by
// some group, and no command has two rules for one state; a row of an unknown command stops the
// binding instead of being skipped.

#include "main_window_fixture.h"

#include "mainwin/commands/main_commands.h"
#include "mainwin/window/command_states.h"

#include <QAction>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

using CommandStates = MainWindowFixture;

TEST(CommandStateTable, EveryRowNamesCommandsOfTheCommandTableAndAGroupTheUpdateRuns) {
    const std::span<const int> order = UiGroupOrder();
    for (const CommandStateRow& row : CommandStateRows()) {
        // front() below needs at least one name, so an empty row ends the test here.
        ASSERT_FALSE(row.commands.empty());
        SCOPED_TRACE(row.commands.front());
        EXPECT_NE(row.rule, nullptr);
        // A group missing from the order would leave its rows without an update; kEveryUiUpdate is
        // accepted without being looked up there.
        EXPECT_TRUE(row.group == kEveryUiUpdate ||
                    std::find(order.begin(), order.end(), row.group) != order.end())
            << row.group;
        for (const char* name : row.commands)
            EXPECT_NE(FindMainCommand(name), nullptr) << name;
    }
}

TEST(CommandStateTable, TheCommandsThatFollowOthersAreCommandsOfTheTable) {
    for (auto commands : {ModeItems(), AlignmentItems(), ToolItems()}) {
        for (const FollowingCommand& command : commands) {
            EXPECT_NE(FindMainCommand(command.item), nullptr) << command.item;
            EXPECT_NE(FindMainCommand(command.button), nullptr) << command.button;
        }
    }
    for (const ToolButton& button : ToolButtons())
        EXPECT_NE(FindMainCommand(button.button), nullptr) << button.tool;
    // The loops above would also pass on shortened or empty lists, so the sizes are fixed here.
    EXPECT_EQ(ModeItems().size(), 3u);
    EXPECT_EQ(AlignmentItems().size(), 6u);
}

TEST(CommandStateTable, AnUnknownFollowingCommandIsNamed) {
    EnsureQApplication();
    QAction known(nullptr);
    try {
        // The lookup answers null for one name and the same action for the others, so the error
        // can come from that name alone and has to contain it.
        CheckFollowingCommands([&known](const char* name) {
            return std::string(name) == "mnuEditAlignMiddle" ? nullptr : &known;
        });
        FAIL() << "an unknown command passed";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("mnuEditAlignMiddle"), std::string::npos)
            << error.what();
    }
    EXPECT_NO_THROW(CheckFollowingCommands([&known](const char*) { return &known; }));
}

// The key is the name together with the state, so one command may have a rule for Enabled and
// another for Checked. insert reports false when the pair was there already.
TEST(CommandStateTable, NoCommandHasTwoRulesForTheSameState) {
    std::set<std::pair<std::string, CommandState>> seen;
    for (const CommandStateRow& row : CommandStateRows())
        for (const char* name : row.commands)
            EXPECT_TRUE(seen.insert({name, row.state}).second) << name;
}

// The name spelled "cmdSaev" stands last in the second row, behind names that are found, so the
// check has to reach past the first name of a row.
TEST(CommandStateTable, AnUnknownCommandStopsTheBindingAndIsNamed) {
    const CommandStateRow rows[] = {
        {2, CommandState::Enabled, {"mnuFileSave"}, [](const TDUiFacts&) { return true; }},
        {2, CommandState::Enabled, {"cmdSave", "cmdSaev"}, [](const TDUiFacts&) { return true; }}};
    EnsureQApplication();
    QAction known(nullptr);
    auto lookup = [&known](const char* name) {
        return std::string(name) == "cmdSaev" ? nullptr : &known;
    };
    try {
        BindCommandStates(rows, lookup);
        FAIL() << "an unknown command was bound";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("cmdSaev"), std::string::npos) << error.what();
    }
    // The first row alone binds with the same lookup, which shows that the unknown name caused the
    // exception.
    EXPECT_EQ(BindCommandStates(std::span(rows, 1), lookup).size(), 1u);
}

// A bound row sets each of its commands, and only in its own group.
TEST_F(CommandStates, ARowSetsItsCommandsWhenItsGroupIsApplied) {
    QAction* save = Command("mnuFileSave");
    QAction* button = Command("cmdSave");
    // Both rules read the same fact, so the group number alone decides which row takes effect at
    // each call.
    const CommandStateRow rows[] = {
        {2,
         CommandState::Enabled,
         {"mnuFileSave", "cmdSave"},
         [](const TDUiFacts& facts) { return facts.modified; }},
        {3, CommandState::Checked, {"cmdFrameSelect"}, [](const TDUiFacts& facts) {
             return facts.modified;
         }}};
    const auto bound = BindCommandStates(rows, [this](const char* name) { return Command(name); });
    TDUiFacts facts;
    facts.modified = true;
    // Each command starts in the state opposite to the one its rule gives; a check that passes
    // later then proves that the row has set it.
    save->setEnabled(false);
    button->setEnabled(false);
    Command("cmdFrameSelect")->setChecked(false);
    // Group 2 leaves cmdFrameSelect unchecked although its rule would already give true.
    ApplyCommandStates(bound, 2, facts);
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(Command("cmdFrameSelect")->isChecked());
    ApplyCommandStates(bound, 3, facts);
    EXPECT_TRUE(Command("cmdFrameSelect")->isChecked());
}

} // namespace
