// The main window with real editor windows of each kind: which commands their state enables,
// and which window or editor a command reaches.

#include "main_window_fixture.h"

#include "dialogs/conventions/modal_form.h"
#include "dialogs/forms/dlg_print.h"
#include "dialogs/side/dlg_edit_properties.h"
#include "dialogs/side/fra_strip_properties.h"
#include "editors/markings/marking_editor.h"
#include "editors/strips/strip_editor.h"
#include "foundation/documents/document_file.h"
#include "foundation/modules/module_library.h"
#include "foundation/program/language_table.h"
#include "foundation/units/length_units.h"
#include "mainwin/documents/document_commands.h"
#include "marking/contents/content.h"
#include "marking/strips/strip.h"
#include "marking/strips/strip_cell.h"
#include "marking/strips/strip_row.h"
#include "marking/template/page_format.h"
#include "marking/text/text_attributes.h"
#include "output/printers/system_printer_back_end.h"
#include "platform/files/program_folder.h"
#include "temp_folder.h"
#include "vector/model/vec_document.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_line.h"
#include "view/operations/tool_ids.h"
#include "view/ui/graphic_edit.h"
#include "windows/common/window_dialogs.h"
#include "windows/common/window_services.h"
#include "windows/drawings/frm_edit_vector.h"
#include "windows/markings/frm_edit_marking.h"
#include "windows/output/window_print_routines.h"
#include "windows/strips/frm_edit_strip.h"
#include "windows/templates/frm_edit_frame.h"
#include "windows/templates/frm_edit_stencil.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <cstring>
#include <filesystem>
#include <functional>
#include <utility>

namespace {

using Routing = MainWindowFixture;

// A drawing of two crossing lines, neither selected.
TDVecDocument* CrossedLines() {
    // The two lines run corner to corner of the same square, from 10000 to 50000 on both axes, and
    // so cross at (30000, 30000). Tests that select everything count on there being exactly two
    // objects.
    auto* document = new TDVecDocument(TDMatPoint(0, 0), TDMatPoint(100000, 80000));
    const TDMatPoint ends[][2] = {{TDMatPoint(10000, 10000), TDMatPoint(50000, 50000)},
                                  {TDMatPoint(10000, 50000), TDMatPoint(50000, 10000)}};
    for (const auto& [from, to] : ends) {
        auto* line = new TDVecLine();
        line->SetPoints(from, to);
        document->GetModel()->AddObject(line);
    }
    // The document is handed out as a raw pointer that the receiver must own. NewDrawing puts it
    // into a unique_ptr at once, so one result must not be given to two drawings.
    return document;
}

// An empty table, used as a probe: whether it can be registered tells whether another table
// already holds the place.
const BuiltInModuleTable kNoModules = {0, nullptr};

} // namespace

// Adds editor windows that sit in the main window's area, each becoming the active one as it is
// made. The tests on plain Routing make their windows themselves, because there it matters how a
// window was created.
class RoutingWindows : public Routing {
protected:
    TfrmBesEdit* NewMarking() {
        auto* marking = new TfrmBesEdit(nullptr, &Window());
        TDPageFormat format;
        format.Width = 100000;
        format.Height = 50000;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(marking->NewDocument(format));
        AddChild(marking);
        return marking;
    }
    // The default argument is evaluated anew at each call, so two drawings made without a document
    // do not share one.
    TfrmVecEdit* NewDrawing(int16_t tool, TDVecDocument* document = CrossedLines()) {
        auto* drawing = new TfrmVecEdit(nullptr, &Window());
        drawing->SetDocument(std::unique_ptr<TDVecDocument>(document));
        // The selected tool is always the main window's default, while the running operation is
        // the tool asked for. With kToolZoomInOut, say, the drawing zooms but still has the
        // default as its chosen tool.
        drawing->GetEditor()->SetSelectedToolId(
            static_cast<int16_t>(Window().DefaultDrawingTool()));
        drawing->GetEditor()->SetOperation(tool);
        AddChild(drawing);
        return drawing;
    }
    TfrmStripEdit* NewStrip() {
        auto* strip = new TfrmStripEdit(nullptr, &Window());
        strip->NewContinuousStrip(ThreeTerminalBlock());
        AddChild(strip);
        return strip;
    }
    // Every group of command states recomputed.
    void UpdateAll() {
        // The first round clears events still waiting from the steps before, and the second runs
        // the updates just requested. Without the second a test would read the command states of
        // the moment before.
        Settle();
        Window().RequestAllUiUpdates();
        Settle();
    }
    // Reads the state as last computed and starts no update itself, so call UpdateAll after a
    // change and before asking.
    bool On(const char* name) { return Command(name)->isEnabled(); }
};

