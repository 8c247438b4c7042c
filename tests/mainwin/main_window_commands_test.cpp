/*
 * Drives the main window from outside, through its command table, menus, docks and events, and
 * checks what a user would find there. The fixture's Window() hands out the window, and resetting
 * window_ makes the next call build a new one, which the language test relies on. Work the window
 * puts off, such as command states, runs only in Settle(), so a test requests, settles and then
 * looks. Two kinds of checks use the table: some walk MainCommands() row by row, others name
 * single commands and compare their state.
 */
#include "main_window_fixture.h"

#include "dialogs/forms/dlg_char_map.h"
#include "dialogs/side/dlg_edit_properties.h"
#include "foundation/program/language_table.h"
#include "foundation/program/preferences.h"
#include "mainwin/commands/main_commands.h"

#include <QActionGroup>
#include <QComboBox>
#include <QDockWidget>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QToolBar>

#include <set>

namespace {

using Commands = MainWindowFixture;

// Every text a user sees on the window's menus, buttons and tabs.
std::vector<QString> VisibleTexts(TfrmMain& window) {
    // Walks the command table, so a row added there is covered without a change here. The texts
    // outside the table are added by hand: the window title, the colour box, the explorer tabs and
    // the first status panel.
    std::vector<QString> texts = {window.windowTitle(), window.ColorBox()->toolTip()};
    for (const MainCommand& row : MainCommands()) {
        // A row that is a menu shows its title; another row shows a text only if it has a key. The
        // tool tip is read for both kinds, also for a row without a key.
        if (QMenu* menu = window.Menu(row.name))
            texts.push_back(menu->title());
        else if (row.key)
            texts.push_back(window.Command(row.name)->text());
        // Dereferenced without a check: this counts on Command() knowing each name in the table,
        // which the first test below asserts.
        texts.push_back(window.Command(row.name)->toolTip());
    }
    // Goes by count, not by what is visible, so the text of a tab still hidden, as the search tab
    // is at the start, is read too.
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
        // insert() reports false in second when the name is already in the set. Commands are
        // looked up by name, so two rows with one name could not be told apart.
        EXPECT_TRUE(names.insert(row.name).second) << "named twice";
        QAction* action = window.Command(row.name);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->objectName(), row.name);
        EXPECT_EQ(action->property("name").toString(), row.name);
        EXPECT_EQ(action->property("tag").toInt(), row.tag);
        // Copied into a std::string so that the comparisons below compare characters, not
        // pointers. An empty parent means the row sits directly in the menu bar, the two tool bars
        // are known by name, and any other parent must be a menu.
        const std::string parent = row.parent;
        if (parent.empty())
            EXPECT_TRUE(window.menuBar()->actions().contains(action));
        else if (parent == "tlbMain" || parent == "tlbDraw")
            EXPECT_TRUE(window.ToolBar(row.parent)->actions().contains(action));
        else
            EXPECT_TRUE(window.Menu(row.parent)->actions().contains(action));
    }
    // An unknown name gives null, not a new or default action, so a misspelt name must be caught
    // before the pointer is used.
    EXPECT_EQ(window.Command("mnuNothing"), nullptr);
    // The mode items are tagged 4, the drawing-tool items 1.
    EXPECT_EQ(window.CommandsTagged(4), (QList<QAction*>{window.Command("mnuEditModeSelect"),
                                                         window.Command("mnuEditModeZoom"),
                                                         window.Command("mnuEditModeEdit")}));
    EXPECT_EQ(window.CommandsTagged(1).size(), 10);
    EXPECT_TRUE(window.CommandsTagged(1).contains(window.Command("mnuGraphicsLine")));
}

TEST_F(Commands, RadioGroupsKeepOneCheckedAndMayHaveNone) {
    TfrmMain& window = Window();
    // A list needs at least two names, since the first two are triggered below. The test shows
    // that the listed actions share one group, not that the group holds no others.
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
        // setChecked(false) and not a second trigger(): in a plain exclusive QActionGroup,
        // triggering the checked action leaves it checked, while clearing it directly leaves the
        // group with none.
        window.Command(group[1])->setChecked(false);
        EXPECT_EQ(actions->checkedAction(), nullptr);
    }
}

