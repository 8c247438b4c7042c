// The main window's commands that the editor windows carry out themselves (output, measuring,
// import, numbering, fonts, zoom to fit, the drawing's element grid and order): which window
// each reaches, shown by the dialog the window opens, and the strip window's save as stencil
// through the main window's stencil dialog and explorer.

#include "answered_file_dialogs.h"
#include "main_window_fixture.h"

#include "../marking/sample_marking.h"
#include "../windows/given_window_services.h"

#include "dialogs/forms/dlg_print.h"
#include "editors/import/import_reading.h"
#include "editors/strips/strip_editor.h"
#include "foundation/documents/document_file.h"
#include "foundation/program/language_table.h"
#include "foundation/program/preferences.h"
#include "mainwin/documents/document_windows.h"
#include "mainwin/explorer/explorer.h"
#include "mainwin/explorer/explorer_views.h"
#include "marking/contents/content.h"
#include "marking/pages/marking.h"
#include "marking/template/marking_group.h"
#include "marking/template/marking_stencil.h"
#include "output/labelprinter/qp770_port.h"
#include "print_server_address.h"
#include "temp_folder.h"
#include "vector/model/vec_document.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_line.h"
#include "windows/common/window_dialogs.h"
#include "windows/common/window_import.h"
#include "windows/drawings/frm_edit_vector.h"
#include "windows/drawings/vector_output_dialogs.h"
#include "windows/markings/frm_edit_marking.h"
#include "windows/strips/frm_edit_strip.h"
#include "windows/templates/frm_edit_frame.h"
#include "windows/templates/frm_edit_stencil.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>

#include <cups/cups.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Every dialog a routed command may open is cancelled, and noted by name.
struct DialogLog {
    // Names in the order the dialogs were opened. The routing test empties the list before each
    // command, so what it holds afterwards comes from that command alone.
    std::vector<std::string> shown;
};

// Notes the dialog and cancels it.
class DialogNoter {
protected:
    // The log is kept by reference and has to outlive the noter.
    explicit DialogNoter(DialogLog& log) : log_(log) {}
    // The false returned here is what each logged dialog passes on as its own result, which the
    // window takes as cancelled. The name is recorded first, so a cancelled dialog still leaves
    // its trace.
    bool Note(const char* name) {
        log_.shown.push_back(name);
        return false;
    }

private:
    // Shared, not owned: the fixture gives the same log to its three dialog objects, so one list
    // shows what opened whichever interface the window used.
    DialogLog& log_;
};

// Inherits the noter privately, since noting is a means of the class and no part of the dialog
// interface. Each override ignores its arguments and leaves the data it is given untouched.
class LoggedDialogs : public TDWindowDialogs, private DialogNoter {
public:
    explicit LoggedDialogs(DialogLog& log) : DialogNoter(log) {}
    bool EditElementGrid(QWidget*, const UnitContext*, ElementGridData&) override {
        return Note("element grid");
    }
    bool EditElementOrder(QWidget*, ElementOrderData&) override { return Note("element order"); }
    bool EditFont(QWidget*, TDFontSelection&) override { return Note("font"); }
    bool EditNumbering(QWidget*, AutoNumRequest&) override { return Note("numbering"); }
    bool EditPrintOptions(QWidget*, PrinterBackEnd*, PrintDialogOptions&) override {
        return Note("print");
    }
    bool RunEngraver(QWidget*, const UnitContext&, EngraveJob&,
                     const TDMeasuringPointCallbacks&) override {
        return Note("engrave");
    }
    bool RunLabelPrinter(QWidget*, const UnitContext&, Qp770Job&,
                         const TDMeasuringPointCallbacks&) override {
        return Note("label printer");
    }
    bool MeasureOnPrinter(QWidget*, PrinterBackEnd*, const UnitContext&, MeasureJobData&,
                          const TDMeasuringPointCallbacks&) override {
        return Note("measure on printer");
    }
    bool MeasureDirect(QWidget*, PrinterBackEnd*, const UnitContext&, MeasureDirectJob&,
                       const TDMeasuringPointCallbacks&) override {
        return Note("measure directly");
    }
};

