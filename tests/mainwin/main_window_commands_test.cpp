#include "main_window_fixture.h"

#include "dialogs/forms/dlg_char_map.h"
#include "dialogs/side/dlg_edit_properties.h"
#include "foundation/program/language_table.h"
#include "foundation/program/preferences.h"
#include "mainwin/main_commands.h"

#include <QActionGroup>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>

#include <set>

namespace {

using Commands = MainWindowFixture;

// Every text a user sees on the window's menus, buttons and tabs.
std::vector<QString> VisibleTexts(TfrmMain& window) {
    std::vector<QString> texts = {window.windowTitle(), window.ColorBox()->toolTip()};
    for (const MainCommand& row : MainCommands()) {
        if (QMenu* menu = window.Menu(row.name))
            texts.push_back(menu->title());
        else if (row.key)
            texts.push_back(window.Command(row.name)->text());
        texts.push_back(window.Command(row.name)->toolTip());
    }
    for (int i = 0; i < window.ExplorerTabs()->count(); ++i)
        texts.push_back(window.ExplorerTabs()->tabText(i));
    texts.push_back(window.StatusPanel(0)->text());
    return texts;
}

} // namespace

TEST_F(Commands, EveryRowOfTheTableIsOneActionWithItsNameAndTagInItsMenuOrToolBar) {
    TfrmMain& window = Window();
    std::set<std::string> names;
    for (const MainCommand& row : MainCommands()) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(names.insert(row.name).second) << "named twice";
        QAction* action = window.Command(row.name);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->objectName(), row.name);
        EXPECT_EQ(action->property("name").toString(), row.name);
        EXPECT_EQ(action->property("tag").toInt(), row.tag);
        const std::string parent = row.parent;
        if (parent.empty())
            EXPECT_TRUE(window.menuBar()->actions().contains(action));
        else if (parent == "tlbMain" || parent == "tlbDraw")
            EXPECT_TRUE(window.ToolBar(row.parent)->actions().contains(action));
        else
            EXPECT_TRUE(window.Menu(row.parent)->actions().contains(action));
    }
    EXPECT_EQ(window.Command("mnuNothing"), nullptr);
    // The mode items are tagged 4, the drawing-tool items 1.
    EXPECT_EQ(window.Command("mnuEditModeZoom")->property("tag").toInt(), 4);
    EXPECT_EQ(window.Command("mnuGraphicsLine")->property("tag").toInt(), 1);
}

TEST_F(Commands, RadioGroupsKeepOneCheckedAndMayHaveNone) {
    TfrmMain& window = Window();
    const std::vector<std::vector<const char*>> groups = {
        {"cmdSelect", "cmdZoom", "cmdEdit"},
        {"mnuEditModeSelect", "mnuEditModeZoom", "mnuEditModeEdit"},
        {"cmdAlignLeft", "cmdAlignCenter", "cmdAlignRight"},
        {"cmdAlignTop", "cmdAlignMiddle", "cmdAlignBottom"},
        {"cmdLine", "cmdRect", "cmdVecText", "cmdMoveObj"}};
    for (const auto& group : groups) {
        SCOPED_TRACE(group[0]);
        QActionGroup* actions = window.Command(group[0])->actionGroup();
        ASSERT_NE(actions, nullptr);
        for (const char* name : group) {
            EXPECT_EQ(window.Command(name)->actionGroup(), actions);
            EXPECT_TRUE(window.Command(name)->isCheckable());
        }
        window.Command(group[0])->trigger();
        window.Command(group[1])->trigger();
        EXPECT_FALSE(window.Command(group[0])->isChecked());
        EXPECT_TRUE(window.Command(group[1])->isChecked());
        window.Command(group[1])->setChecked(false);
        EXPECT_EQ(actions->checkedAction(), nullptr);
    }
}