TEST_F(Commands, BothLanguagesCaptionEveryCommandWithoutAMissingKey) {
    // German must stay last: the checks after the loop expect German captions from the window the
    // final round leaves behind.
    for (const int language : {LANGUAGE_ENGLISH, LANGUAGE_GERMAN}) {
        SCOPED_TRACE(language);
        WritePrefLanguage(language);
        // The old window goes only after the preference is written, so that the Window() calls
        // below build one under the new language.
        window_.reset();
        for (const QString& text : VisibleTexts(Window()))
            EXPECT_FALSE(text.contains("##")) << text.toStdString();
        EXPECT_FALSE(Window().NewDocumentName().isEmpty());
        EXPECT_FALSE(Window().NewProjectName().isEmpty());
    }
    // Menu captions keep their marked letter for Alt and the letter.
    EXPECT_EQ(Window().Menu("mnuFile")->title(), "&Datei");
    EXPECT_EQ(Window().StatusPanel(0)->text(), "Bereit");
    // Read from the German window, so this also shows that the key sequences do not change with
    // the captions.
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
    // The order matters: the first line shows the tools hidden, the second shows them, and the
    // third must hide them again, so the switch may not stick from an earlier command line.
    for (const char* line : {"ptl", "ptl --develop", "ptl -v"}) {
        SCOPED_TRACE(line);
        window.ProcessCommandLine(line);
        const bool development = std::string(line) == "ptl --develop";
        // QAction::isVisible() is the action's own property, so the window need not be shown for
        // this.
        for (const char* tool : tools)
            EXPECT_EQ(window.Command(tool)->isVisible(), development) << tool;
        EXPECT_TRUE(window.Command("cmdLine")->isVisible());
    }
}

TEST_F(Commands, ManyRequestsBeforeTheUpdateRunsGiveOneUpdate) {
    TfrmMain& window = Window();
    // Lets the updates pending from the window's start run first; otherwise they could be counted
    // below.
    Settle();
    int updates = 0;
    // The rule belongs to group 3 and counts how often that group is recomputed. The 50 requests
    // for it and the one for all groups must add up to a single call.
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
    // A zoom change reaches group 3 as well and is merged in the same way: two calls take the
    // count from 1 to 2, not to 3.
    window.ZoomChanged();
    window.ZoomChanged();
    Settle();
    EXPECT_EQ(updates, 2);
}

TEST_F(Commands, WithoutAChildTheStatusPanelsAreEmptyAndTheDocumentCommandsOff) {
    TfrmMain& window = Window();
    window.RequestAllUiUpdates();
    Settle();
    // Starts at 1 because panel 0 holds the hint text, which is not empty without a child.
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
    // The box keeps its 15 entries while disabled; index -1 is Qt's value for no entry selected.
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
    // tabifiedDockWidgets() lists the docks that share tabs with the one given, without that one
    // itself.
    EXPECT_TRUE(
        window.tabifiedDockWidgets(window.PropertySideWindow()).contains(window.CharacterMap()));
    // A tool window docked at the right joins the tabs.
    auto* tool = new QDockWidget(&window);
    // The window must put the newcomer behind the same tabs; merely adding a dock to the area
    // would by default place it next to the others. The tool is the window's child and is freed
    // with it.
    window.AddDockWindow(Qt::RightDockWidgetArea, tool);
    EXPECT_TRUE(window.tabifiedDockWidgets(window.PropertySideWindow()).contains(tool));
    EXPECT_EQ(window.ExplorerTabs()->count(), 3);
    EXPECT_EQ(window.ExplorerTabs()->widget(0)->objectName(), "tabPrj");
    EXPECT_FALSE(window.ExplorerTabs()->isTabVisible(2)); // no search yet
}

// The character map waits behind the properties at start; brought to the front, its list
// shows every symbol's picture as drawn from the built-in font.
TEST_F(Commands, TheCharacterMapBroughtToTheFrontShowsTheSymbolsPictures) {
    TfrmMain& window = Window();
    window.resize(1200, 900);
    window.show();
    Settle();
    TdlgCharMap* map = window.CharacterMap();
    ASSERT_NE(map, nullptr);
    // A dock behind another tab is not visible and its list is not painted, so it must come to the
    // front and settle before the picture is taken.
    map->raise();
    Settle();
    ASSERT_TRUE(map->lst->isVisible());
    // The viewport is grabbed, not the list, because visualItemRect() gives its rectangles in
    // viewport coordinates.
    const QImage shown = map->lst->viewport()->grab().toImage();
    for (int row : {0, 1, 19}) {
        SCOPED_TRACE(row);
        const QRect item = map->lst->visualItemRect(map->lst->item(row));
        ASSERT_TRUE(item.isValid());
        const QImage picture = map->iml[static_cast<size_t>(row)].pixmap(16, 16).toImage();
        int inked = 0, matching = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (qAlpha(picture.pixel(x, y)) > 128) {
                    // Only pixels more than half opaque count as ink, which leaves out the faint
                    // edges of a stroke. The picture is taken as centred in the item's height: in
                    // an item 20 high, its row 0 lies at top + 2. The column is left open, so up
                    // to 24 columns are searched.
                    ++inked;
                    // The stroke's pixel is drawn dark on the list somewhere on the item's row.
                    for (int dx = 0; dx < item.width() && dx < 24; ++dx)
                        if (qGray(shown.pixel(item.left() + dx,
                                              item.top() + y + (item.height() - 16) / 2)) < 100) {
                            ++matching;
                            // Stops at the first dark pixel, so an inked pixel counts once and
                            // matching cannot exceed inked.
                            break;
                        }
                }
        // Without this an empty picture would pass, as 0 matches of 0 satisfy the next check. That
        // one asks for three quarters: with 40 inked pixels, 30 must be found.
        EXPECT_GT(inked, 5);
        EXPECT_GE(matching, inked * 3 / 4);
    }
}