// The drawing window gets these besides the common dialogs. The names noted are the same as in
// LoggedDialogs, so a test case can expect one name, such as "engrave", for the marking and the
// drawing alike.
class LoggedOutputDialogs : public TDVectorOutputDialogs, private DialogNoter {
public:
    explicit LoggedOutputDialogs(DialogLog& log) : DialogNoter(log) {}
    bool Engrave(QWidget*, const UnitContext&, EngraveJob&, const TDMeasuredPoints&) override {
        return Note("engrave");
    }
    bool PrintLabels(QWidget*, const UnitContext&, Qp770Job&, const TDMeasuredPoints&) override {
        return Note("label printer");
    }
    bool MeasureOnPrinter(QWidget*, PrinterBackEnd*, const UnitContext&, MeasureJobData&) override {
        return Note("measure on printer");
    }
    bool MeasureDirect(QWidget*, PrinterBackEnd*, const UnitContext&, MeasureDirectJob&) override {
        return Note("measure directly");
    }
};

// Handed over through SetImportDialogs and not through the windows' constructors, so Open has to
// set it for each kind that can import.
class LoggedImport : public TDImportDialogs, private DialogNoter {
public:
    explicit LoggedImport(DialogLog& log) : DialogNoter(log) {}
    bool ChooseImport(QWidget*, ImportRequest&) override { return Note("import"); }
};

// KindName uses the values as indexes, so the order here and the order of its names must change
// together.
enum class Kind { Marking, Strip, Drawing, Stencil, Frame, None };

// Gives the text for the test traces. For example, Kind::Drawing has the value 2 and yields
// names[2], "drawing".
const char* KindName(Kind kind) {
    const char* names[] = {"marking", "strip", "drawing", "stencil", "frame", "none"};
    return names[static_cast<int>(kind)];
}

class WindowCommands : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // Called for its effect: the main window is made here, before a test opens its first
        // child.
        Window();
        // The label printer's port without its link library: the dialogs are logged.
        services_.port = &port_;
    }

    // A writable window of the kind, active in the main window, with what its output commands
    // need: a marking with two measuring points, a strip and a drawing with everything selected.
    QWidget* Open(Kind kind) {
        // Each case makes the editor window without a parent and gives it to the main window with
        // AddChild. What differs is how the window gets its document and its selection.
        switch (kind) {
        case Kind::Marking: {
            auto* marking = new TfrmBesEdit(nullptr, &Window(), &dialogs_, &services_);
            marking->SetImportDialogs(&import_);
            // One stencil with two measuring points.
            const auto document = test_support::MarkingOf({{2}}, 1);
            TDMarkingStencil* stencil = document->GetStencil(0, 0);
            // An ASSERT macro returns without a value and cannot stand in a function that returns
            // a pointer. EXPECT records the failure, and the condition below keeps a null stencil
            // from being used.
            EXPECT_NE(stencil, nullptr);
            if (stencil) {
                // The two groups differ in their first coordinate, 5000 and 30000, and share the
                // second, so the measuring points do not coincide.
                stencil->AddGroup(new TDMarkingGroup(5000, 5000));
                stencil->AddGroup(new TDMarkingGroup(30000, 5000));
            }
            // The marking goes through a real file: it is saved as XML, its kind is detected from
            // that file, and the window opens it from there. The groups must therefore be added
            // before the save to be in the window's document.
            const std::string path = documents_.path() + "/measured.lqcx";
            EXPECT_TRUE(SaveDocumentXml(path.c_str(), document.get()));
            int result = 0;
            EXPECT_TRUE(marking->OpenFile(path, DetectDocumentKind(path.c_str()), &result));
            AddChild(marking);
            return marking;
        }
        case Kind::Strip: {
            auto* strip = new TfrmStripEdit(nullptr, &Window(), &dialogs_, nullptr, &services_);
            strip->SetImportDialogs(&import_);
            strip->NewContinuousStrip(ThreeTerminalBlock());
            AddChild(strip);
            // The selection is part of what Open promises for a strip: the stencil tests trigger
            // their save item without selecting anything first.
            strip->GetEditor()->SelectAll(TDPtlStripEditor::kMark);
            return strip;
        }
        case Kind::Drawing: {
            auto* drawing =
                new TfrmVecEdit(nullptr, &Window(), &dialogs_, &outputDialogs_, &services_);
            drawing->SetImportDialogs(&import_);
            // A plain pointer at first, so that the line can be added through it. Ownership passes
            // to the window with the unique_ptr in SetDocument, after which this pointer is not
            // used again.
            auto* document = new TDVecDocument(TDMatPoint(0, 0), TDMatPoint(100000, 80000));
            auto* line = new TDVecLine();
            // The line runs from (10000, 10000) to (50000, 50000), well within the 100000 by 80000
            // given to the document, and is the one object SelectAll can take.
            line->SetPoints(TDMatPoint(10000, 10000), TDMatPoint(50000, 50000));
            document->GetModel()->AddObject(line);
            drawing->SetDocument(std::unique_ptr<TDVecDocument>(document));
            AddChild(drawing);
            drawing->GetEditor()->SelectAll();
            return drawing;
        }
        case Kind::Stencil: {
            auto* stencil = new TfrmSchEdit(nullptr, &Window(), &dialogs_, &services_);
            EXPECT_TRUE(stencil->NewDocument());
            AddChild(stencil);
            return stencil;
        }
        case Kind::Frame: {
            auto* frame = new TfrmUniEdit(nullptr, &Window(), &dialogs_, &services_);
            EXPECT_TRUE(frame->NewDocument());
            AddChild(frame);
            return frame;
        }
        // Opens nothing and returns null, so a test can run its commands while the main window has
        // no child.
        case Kind::None:
            break;
        }
        return nullptr;
    }
    // The command triggered as the user would, however its state was computed: the routing
    // alone decides what it reaches.
    void Run(const char* name) {
        QAction* command = Command(name);
        // A failed assertion leaves Run but not the test that called it; a loop over names goes on
        // with the next one.
        ASSERT_NE(command, nullptr) << name;
        // QAction::trigger does nothing on a disabled action. Without this line a command that is
        // off would leave the log empty and look like one that was correctly not routed.
        command->setEnabled(true);
        command->trigger();
        Settle();
    }

    TempFolder documents_;
    // Must stay above the three dialog objects: members are made in the order of their
    // declaration, and each of these binds a reference to the log.
    DialogLog log_;
    LoggedDialogs dialogs_{log_};
    LoggedOutputDialogs outputDialogs_{log_};
    LoggedImport import_{log_};
    // Declared before the services, which hold a pointer to it, so it is destroyed after them.
    TDQp770Port port_; // unbound
    windows_test::GivenWindowServices services_;
};