// Runs the same read-only marking once as saved and once as unsaved, to show that saving depends
// on the edit journal while the changing commands stay off in both rounds. It then lifts the
// read-only state and checks that they follow the editor again.
TEST_F(RoutingWindows, AReadOnlyMarkingOffersOnlyWhatDoesNotChangeIt) {
    TfrmBesEdit* marking = NewMarking();
    TDPtlMarkingEditor* editor = marking->GetEditor();
    marking->SelectAll();
    for (const bool modified : {false, true}) {
        SCOPED_TRACE(modified);
        // Journal and read-only state are set directly on the editor, so nothing but the update
        // that follows can carry them to the commands and the status bar.
        editor->SetReadOnly(true);
        if (modified)
            editor->GetEditJournal().Unsaved();
        else
            editor->GetEditJournal().Saved();
        UpdateAll();
        // Read-only does not turn saving off: an unsaved marking can still be saved, and a saved
        // one has nothing to save.
        EXPECT_EQ(On("mnuFileSave"), modified);
        EXPECT_EQ(On("cmdSave"), modified);
        EXPECT_EQ(Window().StatusPanel(2)->text(), "R");
        EXPECT_EQ(Window().StatusPanel(3)->text(), modified ? "*" : "");
        for (const char* name :
             {"mnuEditCut", "cmdCut", "mnuEditPaste", "cmdPaste", "mnuEditDelete", "cmdDelete",
              "mnuEditFont", "cmdFont", "cmdStretch", "mnuEditRotation", "cmdRotate",
              "cmdAlignLeft", "mnuEditAlignTop", "mnuEditAlign", "mnuFileImport",
              "mnuEditInsertSymbols"})
            EXPECT_FALSE(On(name)) << name;
        // Copying changes nothing, so read-only does not decide it. The expected value is asked of
        // the window itself, since it depends on what SelectAll found in the new marking.
        EXPECT_EQ(On("mnuEditCopy"), marking->IsCommandEnabled(TDPtlMarkingEditor::kCmdCopy));
        EXPECT_EQ(On("cmdCopy"), On("mnuEditCopy"));
        EXPECT_TRUE(On("mnuFileSaveAs"));
        EXPECT_TRUE(On("mnuWndCascade"));
        EXPECT_TRUE(On("mnuFileQP770"));
        EXPECT_TRUE(On("mnuFileEngrave"));
    }
    // Writable again: what the editor's state allows comes back.
    editor->SetReadOnly(false);
    UpdateAll();
    EXPECT_EQ(Window().StatusPanel(2)->text(), "");
    EXPECT_EQ(On("mnuEditDelete"), marking->IsCommandEnabled(TDPtlMarkingEditor::kCmdDelete));
    EXPECT_EQ(On("mnuFileImport"), true);
    EXPECT_FALSE(Window().StatusPanel(1)->text().isEmpty()); // the zoom
}