TEST_F(Commands, AHintShowsInTheFirstStatusPanel) {
    TfrmMain& window = Window();
    EXPECT_EQ(window.StatusPanel(0)->text(), "Ready");
    EXPECT_EQ(window.Command("cmdSave")->statusTip(), "Save");
    QStatusTipEvent tip(window.Command("cmdSave")->statusTip());
    // Stands in for the pointer resting on the command. sendEvent() delivers at once, so no
    // Settle() is needed before the panel is read.
    QCoreApplication::sendEvent(&window, &tip);
    EXPECT_EQ(window.StatusPanel(0)->text(), "Save");
}

TEST_F(Commands, TheWindowMenuListsTheChildWindowsWhenItOpens) {
    TfrmMain& window = Window();
    window.show();
    QMenu* menu = window.Menu("mnuWnd");
    // Counted before the menu is first told to open, so it covers the fixed entries alone. With 9
    // of them, the separator is at index 9, the children at 10 and 11, and the size is 12.
    const int fixed = static_cast<int>(menu->actions().size());
    for (const char* title : {"plate.lqcx", "strip.lqcx"}) {
        auto* child = new QWidget;
        child->setWindowTitle(title);
        AddChild(child);
    }
    for (int opening = 0; opening < 2; ++opening) { // made anew each time, never added twice
        // Emitting the signal fills the list without a popup on the screen.
        Q_EMIT menu->aboutToShow();
        const QList<QAction*> actions = menu->actions();
        ASSERT_EQ(actions.size(), fixed + 3); // a separator and one entry a child
        EXPECT_EQ(actions[fixed + 1]->text(), "plate.lqcx");
        EXPECT_EQ(actions[fixed + 2]->text(), "strip.lqcx");
        EXPECT_TRUE(actions[fixed + 2]->isChecked()); // the active one
    }
    // The actions are fetched again instead of kept from the loop, since an opening replaces the
    // entries. The first child is chosen because the second is active, so the switch can be seen.
    menu->actions()[fixed + 1]->trigger();
    EXPECT_EQ(window.MdiClient()->currentSubWindow()->windowTitle(), "plate.lqcx");
}

TEST_F(Commands, DroppedFilesAreOpenedInTurn) {
    TfrmMain& window = Window();
    std::vector<std::string> opened;
    window.SetOpenDocumentHook([&opened](const std::string& path) { opened.push_back(path); });
    QMimeData data;
    // The web address between the two files must be skipped without stopping the rest or refusing
    // the drag. The space in the last name must arrive as a space, not in its URL form.
    data.setUrls({QUrl::fromLocalFile("/plans/a.lqcx"), QUrl("https://example.org/b.lqcx"),
                  QUrl::fromLocalFile("/plans/c d.lqsx")});
    // Files come as a drag that enters the window and is dropped on it.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
    EXPECT_EQ(opened, (std::vector<std::string>{"/plans/a.lqcx", "/plans/c d.lqsx"}));
}

// The character map frees itself when it is closed; the main window no longer tells it of a new
// language or unit, and does not free it again.
TEST_F(Commands, AClosedCharacterMapIsForgotten) {
    TfrmMain& window = Window();
    window.show();
    ASSERT_NE(window.CharacterMap(), nullptr);
    window.CharacterMap()->close();
    // Runs what the closing left pending, so that the map is gone before the window's pointer to
    // it is read.
    Settle();
    EXPECT_EQ(window.CharacterMap(), nullptr);
    SetLanguageId(LANGUAGE_GERMAN);
    window.ApplyLanguage();
    window.NotifyToolForms(true, true);
    // Destroys the window inside the test, so that freeing the map a second time would show up
    // here.
    window_.reset();
}
