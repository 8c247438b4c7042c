// The document commands as the main window offers them: files named by a command line or handed
// over open in the window of their kind, and the File menu's commands act on the active window.
#include "answered_file_dialogs.h"
#include "main_window_fixture.h"

#include "../marking/sample_marking.h"
#include "dialogs/conventions/file_dialogs.h"
#include "editors/markings/marking_editor.h"
#include "foundation/documents/document_file.h"
#include "foundation/program/preferences.h"
#include "mainwin/documents/document_commands.h"
#include "mainwin/documents/document_windows.h"
#include "mainwin/explorer/explorer.h"
#include "mainwin/explorer/explorer_host.h"
#include "temp_folder.h"
#include "vector/model/vec_document.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_line.h"
#include "view/ui/graphic_edit.h"
#include "view/ui/vector_view_widget.h"
#include "windows/drawings/frm_edit_vector.h"
#include "windows/markings/frm_edit_marking.h"
#include "windows/templates/frm_edit_stencil.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolBar>

#include <deque>
#include <fstream>

namespace {

class MainWindowDocuments : public MainWindowFixture {
protected:
    std::string Path(const char* name) const { return files_.path() + "/" + name; }
    // A content collection of one text for the first content of a carrier, naming the target
    // document given (none for empty).
    std::string WriteCollection(const std::string& target) const {
        const std::string path = Path("fill.xml");
        std::ofstream(path, std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ContentCollection>\n"
            << (target.empty() ? "" : "<UsingDocument FileName=\"" + target + "\"/>\n")
            << "<MarkingCarriers><MarkingCarrier><Contents>"
               "<Content><Type>Text</Type><TextContent><String>X1</String></TextContent></Content>"
               "</Contents></MarkingCarrier></MarkingCarriers></ContentCollection>\n";
        return path;
    }
    QWidget* Active() { return Window().ActiveChild(); }

    TempFolder files_;
    AnsweredFileDialogs fileDialogs_;
    std::deque<std::string>& answers_ = fileDialogs_.answers;
    std::vector<FileDialogRequest>& requests_ = fileDialogs_.requests;
};

TEST_F(MainWindowDocuments, FilesOfACommandLineOpenInTheWindowsOfTheirKind) {
    const auto marking = test_support::MarkingOf({{2}}, 1);
    ASSERT_TRUE(SaveDocumentXml(Path("job.lqcx").c_str(), marking.get()));
    ASSERT_TRUE(SaveDocumentXml(Path("part.lqsx").c_str(), marking->GetStencil(0, 0)));
    Window().ProcessCommandLine("ptl \"" + Path("job.lqcx") + "\" \"" + Path("part.lqsx") + "\"");
    Settle();
    const QList<QMdiSubWindow*> windows = Window().MdiClient()->subWindowList();
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(WindowClassOf(windows[0]->widget()), TDWindowClass::Marking);
    // The stencil editors work because the main window holds their shared resources.
    EXPECT_EQ(WindowClassOf(windows[1]->widget()), TDWindowClass::Stencil);
    EXPECT_EQ(WindowFileName(windows[1]->widget()), Path("part.lqsx"));
    EXPECT_TRUE(boxes_.empty());

    // Handed over again: the open window comes to the front, nothing opens twice.
    Window().OpenDocument(Path("job.lqcx"));
    EXPECT_EQ(Window().MdiClient()->subWindowList().size(), 2);
    EXPECT_EQ(Active(), windows[0]->widget());
}

TEST_F(MainWindowDocuments, TheFileMenuCreatesAndSavesTheActiveDocument) {
    Command("mnuFileNewInkjet")->trigger();
    Settle();
    auto* window = dynamic_cast<TfrmBesEdit*>(Active());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle().toStdString(), Window().NewDocumentName().toStdString());
    window->GetEditor()->GetEditJournal().Unsaved();
    Settle(); // the save command follows the modified flag

