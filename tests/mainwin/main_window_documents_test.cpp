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
#include "windows/markings/frm_edit_marking.h"
#include "windows/templates/frm_edit_stencil.h"

#include <QAction>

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

} // namespace