TEST_F(WindowCommands, EachCommandReachesTheWindowsItAppliesToAndNoOther) {
    // Without a window first; then each new window is the active one.
    const std::vector<Kind> all = {Kind::None,    Kind::Marking, Kind::Strip,
                                   Kind::Stencil, Kind::Frame,   Kind::Drawing};
    // The names in one row are the different ways to the same command, for instance menu item and
    // button, and have to behave alike.
    const struct {
        std::vector<const char*> names;
        const char* dialog;
        std::vector<Kind> reached;
    } cases[] = {
        {{"mnuFilePrint", "cmdPrint"}, "print", {Kind::Marking, Kind::Strip, Kind::Drawing}},
        {{"mnuFileEngrave"}, "engrave", {Kind::Marking, Kind::Drawing}},
        {{"mnuFileQP770"}, "label printer", {Kind::Marking, Kind::Drawing}},
        {{"mnuFileMeasurePrinter"}, "measure on printer", {Kind::Marking, Kind::Drawing}},
        {{"mnuFileMeasurePlotter"}, "measure directly", {Kind::Marking, Kind::Drawing}},
        {{"mnuFileImport"}, "import", {Kind::Marking, Kind::Strip, Kind::Drawing}},
        {{"mnuEditAutoNum", "cmdAutoNum"},
         "numbering",
         {Kind::Marking, Kind::Strip, Kind::Drawing}},
        {{"mnuEditFont", "cmdFont"}, "font", {Kind::Marking, Kind::Strip}},
        {{"mnuGraphicsMultiTextPH"}, "element grid", {Kind::Drawing}},
        // The marking window has an element order of its own; this command is the drawing's.
        {{"mnuGraphicsTextPHOrder"}, "element order", {Kind::Drawing}},
    };
    // The windows opened in earlier rounds stay open. When the frame window is active, a marking
    // and a strip are still behind it, so a command that looked for any suitable window instead of
    // the active one would log a dialog and fail.
    for (const Kind kind : all) {
        SCOPED_TRACE(KindName(kind));
        Open(kind);
        Settle();
        for (const auto& c : cases) {
            // Example: for Kind::Strip the "print" row contains the kind and one dialog is
            // expected; the "engrave" row does not, and the log has to stay empty.
            const bool reached =
                std::find(c.reached.begin(), c.reached.end(), kind) != c.reached.end();
            for (const char* name : c.names) {
                SCOPED_TRACE(name);
                // Emptied for each name, or the dialog of the previous command would be counted
                // again.
                log_.shown.clear();
                Run(name);
                // The whole list is compared, so a dialog opened twice fails as well as a missing
                // or a wrong one.
                EXPECT_EQ(log_.shown, reached ? std::vector<std::string>{c.dialog}
                                              : std::vector<std::string>{});
            }
        }
        // A command without a suitable window must be silent, too. The message with front() is
        // evaluated only when the check fails, hence never on an empty list.
        EXPECT_TRUE(boxes_.empty()) << boxes_.front();
    }
}