    answers_.push_back(Path("jet"));
    Command("mnuFileSave")->trigger();
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].kind, FileDialogKind::Save);
    EXPECT_EQ(window->GetFileName(), Path("jet.lqix"));
    EXPECT_FALSE(window->GetEditor()->IsModified());
    EXPECT_EQ(DetectDocumentKind(Path("jet.lqix").c_str()).format, kDocumentFormXml);

    // The open command offers the documents of the work folder.
    Command("cmdOpen")->trigger();
    ASSERT_EQ(requests_.size(), 2u);
    EXPECT_EQ(requests_[1].kind, FileDialogKind::Open);
    EXPECT_EQ(requests_[1].folder.toStdString(), Window().WorkFolder());
}

TEST_F(MainWindowDocuments, ACollectionNamingItsTargetOpensItCaptionedWithTheCollection) {
    TempFolder templates;
    WritePrefSysTemplateDir(templates.path());
    const auto marking = test_support::MarkingOf({{2}}, 1);
    ASSERT_TRUE(SaveDocumentXml((templates.path() + "/target.lqcx").c_str(), marking.get()));
    Window().OpenDocument(WriteCollection("target.lqcx"));
    auto* window = dynamic_cast<TfrmBesEdit*>(Active());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle().toStdString(), "fill.xml");
    EXPECT_EQ(window->GetFileName(), templates.path() + "/target.lqcx");
    EXPECT_EQ(test_support::TextAt(*window->GetEditor()->GetMarking(), 0, 0, 0, 0), "X1");
    EXPECT_TRUE(boxes_.empty());
}

// A collection without a target pours into the open marking as one action of its editor: one
// undo step, which takes back the collection alone, and the marking marked modified.
TEST_F(MainWindowDocuments, ACollectionIntoTheOpenMarkingIsOneStepAndMarksIt) {
    const auto marking = test_support::MarkingOf({{2}}, 1);
    ASSERT_TRUE(SaveDocumentXml(Path("job.lqcx").c_str(), marking.get()));
    Window().OpenDocument(Path("job.lqcx"));
    auto* window = dynamic_cast<TfrmBesEdit*>(Active());
    ASSERT_NE(window, nullptr);
    TDPtlMarkingEditor& editor = *window->GetEditor();
    editor.SetPageName(0, "First"); // an edit of its own before, then saved
    editor.GetEditJournal().Saved();
    const int steps = editor.GetUndoBuffer().GetIndex();
    Window().OpenDocument(WriteCollection(""));
    EXPECT_EQ(Active(), window);
    EXPECT_EQ(test_support::TextAt(*editor.GetMarking(), 0, 0, 0, 0), "X1");
    EXPECT_TRUE(editor.IsModified());
    EXPECT_EQ(editor.GetUndoBuffer().GetIndex(), steps + 1);
    EXPECT_TRUE(boxes_.empty());
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(test_support::TextAt(*editor.GetMarking(), 0, 0, 0, 0), "");
    char name[80] = {};
    editor.GetPageName(0, name, sizeof name);
    EXPECT_STREQ(name, "First");
}

TEST_F(MainWindowDocuments, TheExplorerStartsMarkingsAndInsertsStencilsThroughTheCommands) {
    const auto marking = test_support::MarkingOf({{2}}, 1);
    ASSERT_TRUE(SaveDocumentXml(Path("form.lqtx").c_str(), marking->GetTemplate()));
    ASSERT_TRUE(SaveDocumentXml(Path("part.lqsx").c_str(), marking->GetStencil(0, 0)));
    TDExplorerHost& host = Window().Explorer()->Host();
    ASSERT_TRUE(host.newFromTemplate && host.insertStencilFile);
    host.newFromTemplate(Path("form.lqtx"));
    auto* window = dynamic_cast<TfrmBesEdit*>(Active());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), Window().NewDocumentName());
    host.insertStencilFile(Path("part.lqsx"), kInsertStencilFromCommand);
    EXPECT_EQ(window->GetEditor()->GetEditMode(), TDPtlMarkingEditor::kModePlace);
    EXPECT_TRUE(boxes_.empty());
}