// Keeps the selection and changes just the tool. The same commands are on with the default tool
// and off with the line tool, so it is the tool that turns them off.
TEST_F(RoutingWindows, ADrawingWithAnotherToolThanTheDefaultOffersNoSelectionCommands) {
    TfrmVecEdit* drawing = NewDrawing(static_cast<int16_t>(Window().DefaultDrawingTool()));
    ASSERT_TRUE(drawing->GetEditor()->SelectAll());
    UpdateAll();
    const char* selectionCommands[] = {"mnuEditCopy",   "cmdCut",       "mnuEditDelete",
                                       "cmdLockObject", "cmdMakeGroup", "mnuGraphicsMakeGroup",
                                       "cmdMoveObj"};
    for (const char* name : selectionCommands)
        EXPECT_TRUE(On(name)) << name;
    EXPECT_TRUE(Window().ColorBox()->isEnabled());
    EXPECT_TRUE(Command("cmdSelect")->isChecked()); // the frame selection is a mode tool

    // The tool is started on the editor and not by its command, so the button states checked below
    // come from the update and not from a click.
    drawing->GetEditor()->SetOperation(kToolLine);
    // Guards the meaning of the checks below: if changing the tool dropped the selection, the
    // commands would be off for that reason instead.
    ASSERT_EQ(drawing->GetEditor()->GetSelectedCount(), 2);
    UpdateAll();
    for (const char* name : selectionCommands)
        EXPECT_FALSE(On(name)) << name;
    EXPECT_FALSE(Window().ColorBox()->isEnabled());
    EXPECT_TRUE(Command("cmdLine")->isChecked());
    EXPECT_FALSE(Command("mnuGraphicsLine")->isChecked()); // the tool items, tagged 1, are cleared
    EXPECT_TRUE(On("cmdLine")); // the drawing tools stay on while it is writable
}

TEST_F(RoutingWindows, TheZoomToolPressesZoomAndUnchecksTheModeItems) {
    TfrmVecEdit* drawing = NewDrawing(kToolZoomInOut);
    // setChecked runs no command, as it does not emit triggered. It gives the update a checked
    // item to clear; otherwise the check on this item would pass without any work done.
    Command("mnuEditModeSelect")->setChecked(true);
    UpdateAll();
    EXPECT_EQ(drawing->GetEditor()->GetOperation(), kToolZoomInOut);
    EXPECT_TRUE(Command("cmdZoom")->isChecked());
    EXPECT_FALSE(Command("cmdSelect")->isChecked());
    for (const char* item : {"mnuEditModeSelect", "mnuEditModeZoom", "mnuEditModeEdit"})
        EXPECT_FALSE(Command(item)->isChecked()) << item;
}