// The commands a writable window of a kind offers; none without a window. Print needs no print
// queue (the print dialog prints to a file): it is on for the documents it prints on a machine
// whose print system has no queue.
TEST_F(WindowCommands, TheOutputAndDrawingCommandsAreOnForTheKindsTheyReach) {
    // Nothing in the test creates this socket, so no print server can be reached through it. The
    // object lives to the end of the test and so covers every round below.
    PrintServerAddress noServer(documents_.path() + "/no-server.sock");
    PrinterBackEnd* printers = Window().WindowServices()->Printers();
    ASSERT_NE(printers, nullptr);
    // The precondition of the test: with a default printer present, an enabled print command would
    // not show that it needs no queue.
    ASSERT_FALSE(HasDefaultPrinter(printers));
    const struct {
        const char* name;
        std::vector<Kind> on;
    } cases[] = {
        {"mnuFilePrint", {Kind::Marking, Kind::Strip, Kind::Drawing}},
        {"cmdPrint", {Kind::Marking, Kind::Strip, Kind::Drawing}},
        {"mnuFileEngrave", {Kind::Marking, Kind::Drawing}},
        {"mnuFileQP770", {Kind::Marking, Kind::Drawing}},
        {"mnuFileMeasure", {Kind::Marking, Kind::Drawing}},
        {"mnuFileImport", {Kind::Marking, Kind::Strip, Kind::Drawing}},
        {"mnuViewFit", {Kind::Marking, Kind::Strip, Kind::Drawing}},
        {"mnuGraphicsMultiTextPH", {Kind::Drawing}},
        {"mnuGraphicsTextPHOrder", {Kind::Drawing}},
    };
    for (const Kind kind :
         {Kind::None, Kind::Marking, Kind::Strip, Kind::Stencil, Kind::Frame, Kind::Drawing}) {
        SCOPED_TRACE(KindName(kind));
        Open(kind);
        Settle();
        // The state has to be computed for the newly active window before it is read. Run is of no
        // use here, since it enables the command itself.
        Window().RequestAllUiUpdates();
        Settle();
        // Both directions are checked: for a strip, print, import and fit have to be on, while
        // engraving and measuring have to be off.
        for (const auto& c : cases)
            EXPECT_EQ(Command(c.name)->isEnabled(),
                      std::find(c.on.begin(), c.on.end(), kind) != c.on.end())
                << c.name;
    }
}

TEST_F(WindowCommands, ZoomToFitReachesTheDrawing) {
    // The size is fixed and the window shown before fitting, because the fitted zoom depends on
    // the room the drawing has.
    Window().resize(1000, 800);
    Window().show();
    auto* drawing = static_cast<TfrmVecEdit*>(Open(Kind::Drawing));
    Settle();
    drawing->SetZoom(10);
    // The direct call gives the value to compare with, so the test needs no fixed number that
    // would depend on the screen or the style.
    drawing->ZoomToFit();
    const int32_t fitted = drawing->GetEditor()->GetZoom();
    // If the fitted zoom happened to be 10, the loop below would pass even for commands that do
    // nothing.
    ASSERT_NE(fitted, 10);
    for (const char* name : {"mnuViewFit", "cmdFitInView"}) {
        SCOPED_TRACE(name);
        // Sets the zoom back for each name, so the second command cannot pass on the result of the
        // first.
        drawing->SetZoom(10);
        Run(name);
        EXPECT_EQ(drawing->GetEditor()->GetZoom(), fitted);
    }
}