TEST_F(Commands, BothLanguagesCaptionEveryCommandWithoutAMissingKey) {
    for (const int language : {LANGUAGE_ENGLISH, LANGUAGE_GERMAN}) {
        SCOPED_TRACE(language);
        WritePrefLanguage(language);
        window_.reset();
        for (const QString& text : VisibleTexts(Window()))
            EXPECT_FALSE(text.contains("##")) << text.toStdString();
        EXPECT_FALSE(Window().NewDocumentName().isEmpty());
        EXPECT_FALSE(Window().NewProjectName().isEmpty());
    }
    EXPECT_EQ(Window().Menu("mnuFile")->title(), "Datei");
    EXPECT_EQ(Window().StatusPanel(0)->text(), "Bereit");
    EXPECT_EQ(Window().Command("mnuEditRedo")->shortcut(),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    EXPECT_EQ(Window().Command("mnuEditUndo")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
}

TEST_F(Commands, TheDevelopmentToolsShowOnlyWhileTheLastCommandLineAskedForThem) {
    TfrmMain& window = Window();
    const char* tools[] = {"cmdEllipseRot",     "cmdRectRot",        "cmdCircleRadius",
                           "cmdCircleDiameter", "cmdCircleEdge",     "cmdBSpline",
                           "cmdPolyCurve",      "cmdRotObjActivePt", "cmdScaleObj3Pt",
                           "cmdChgBSplineAttr", "cmdChgBSplineCtrl", "cmdChgPolyCurveNode",
                           "cmdDeleteOp",       "cmdRoundRect"};
    for (const char* line : {"ptl", "ptl --develop", "ptl -v"}) {
        SCOPED_TRACE(line);
        window.ProcessCommandLine(line);
        const bool development = std::string(line) == "ptl --develop";
        for (const char* tool : tools)
            EXPECT_EQ(window.Command(tool)->isVisible(), development) << tool;
        EXPECT_TRUE(window.Command("cmdLine")->isVisible());
    }
}

TEST_F(Commands, ManyRequestsBeforeTheUpdateRunsGiveOneUpdate) {
    TfrmMain& window = Window();
    Settle();
    int updates = 0;
    window.AddUiRule(3, [&updates](const TDUiFacts&) { ++updates; });
    for (int i = 0; i < 50; ++i)
        window.RequestUiUpdate(3);
    window.RequestAllUiUpdates();
    EXPECT_EQ(updates, 0); // nothing is recomputed on the spot
    Settle();
    EXPECT_EQ(updates, 1);
    // A group not requested is not recomputed; the next request posts the next update.
    window.RequestUiUpdate(2);
    Settle();
    EXPECT_EQ(updates, 1);
    window.ZoomChanged();
    window.ZoomChanged();
    Settle();
    EXPECT_EQ(updates, 2);
}

TEST_F(Commands, WithoutAChildTheStatusPanelsAreEmptyAndTheDocumentCommandsOff) {
    TfrmMain& window = Window();
    window.RequestAllUiUpdates();
    Settle();
    for (int panel = 1; panel <= 6; ++panel)
        EXPECT_TRUE(window.StatusPanel(panel)->text().isEmpty()) << panel;
    for (const char* name : {"mnuWndArrangeIcons",
                             "mnuWndCascade",
                             "mnuWndMinAll",
                             "mnuWndCloseAll",
                             "mnuWndTileH",
                             "mnuWndTileV",
                             "mnuFileSave",
                             "cmdSave",
                             "mnuFileSaveAs",
                             "mnuFileProp",
                             "mnuEditCut",
                             "cmdCopy",
                             "mnuEditPaste",
                             "cmdDelete",
                             "mnuEditUndo",
                             "cmdRedo",
                             "mnuFilePrint",
                             "mnuFileQP770",
                             "mnuFileEngrave",
                             "mnuViewFit",
                             "cmdLine",
                             "mnuGraphicsProps"})
        EXPECT_FALSE(window.Command(name)->isEnabled()) << name;
    EXPECT_FALSE(window.ColorBox()->isEnabled());
    EXPECT_EQ(window.ColorBox()->count(), 15);
    EXPECT_EQ(window.ColorBox()->currentIndex(), -1);
    // The frame selection is the default drawing tool at the start.
    EXPECT_TRUE(window.Command("cmdFrameSelect")->isChecked());
    EXPECT_TRUE(window.Command("mnuGraphicsFrameSelect")->isChecked());
    EXPECT_EQ(window.DefaultDrawingTool(), 114);
}

TEST_F(Commands, TheRightDockHoldsThePropertiesAndTheCharacterMapAsTabs) {
    TfrmMain& window = Window();
    ASSERT_NE(window.PropertySideWindow(), nullptr);
    ASSERT_NE(window.CharacterMap(), nullptr);
    EXPECT_EQ(window.dockWidgetArea(window.PropertySideWindow()), Qt::RightDockWidgetArea);
    EXPECT_EQ(window.dockWidgetArea(window.CharacterMap()), Qt::RightDockWidgetArea);
    EXPECT_TRUE(
        window.tabifiedDockWidgets(window.PropertySideWindow()).contains(window.CharacterMap()));
    // A tool window docked at the right joins the tabs.
    auto* tool = new QDockWidget(&window);
    window.AddDockWindow(Qt::RightDockWidgetArea, tool);
    EXPECT_TRUE(window.tabifiedDockWidgets(window.PropertySideWindow()).contains(tool));
    EXPECT_EQ(window.ExplorerTabs()->count(), 3);
    EXPECT_EQ(window.ExplorerTabs()->widget(0)->objectName(), "tabPrj");
    EXPECT_FALSE(window.ExplorerTabs()->isTabVisible(2)); // no search yet
}