// Empty dock widgets stand for the tool windows and are told apart by object name alone. Each case
// starts a tool and then compares the visibility of all five, so a window left over from the case
// before is caught too.
TEST_F(RoutingWindows, EachToolShowsOnlyItsToolWindow) {
    TfrmMain& window = Window();
    window.show();
    const char* names[] = {"tlwCurve", "tlwLineInfo", "tlwRoundRect", "tlwRotate", "tlwVecText"};
    for (const char* name : names) {
        auto* tool = new QDockWidget(&window);
        tool->setObjectName(name);
        window.AddDockWindow(Qt::RightDockWidgetArea, tool);
        tool->setFloating(true);
    }
    TfrmVecEdit* drawing = NewDrawing(static_cast<int16_t>(window.DefaultDrawingTool()));
    drawing->GetEditor()->SelectAll(); // the rotation tool turns the selection
    // The line tool is listed twice because its window depends on the development mode: none
    // without it, tlwLineInfo with it. The last case expects all five hidden straight after the
    // text tool's window was shown.
    const struct {
        int16_t tool;
        bool development;
        const char* shown; // null: none
    } cases[] = {
        {kToolBSplineControlPoint, false, "tlwCurve"},
        {kToolPolyCurve, false, "tlwCurve"},
        {kToolLine, false, nullptr},
        {kToolLine, true, "tlwLineInfo"},
        {kToolRoundRectangleNotRotated, false, "tlwRoundRect"},
        {kToolRotateObjectActivePoint, false, "tlwRotate"},
        {kToolVecText, false, "tlwVecText"},
        {kToolRectangleNotRotated, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        // The command line is given in each round, so a case states its own mode and does not lean
        // on the one before.
        window.ProcessCommandLine(c.development ? "ptl --develop" : "ptl");
        drawing->GetEditor()->SetOperation(c.tool);
        // A tool that did not start would leave the window checks below judging some other tool.
        ASSERT_EQ(drawing->GetEditor()->GetOperation(), c.tool);
        UpdateAll();
        for (const char* name : names)
            EXPECT_EQ(window.findChild<QDockWidget*>(name)->isVisible(),
                      c.shown && std::string(c.shown) == name)
                << name;
    }
}

// Opens one window of each kind in turn and sends it the same commands. Marking, strip and stencil
// answer with an edit mode, 1 for zoom and 0 for select; a drawing answers with a tool id, and
// select brings back the default drawing tool.
TEST_F(RoutingWindows, TheModeCommandsReachTheActiveWindowOfEachKind) {
    TfrmBesEdit* marking = NewMarking();
    Command("cmdZoom")->trigger();
    EXPECT_EQ(marking->GetEditor()->GetEditMode(), 1);
    Command("mnuEditModeSelect")->trigger();
    EXPECT_EQ(marking->GetEditor()->GetEditMode(), 0);

    TfrmStripEdit* strip = NewStrip();
    Command("mnuEditModeZoom")->trigger();
    EXPECT_EQ(strip->GetEditor()->GetEditMode(), 1);
    EXPECT_EQ(marking->GetEditor()->GetEditMode(), 0); // only the active window

    auto* stencil = new TfrmSchEdit(nullptr, &Window());
    ASSERT_TRUE(stencil->NewDocument());
    AddChild(stencil);
    Command("cmdZoom")->trigger();
    EXPECT_EQ(stencil->GetEditor()->GetEditMode(), 1);

    TfrmVecEdit* drawing = NewDrawing(static_cast<int16_t>(Window().DefaultDrawingTool()));
    Command("cmdZoom")->trigger();
    EXPECT_EQ(drawing->GetEditor()->GetOperation(), kToolZoomInOut);
    Command("cmdSelect")->trigger();
    EXPECT_EQ(drawing->GetEditor()->GetOperation(), Window().DefaultDrawingTool());

    // Select all reaches the drawing; undo steps back through the drawing's own buffer.
    Command("mnuEditSelectAll")->trigger();
    // Both crossed lines are selected, deleted and brought back, so the object count goes from 2
    // to 0 and to 2 again with a single undo.
    EXPECT_EQ(drawing->GetEditor()->GetSelectedCount(), 2);
    Command("mnuEditDelete")->trigger();
    EXPECT_EQ(drawing->GetDocument()->GetModel()->GetObjectCount(), 0);
    ASSERT_TRUE(drawing->GetEditor()->CanUndo());
    Command("cmdUndo")->trigger();
    EXPECT_EQ(drawing->GetDocument()->GetModel()->GetObjectCount(), 2);
}

// Tiles a marking and a strip both ways, then closes all twice with different answers. The main
// window gets a fixed size and is shown first, so that its area has a real extent to divide.
TEST_F(RoutingWindows, TheWindowCommandsArrangeAndCloseTheChildren) {
    TfrmMain& window = Window();
    window.resize(1000, 800);
    window.show();
    NewMarking();
    // A new strip is not modified: a text typed into its first cell is what asks to be kept.
    TfrmStripEdit* strip = NewStrip();
    strip->GetEditor()->SelectAll(TDPtlStripEditor::kMark);
    strip->GetEditor()->SetSelectionText(u"X1");
    UpdateAll();
    // A disabled action ignores trigger(), so the geometry checks would fail without a clear cause
    // if the command were off.
    ASSERT_TRUE(On("mnuWndTileH"));
    const QRect area = window.MdiClient()->viewport()->rect();
    Command("mnuWndTileH")->trigger(); // side by side
    // The list comes in creation order: the marking is 0 and the strip 1. The pointers serve for
    // the tiling checks only; after closing, the list is asked for again.
    const QList<QMdiSubWindow*> subs = window.MdiClient()->subWindowList();
    ASSERT_EQ(subs.size(), 2);
    // The half is an integer division: in an area 901 wide the first window is 450 wide and the
    // second starts at 450.
    EXPECT_EQ(subs[0]->geometry(), QRect(0, 0, area.width() / 2, area.height()));
    EXPECT_EQ(subs[1]->geometry().left(), area.width() / 2);
    Command("mnuWndTileV")->trigger(); // one above another
    EXPECT_EQ(subs[0]->geometry(), QRect(0, 0, area.width(), area.height() / 2));
    EXPECT_EQ(subs[1]->geometry().top(), area.height() / 2);

    // Each child asks its own close question: the strip is modified, the new marking not.
    answer_ = IDCANCEL;
    // Cancel keeps the strip, while the marking closes without a question: one box and one window
    // are left.
    Command("mnuWndCloseAll")->trigger();
    Settle();
    EXPECT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(window.MdiClient()->subWindowList().size(), 1);
    answer_ = IDNO;
    Command("mnuWndCloseAll")->trigger();
    Settle();
    // The boxes are gathered over the whole test, so two means that this second round asked once
    // more.
    EXPECT_EQ(boxes_.size(), 2u);
    EXPECT_TRUE(window.MdiClient()->subWindowList().isEmpty());
}

// Checks the panels first with nothing selected, where they are empty, and then with one line,
// whose corner goes to panel 4 and whose size goes to panel 5.
TEST_F(RoutingWindows, TheStatusBarShowsTheSelectedObjectsRectangleInTheWindowsUnit) {
    NewDrawing(static_cast<int16_t>(Window().DefaultDrawingTool()));
    UpdateAll();
    EXPECT_TRUE(Window().StatusPanel(4)->text().isEmpty()); // nothing selected
    EXPECT_TRUE(Window().StatusPanel(5)->text().isEmpty());

    // One selected line from (10, 20) mm to (50, 35) mm.
    auto* document = new TDVecDocument(TDMatPoint(0, 0), TDMatPoint(100000, 80000));
    auto* line = new TDVecLine();
    // The four numbers shown all differ: the corner is 10 / 20 and the size 50 - 10 = 40 by 35 -
    // 20 = 15. A swapped axis, or an end point shown in place of the size, would therefore be
    // noticed.
    line->SetPoints(TDMatPoint(10000, 20000), TDMatPoint(50000, 35000));
    line->SetSelected(true);
    document->GetModel()->AddObject(line);
    NewDrawing(static_cast<int16_t>(Window().DefaultDrawingTool()), document);
    UpdateAll();
    // Formats the expected text with the window's own unit, so the comparisons hold in whatever
    // unit that is. The check for a leading 10 at the end is what pins it to millimetres.
    auto length = [this](int32_t value) {
        char text[32];
        FormatLengthA(&Window().GetUnitContext(), value, text, sizeof(text));
        return QString::fromLatin1(text);
    };
    EXPECT_EQ(Window().StatusPanel(4)->text(), length(10000) + " / " + length(20000));
    EXPECT_EQ(Window().StatusPanel(5)->text(),
              length(40000) + QStringLiteral(u" \u00D7 ") + length(15000));
    EXPECT_TRUE(Window().StatusPanel(4)->text().startsWith("10")) << "millimetres";
}

// Plants the face name Other in the editors as a marker before each run of the options. If the
// marker is gone afterwards, the fonts were sent again; if it is still there, they were not.
TEST_F(RoutingWindows, TheOptionsTellTheOpenWindowsOnlyWhatChanged) {
    TfrmBesEdit* marking = NewMarking();
    TfrmStripEdit* strip = NewStrip();
    LOGFONTA other{};
    std::strcpy(other.lfFaceName, "Other");
    // Asks the editor at each call, because the face changes several times during the test.
    auto markingFace = [marking] {
        return std::string(
            TDTextAttributes::ToFontSelection(marking->GetEditor()->GetDefaultTextAttributes())
                .LogFont.lfFaceName);
    };
    auto stripFace = [strip] {
        return std::string(
            TDTextAttributes::ToFontSelection(strip->GetEditor()->GetDefaultTextAttributes())
                .LogFont.lfFaceName);
    };
    TDFontSelection defaults;
    Window().GetMarkingTextDefaults(defaults);
    const std::string defaultFace = defaults.LogFont.lfFaceName;
    // If the default face were itself Other, a replaced font could not be told from a kept one.
    ASSERT_NE(defaultFace, "Other");

    // A new distance counts as a change of the fonts: both editors get the defaults again.
    marking->GetEditor()->SetDefaultTextAttributes(other, 0, 0);
    strip->GetEditor()->SetDefaultTextAttributes(TDFontSelection::CreateFromLogFont(other, 0, 0));
    RunOptions(Window(), [this](TdlgOption& dialog) {
        // The field takes text in the window's unit, so 2500 micrometres are formatted first; in
        // millimetres that is 2.5.
        dialog.edtDistance->setText(
            QString::fromStdString(LengthText(Window().GetUnitContext(), 2500)));
    });
    EXPECT_EQ(markingFace(), defaultFace);
    // The strip's default face is not compared with the marking's: it must just be some face other
    // than the marker.
    EXPECT_FALSE(stripFace().empty());
    EXPECT_NE(stripFace(), "Other");
    EXPECT_EQ(strip->popElemSelectMode->text(), "Select");

    // A new language: the windows' texts, and no fonts.
    marking->GetEditor()->SetDefaultTextAttributes(other, 0, 0);
    // Entry 0 is German, as the menu text below shows. The marking got its marker again just
    // before, so finding it afterwards proves that a change of language sends no fonts.
    RunOptions(Window(), [](TdlgOption& dialog) { dialog.cboLang->setCurrentIndex(0); });
    EXPECT_EQ(strip->popElemSelectMode->text(), "Auswählen");
    EXPECT_EQ(markingFace(), "Other");
}

// The editor windows the main window opens offer the system's printers, print through the
// program's print routines and reach the label printer through the main window's port; a window
// made without the main window's services does none of these.
TEST_F(Routing, TheEditorWindowsPrintThroughTheProgramsRoutinesWhileTheMainWindowLives) {
    // The first use of Window() makes the main window. The editor windows below are locals, so
    // they are gone at the end of the test body, before TearDown destroys the main window they
    // refer to.
    TDDocumentCommands& documents = *Window().Documents();
    const std::unique_ptr<TfrmBesEdit> marking(documents.CreateMarkingWindow());
    const std::unique_ptr<TfrmStripEdit> strip(documents.CreateStripWindow());
    TempFolder folder;
    const std::string path = folder.path() + "/d.lqdx";
    const TDVecDocument file(TDMatPoint(0, 0), TDMatPoint(60000, 40000));
    ASSERT_TRUE(SaveDocumentXml(path.c_str(), &file));
    Window().OpenDocument(path);
    Settle();
    auto* drawing = dynamic_cast<TfrmVecEdit*>(Window().ActiveChild());
    ASSERT_NE(drawing, nullptr);
    for (TDWindowServices* services :
         {&marking->Services(), &strip->Services(), &drawing->Services()}) {
        // The cast checks the kind of back end, and the comparison after it that the window uses
        // the very object the main window holds and not one of its own.
        EXPECT_NE(dynamic_cast<SystemPrinterBackEnd*>(services->Printers()), nullptr);
        EXPECT_EQ(services->Printers(), Window().WindowServices()->Printers());
        EXPECT_NE(dynamic_cast<TDWindowPrintRoutines*>(services->PrintRoutines()), nullptr);
        EXPECT_EQ(services->LabelPrinterPort(), Window().GetQp770Port());
    }

    // Passing the main window to the constructor does not connect the services; the windows made
    // through the document commands have them.
    const std::unique_ptr<TfrmBesEdit> alone(new TfrmBesEdit(nullptr, &Window()));
    EXPECT_EQ(alone->Services().Printers(), nullptr);
    EXPECT_EQ(alone->Services().PrintRoutines(), nullptr);
    EXPECT_EQ(alone->Services().LabelPrinterPort(), nullptr);
}

// The Help of every dialog with one that the main window's commands open, and of those its
// editor windows open, opens the manual the build put beside the program.
TEST_F(Routing, TheDialogsHelpOpensTheManual) {
    Window(); // its language table
    const QUrl manual =
        QUrl::fromLocalFile(QString::fromStdString(platform::ProgramDataFolder() + "/lqs_en.pdf"));
    // Stops here if the manual is not beside the program, so that its absence is not mistaken for
    // a Help button that opens the wrong file.
    ASSERT_TRUE(std::filesystem::is_regular_file(manual.toLocalFile().toStdString()));
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"options", [this] { Command("mnuExtraOption")->trigger(); }},
        {"new free-format marking", [this] { Command("mnuFileNewFree")->trigger(); }},
        {"new drawing", [this] { Command("mnuFileNewDrawing")->trigger(); }},
        {"a marking window's properties",
         [this] {
             // This window is never added to the main window and lives just as long as the call,
             // which returns when the properties dialog is closed.
             const std::unique_ptr<TfrmBesEdit> marking(
                 Window().Documents()->CreateMarkingWindow());
             TDPageFormat format;
             format.Width = 100000;
             format.Height = 50000;
             ASSERT_TRUE(marking->NewDocument(format));
             marking->ShowQuickInfo();
         }},
    };
    for (const auto& [name, open] : cases) {
        SCOPED_TRACE(name);
        boxes_.clear();
        QTextBrowser opened; // stands for the desktop's handler of files
        QDesktopServices::setUrlHandler("file", &opened, "setSource");
        bool pressed = false;
        // The timer must be set before open(), which does not return until the dialog closes. It
        // fires inside the dialog's own event loop, presses Help and then Cancel, and so lets
        // open() come back.
        QTimer::singleShot(0, [&pressed] {
            auto* form = dynamic_cast<TDModalForm*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            ASSERT_NE(form->cmdHelp, nullptr);
            form->cmdHelp->click();
            pressed = true;
            form->cmdCancel->click();
        });
        open();
        // The handler points at the local browser, so it has to be removed before the round ends
        // and the browser is destroyed.
        QDesktopServices::unsetUrlHandler("file");
        EXPECT_TRUE(pressed);
        EXPECT_EQ(opened.source(), manual);
        // The message is evaluated only when the check fails, and then there is a box, so front()
        // is not called on an empty list.
        EXPECT_TRUE(boxes_.empty()) << boxes_.front();
    }
}