// The marking window pastes what the clipboard offers: a text goes into the selected elements.
TEST_F(WindowCommands, PastingIntoAMarkingTakesTheClipboardsText) {
    Window().show();
    auto* marking = static_cast<TfrmBesEdit*>(Open(Kind::Marking));
    marking->SelectAll();
    const TDMarking* document = marking->GetEditor()->GetMarking();
    // The elements start out empty; a text found later can then only have come from pasting.
    ASSERT_EQ(document->GetContent(0, 0, 0, 0)->GetType(), kContentTypeEmpty);
    for (const char* name : {"mnuEditPaste", "cmdPaste"}) {
        SCOPED_TRACE(name);
        // Empties the elements between the rounds, or the text pasted by the menu item would still
        // be there when the button is tested.
        marking->DeleteSelection();
        QGuiApplication::clipboard()->setText("pasted");
        Run(name);
        EXPECT_EQ(document->GetContent(0, 0, 0, 0)->GetType(), kContentTypeText);
        // The stencil was made with two elements and both are selected, so the text has to arrive
        // in the second as well as in the first.
        EXPECT_EQ(document->GetContent(0, 0, 0, 1)->GetType(), kContentTypeText);
    }
    EXPECT_TRUE(boxes_.empty());
}

// The alignment buttons show the selection's alignment of the active window; once the last
// document is closed none stays pressed.
TEST_F(WindowCommands, NoAlignmentButtonStaysPressedAfterTheLastDocumentCloses) {
    Window().show();
    const char* alignments[] = {"cmdAlignLeft",     "cmdAlignCenter",     "cmdAlignRight",
                                "cmdAlignTop",      "cmdAlignMiddle",     "cmdAlignBottom",
                                "mnuEditAlignLeft", "mnuEditAlignCenter", "mnuEditAlignRight",
                                "mnuEditAlignTop",  "mnuEditAlignMiddle", "mnuEditAlignBottom"};
    for (Kind kind : {Kind::Marking, Kind::Strip}) {
        QWidget* window = Open(kind);
        // Open leaves the strip selected but not the marking, so the marking's elements are
        // selected here before they are aligned.
        if (auto* marking = dynamic_cast<TfrmBesEdit*>(window))
            marking->SelectAll();
        Settle();
        Run("cmdAlignCenter");
        Run("cmdAlignBottom");
        // Without a pressed button before closing, the final check would prove nothing. The button
        // and the menu item are each checked once, though both alignments were set with the
        // buttons.
        ASSERT_TRUE(Command("cmdAlignCenter")->isChecked());
        ASSERT_TRUE(Command("mnuEditAlignBottom")->isChecked());
        answer_ = IDNO;                               // the close question: do not save
        Window().MdiClient()->closeActiveSubWindow(); // Ctrl+F4
        Settle();
        // Confirms that the window really closed. It also means that the strip's round starts
        // without a document left over from the marking's.
        ASSERT_TRUE(Window().MdiClient()->subWindowList().isEmpty());
        for (const char* name : alignments)
            EXPECT_FALSE(Command(name)->isChecked()) << name;
    }
}

// The strip window saves the blocks of its selected cells under the name the main window's
// stencil dialog gives, and the explorer lists the new file.
class SaveAsStencil : public WindowCommands {
protected:
    // Calls the base fixture's SetUp and not that of WindowCommands, which would make the main
    // window at once. The window reads its folders when it starts, so they must exist and be
    // stored before the first call of Window().
    void SetUp() override {
        MainWindowFixture::SetUp();
        std::filesystem::create_directory(Work());
        std::filesystem::create_directory(Library());
        WritePrefWorkDir(Work());
        WritePrefUsrTemplateDir(Library());
        Window().show();
        fileDialogs_.emplace();
    }
    void TearDown() override {
        // The answered dialogs end before the main window's fixture is taken down; the optional is
        // there to control this moment.
        fileDialogs_.reset();
        WindowCommands::TearDown();
    }
    std::string Work() const { return files_.path() + "/work"; }
    std::string Library() const { return files_.path() + "/library"; }
    // Finds the menu item by its caption in the current language. Returns null if no item has that
    // text, which the tests check before using it.
    QAction* SaveItem(TfrmStripEdit* strip) {
        for (QAction* item : strip->PopupMenu()->actions())
            if (item->text() == GetUiTextQ("IDS_DOCU_popSaveAsStencil"))
                return item;
        return nullptr;
    }