// After File > Save and Save as, and after a Save as cancelled, the document that had the
// keyboard has it again: its edit keys act at once. A marking's contents are cut with Ctrl+A and
// Ctrl+X, a drawing's objects deleted with Ctrl+A and Delete; Undo, a key of the main window,
// brings them back after the command.
TEST_F(MainWindowDocuments, AfterASaveTheDocumentsEditKeysActAtOnce) {
    const auto marking = test_support::MarkingOf({{2}}, 1);
    for (int element = 0; element < 2; ++element)
        marking->GetContent(0, 0, 0, element)->SetText(u"AB");
    TDVecDocument drawing(TDMatPoint(0, 0), TDMatPoint(100000, 80000));
    for (int i = 0; i < 2; ++i) {
        auto* line = new TDVecLine();
        line->SetPoints(TDMatPoint(5000, 5000 + i * 20000), TDMatPoint(60000, 10000 + i * 20000));
        drawing.GetModel()->AddObject(line);
    }
    struct Kind {
        const char* file;
        const TDXmlWritable* document; // written to the file before each case
        QKeyCombination takeAway;      // pressed after Ctrl+A
        std::function<QWidget*(QWidget*)> viewport;
        std::function<int(QWidget*)> count; // of what the key takes away
    };
    const Kind markingKind{
        "job.lqcx", marking.get(), Qt::CTRL | Qt::Key_X,
        [](QWidget* w) { return static_cast<TfrmBesEdit*>(w)->GetSurface()->viewport(); },
        [](QWidget* w) {
            const TDMarking& shown = *static_cast<TfrmBesEdit*>(w)->GetEditor()->GetMarking();
            return int(test_support::TextAt(shown, 0, 0, 0, 0) == "AB") +
                   int(test_support::TextAt(shown, 0, 0, 0, 1) == "AB");
        }};
    const Kind drawingKind{
        "plan.lqdx", &drawing, QKeyCombination(Qt::Key_Delete),
        [](QWidget* w) { return static_cast<TfrmVecEdit*>(w)->GetView()->viewport(); },
        [](QWidget* w) {
            return int(
                static_cast<TfrmVecEdit*>(w)->GetDocument()->GetModelConst()->GetObjectCount());
        }};
    struct Case {
        const char* name;
        const Kind& kind;
        const char* command;
        const char* answer; // the Save as dialog's; null cancels it
    };
    const Case cases[] = {
        {"marking, Save", markingKind, "cmdSave", nullptr},
        {"marking, Save as", markingKind, "mnuFileSaveAs", "job2"},
        {"marking, Save as cancelled", markingKind, "mnuFileSaveAs", nullptr},
        {"drawing, Save", drawingKind, "cmdSave", nullptr},
        {"drawing, Save as", drawingKind, "mnuFileSaveAs", "plan2"},
    };
    // The user's keys go to the widget with the keyboard, else to the active window.
    const auto press = [](QKeyCombination key) {
        QWidget* keyboard = QApplication::focusWidget();
        QTest::keyClick(keyboard ? keyboard : QApplication::activeWindow(), key.key(),
                        key.keyboardModifiers());
        Settle();
    };
    const auto takeAway = [&press](const Kind& kind) {
        press(Qt::CTRL | Qt::Key_A);
        press(kind.takeAway);
    };
    Window().show();
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SaveDocumentXml(Path(c.kind.file).c_str(), c.kind.document));
        Window().OpenDocument(Path(c.kind.file));
        Settle();
        QWidget* document = Active();
        ASSERT_NE(document, nullptr);
        QTest::mouseClick(c.kind.viewport(document), Qt::LeftButton, {}, QPoint(3, 3));
        ASSERT_TRUE(document->isAncestorOf(QApplication::focusWidget()));
        takeAway(c.kind);
        ASSERT_EQ(c.kind.count(document), 0);

        if (c.answer)
            answers_.push_back(Path(c.answer));
        QAction* command = Command(c.command);
        ASSERT_TRUE(command->isEnabled());
        if (QWidget* button = Window().ToolBar("tlbMain")->widgetForAction(command))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            command->trigger();
        Settle();
        press(Qt::CTRL | Qt::Key_Z);
        ASSERT_EQ(c.kind.count(document), 2);
        takeAway(c.kind);
        EXPECT_EQ(c.kind.count(document), 0);
        EXPECT_TRUE(document->isAncestorOf(QApplication::focusWidget()));
        answer_ = IDNO; // closing asks to save the change: No
        Window().MdiClient()->closeAllSubWindows();
        answer_ = IDOK;
        Settle();
    }
}

} // namespace