// The program's dialogs an editor window opens are owned by the main window.
TEST_F(Routing, TheDialogsOwnerGoesWithTheMainWindow) {
    EXPECT_EQ(Window().WindowServices()->DialogOwner(), &Window());
    const std::unique_ptr<TfrmBesEdit> marking(Window().Documents()->CreateMarkingWindow());
    EXPECT_EQ(marking->Services().DialogOwner(), &Window());
    const std::unique_ptr<TfrmBesEdit> alone(new TfrmBesEdit(nullptr, &Window()));
    // The window was given the main window at construction and still has no dialog owner: the
    // owner comes with the services, not with that argument.
    EXPECT_EQ(alone->Services().DialogOwner(), nullptr);
}

// The built-in modules are the main window's while it lives, and go with it; so do the printers
// it hands its windows.
TEST_F(Routing, ThePrintersAndTheBuiltInModulesGoWithTheMainWindow) {
    Window();
    EXPECT_NE(dynamic_cast<SystemPrinterBackEnd*>(Window().WindowServices()->Printers()), nullptr);
    EXPECT_FALSE(RegisterBuiltInModules(&kNoModules)); // the window's table is registered
    // Destroys the main window in the middle of the test. Window() must not be called after this,
    // as it would make a new one that takes the module table's place again.
    window_.reset();
    ASSERT_TRUE(RegisterBuiltInModules(&kNoModules));
    // The registration outlives this test, so it is cleared to leave the place free for the next
    // main window.
    ClearBuiltInModules();
}