    // The paths to be given to the coming file dialogs. With nothing queued a dialog counts as
    // cancelled, which the first save of the test below relies on.
    std::deque<std::string>& Answers() { return fileDialogs_->answers; }
    const std::vector<FileDialogRequest>& Requests() const { return fileDialogs_->requests; }

    TempFolder files_;
    std::optional<AnsweredFileDialogs> fileDialogs_;
};

TEST_F(SaveAsStencil, WritesTheSelectedBlocksUnderTheChosenNameAndRefreshesTheExplorer) {
    auto* strip = static_cast<TfrmStripEdit*>(Open(Kind::Strip));
    QAction* save = SaveItem(strip);
    ASSERT_NE(save, nullptr);
    // The starting point for the later count of 1, which then has to be the file just saved.
    ASSERT_EQ(Window().Explorer()->lstPrjFiles->count(), 0);

    // Cancelled: nothing is written.
    Q_EMIT strip->PopupMenu()->aboutToShow();
    // The item's state is set when the menu is about to show. The test emits that signal itself,
    // as the menu is never really opened.
    ASSERT_TRUE(save->isEnabled());
    save->trigger();
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0].kind, FileDialogKind::Save);
    EXPECT_EQ(Requests()[0].folder.toStdString(), Library()); // stencils go to the library
    EXPECT_TRUE(std::filesystem::is_empty(Work()));

    // Chosen: the stencil file gets its extension, the explorer lists it, and it opens again
    // as a strip.
    Answers().push_back(Work() + "/part");
    save->trigger();
    // The answer was "part" without an extension; the file has to be "part.lqsx". It is put in the
    // work folder, although the dialog proposes the library, because the explorer's list checked
    // here shows the work folder.
    const std::string written = Work() + "/part.lqsx";
    ASSERT_TRUE(std::filesystem::is_regular_file(written));
    EXPECT_EQ(Window().Explorer()->lstPrjFiles->count(), 1);
    EXPECT_TRUE(boxes_.empty());
    Window().OpenDocument(written);
    Settle();
    EXPECT_EQ(WindowClassOf(Window().ActiveChild()), TDWindowClass::Strip);
    // The original strip is still open and is a strip window as well, so the class alone would not
    // show that a new window was opened.
    EXPECT_NE(Window().ActiveChild(), strip);
}

TEST_F(SaveAsStencil, IsOfferedOnlyForSelectedCellsAndReportsAFailedWrite) {
    auto* strip = static_cast<TfrmStripEdit*>(Open(Kind::Strip));
    QAction* save = SaveItem(strip);
    ASSERT_NE(save, nullptr);
    // Takes back the selection that Open made, leaving a strip with blocks but no selected cell.
    strip->GetEditor()->SelectAll(TDPtlStripEditor::kUnmark);
    Q_EMIT strip->PopupMenu()->aboutToShow();
    EXPECT_FALSE(save->isEnabled());
    // Duplicating a block needs selected cells, too, so both items have to follow the same rule.
    EXPECT_EQ(save->isEnabled(), strip->popDuplicateBlock->isEnabled());

    // A folder that does not exist: the failure is shown, nothing is listed.
    strip->GetEditor()->SelectAll(TDPtlStripEditor::kMark);
    Q_EMIT strip->PopupMenu()->aboutToShow();
    ASSERT_TRUE(save->isEnabled());
    Answers().push_back(Work() + "/missing/part");
    save->trigger();
    // Exactly one message: the failure must neither pass in silence nor be reported twice.
    EXPECT_EQ(boxes_.size(), 1u);
    // Saving must not create the missing folder on its way.
    EXPECT_FALSE(std::filesystem::exists(Work() + "/missing"));
    EXPECT_EQ(Window().Explorer()->lstPrjFiles->count(), 0);
}

} // namespace