// The property side window binds the strip frame to an active strip window and shows the values
// of its marked cell, as it binds the marking frame to a marking window.
TEST_F(RoutingWindows, TheSideWindowShowsTheStripFrameForAStripWindow) {
    TdlgEditProperties* side = Window().PropertySideWindow();
    ASSERT_NE(side, nullptr);
    UpdateAll();
    // With no editor window open the side window shows its information page, which gives the later
    // page changes a known start.
    EXPECT_EQ(side->Page->currentWidget(), side->tabInfo);
    NewStrip();
    UpdateAll();
    EXPECT_EQ(side->Page->currentWidget(), side->tabStripProperties);
    EXPECT_EQ(side->StripFrame()->edtTerminals->text(), "3");
    // The strip window stays open behind the marking, so the page follows the active window and
    // not merely what is open.
    NewMarking();
    UpdateAll();
    EXPECT_EQ(side->Page->currentWidget(), side->tabMarkingProperties);
}

// A field of the strip frame that changes the cells while a cell's text is edited writes the
// typed text back first and ends the edit: the edited cell may be gone or moved. The change is an
// undo step of its own, after the text's.
TEST_F(RoutingWindows, TheStripFrameEndsTheTextEditBeforeItChangesTheCells) {
    // Each case names a field by a pointer to member, the value typed into it and the cells left.
    // One cell or one terminal cuts the row from 3 cells to 1, while a new width keeps all 3.
    struct Case {
        const char* name;
        QLineEdit* TfraStripProperties::*field;
        const char* value;
        int cellsAfter;
    };
    const Case cases[] = {
        {"cells", &TfraStripProperties::edtCells, "1", 1},
        {"terminals", &TfraStripProperties::edtTerminals, "1", 1},
        {"cell width", &TfraStripProperties::edtCellWidth, "4", 3},
        {"terminal width", &TfraStripProperties::edtTerminalWidth, "4", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmStripEdit* strip = NewStrip();
        // Undo swaps in another strip: each look reads the present one.
        const auto row = [&] {
            TDStripIndices place;
            place.InitCell(0, 0, 0);
            return strip->GetEditor()->GetStrip()->GetRow(place);
        };
        const auto text = [&](int cell) {
            TDStripIndices place;
            place.InitCell(0, 0, cell);
            const TDStripCell* found = strip->GetEditor()->GetStrip()->GetCell(place);
            // A cell that is gone reads as an empty text, like one without typed text, so the
            // caller can ask for cell 2 even when a single cell is left.
            const char16_t* typed = found ? found->GetContent()->GetText() : nullptr;
            return typed ? QString::fromUtf16(typed).toStdString() : std::string();
        };
        QWidget* surface = strip->GetSurface();
        Command("mnuEditModeEdit")->trigger();
        // Two steps lead along the row from cell 0 to cell 2, the one that disappears when the row
        // is cut to a single cell.
        QTest::keyClick(surface, Qt::Key_Tab);
        QTest::keyClick(surface, Qt::Key_Tab); // the last cell is edited
        QTest::keyClicks(surface, "xy");
        UpdateAll();

        // The field is looked up after the update, when the frame already shows this round's strip
        // and not the state before it.
        QLineEdit* field = Window().PropertySideWindow()->StripFrame()->*c.field;
        field->setText(c.value);
        // setText alone does not count as finished input for a line edit; the Return key is what
        // makes the field pass its value on.
        QTest::keyClick(field, Qt::Key_Return);
        UpdateAll();
        ASSERT_EQ(row()->GetCellCount(), c.cellsAfter);
        // The editor stays in text mode although the edit itself has ended, which is why the z
        // typed next has no cell to go to.
        EXPECT_EQ(strip->GetEditor()->GetEditMode(), TDPtlStripEditor::kModeTextEdit);
        // No cell is edited until the user picks one again.
        QTest::keyClicks(surface, "z");
        Command("mnuEditModeSelect")->trigger();
        // In the width cases the text is still xy and not xyz, so the late key reached no cell. In
        // the other two cases cell 2 no longer exists.
        EXPECT_EQ(text(2), c.cellsAfter == 3 ? "xy" : "");

        // The first undo takes back the change of the cells alone, so three cells with xy return;
        // the second takes back the typing. A single shared step would lose xy already here.
        Command("cmdUndo")->trigger();
        ASSERT_EQ(row()->GetCellCount(), 3);
        EXPECT_EQ(text(2), "xy");
        Command("cmdUndo")->trigger();
        EXPECT_EQ(text(2), "");
        // Marking the strip as saved lets it close without a question, and the next round starts
        // without this window.
        strip->GetEditor()->GetEditJournal().Saved();
        strip->close();
        Settle();
    }
}
