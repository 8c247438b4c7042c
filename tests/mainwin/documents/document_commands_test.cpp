/*
 * Drives the commands that open, create, save and insert documents against real files in a folder
 * of the test, with dialogs, message boxes and host services replaced by recorders. A test has a
 * document file written, sets the answer a dialog is to give, calls the command, then looks at the
 * active window, the recorded requests and messages, and the file on disk. The recorders are
 * shared state: a dialog without an answer counts as cancelled, and their lists grow with each
 * call until a test clears them. OpenDocument's result matters throughout: 0 stands for a missing
 * file, one that is already open, or a template extension on unsuitable content, while a file
 * refused by its tag or damaged inside still gives 1.
 */
#include "documents_test_support.h"
#include "named_file_message.h"

#include "dialogs/forms/dlg_free_format.h"
#include "editors/markings/marking_editor.h"
#include "foundation/documents/meta_information.h"
#include "foundation/program/preferences.h"
#include "foundation/system/long_date.h"
#include "mainwin/documents/document_windows.h"
#include "marking/strips/strip.h"
#include "marking/template/marking_frame.h"
#include "marking/template/marking_stencil.h"
#include "marking/template/marking_template.h"
#include "platform/files/safe_file_writer.h"
#include "platform/input/system_beep.h"
#include "view/hit_info.h"
#include "view/screen_engine.h"
#include "view/ui/graphic_edit.h"
#include "view/ui/vector_view_widget.h"
#include "windows/drawings/frm_edit_vector.h"
#include "windows/markings/frm_edit_marking.h"
#include "windows/strips/frm_edit_strip.h"
#include "windows/templates/frm_edit_frame.h"
#include "windows/templates/frm_edit_stencil.h"

#include "child_process.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace documents_test;

namespace {

// Writes one document file of a kind in the test's folder.
class Fixtures {
public:
    // The folder comes without a trailing slash, since the helpers put one between it and the
    // name. Two files written under one name share one path, so tests that need both give them
    // different names.
    explicit Fixtures(std::string folder) : folder_(std::move(folder)) {}

    // The extension is not checked against the binary flag. The caller has to pair them, as in
    // "m.lqcx" for the XML form and "i.lqc" with true for the binary one.
    std::string Marking(const std::string& name, bool binary = false) const {
        const auto marking = SampleMarking();
        return Save(name, marking.get(), binary);
    }
    // Saves just the template part of the sample marking. The marking is held in a local until
    // Save has returned, because the template is reached through it; the frame and stencil helpers
    // work the same way.
    std::string Template(const std::string& name, bool binary = false) const {
        const auto marking = SampleMarking();
        return Save(name, marking->GetTemplate(), binary);
    }
    std::string Frame(const std::string& name, bool binary = false) const {
        const auto marking = SampleMarking();
        return Save(name, marking->GetFrame(), binary);
    }
    std::string Stencil(const std::string& name, bool binary = false) const {
        const auto marking = SampleMarking();
        return Save(name, marking->GetStencil(0, 0), binary);
    }
    // The corners are in thousandths of a millimetre, so the page is 60 by 40 mm. The test of the
    // fitted view relies on these numbers when it asks where 60000 and 40000 fall on the screen.
    std::string Drawing(const std::string& name, bool binary = false) const {
        TDVecDocument drawing(TDMatPoint(0, 0), TDMatPoint(60000, 40000));
        return Save(name, &drawing, binary);
    }
    // A strip read from the corpus and written in the binary form.
    std::string StripBinary(const std::string& corpusFile, const std::string& name) const {
        // The XML source stays in the folder beside the binary result: for the name "c.lqc" it is
        // "c.lqc.xml". A test that counts the files in the folder has to reckon with both.
        const std::string source = Corpus(corpusFile, name + ".xml");
        int code = 0;
        // The reader is picked by the tag detected in the file, so one helper serves the different
        // strip classes.
        std::unique_ptr<TDAbstractReadable> read(ReadXmlDocumentFile(
            DetectDocumentKind(source.c_str()).tag, source.c_str(), nullptr, &code));
        // The cast gives null both when reading failed and when the class has no binary form. The
        // check below then fails and prints the reader's code, which tells the two cases apart.
        auto* strip = dynamic_cast<TDBinaryWritable*>(read.get());
        const std::string path = folder_ + "/" + name;
        EXPECT_TRUE(strip && SaveDocumentBinary(path.c_str(), strip)) << code;
        return path;
    }
    std::string Corpus(const std::string& corpusFile, const std::string& name) const {
        return CopyCorpusFile(corpusFile, folder_ + "/" + name);
    }
    // Makes a file of 1024 bytes that holds a header and zeros after it. That is enough for the
    // detection, which goes by the tag, but there is no document content, so it suits commands
    // that decide before reading any further.
    std::string Header(const std::string& name, const char* tag) const {
        DocumentHeader header{kDocumentMagic, TagOf(tag), 0x02000100, 1024, 28, 0, 0};
        std::string bytes(1024, '\0');
        // The header is copied as it lies in memory, so the struct must stay trivially copyable
        // and no larger than the 1024 bytes reserved for it.
        std::memcpy(bytes.data(), &header, sizeof(header));
        WriteAll(folder_ + "/" + name, bytes);
        return folder_ + "/" + name;
    }
    std::string Text(const std::string& name, const std::string& text) const {
        WriteAll(folder_ + "/" + name, text);
        return folder_ + "/" + name;
    }

private:
    // T keeps the static type of the document, so the same body serves markings, templates,
    // frames, stencils and drawings. A failed save is noted with the path but the path is still
    // returned; the test goes on and will fail again where it uses the file.
    template <typename T>
    std::string Save(const std::string& name, T* document, bool binary) const {
        const std::string path = folder_ + "/" + name;
        EXPECT_TRUE(binary ? SaveDocumentBinary(path.c_str(), document)
                           : SaveDocumentXml(path.c_str(), document))
            << path;
        return path;
    }

    std::string folder_;
};

class DocumentCommandsTest : public DocumentsTest {
protected:
    Fixtures fixtures{files.path()};

    // Gives null when the active window is of another class and also when there is none, so tests
    // assert the result before they use it.
    template <typename W> W* ActiveAs() { return dynamic_cast<W*>(Active()); }
    TDPtlBaseEditor* EditorOf(QWidget* window) {
        auto* editorWindow = dynamic_cast<TDEditorWindow*>(window);
        return editorWindow ? editorWindow->GetBaseEditor() : nullptr;
    }
    // The marking in the active window, modified by a new page.
    TfrmBesEdit* OpenModifiedMarking(const std::string& path) {
        EXPECT_EQ(commands.OpenDocument(path), 1);
        auto* window = ActiveAs<TfrmBesEdit>();
        if (window) {
            // Marks the journal as unsaved, which is enough for IsModified to give true, and
            // leaves the content as it was loaded. Tests that must recognise the saved content
            // insert a page themselves.
            window->GetEditor()->GetEditJournal().Unsaved();
        }
        // Null when the file opened in a window of another class or in none; callers assert on it.
        return window;
    }
};

// One row of the table of class tags. A row either names a window class and leaves the message
// null, or has None as its window and gives the message key and icon; the loop reads just the half
// that applies.
struct OpenCase {
    // Four characters as they stand in the file. The word "none" is the exception: it marks a file
    // without a tag, for which the detection must give 0.
    const char* tag;
    // Called when the row's turn comes, not when the table is built, so a later row may write a
    // file name again.
    std::function<std::string(const Fixtures&)> write;
    TDWindowClass window; // None: a message instead
    bool named;           // the window shows the file, not a new document
    const char* message;
    // Joined with MB_OK for the comparison; 0 in the rows that open a window, where it is not
    // read.
    UINT icon;
};

TEST_F(DocumentCommandsTest, EveryClassTagOpensInItsWindowOrGivesItsMessage) {
    using W = TDWindowClass;
    const OpenCase cases[] = {
        {"mark", [](const Fixtures& f) { return f.Marking("m.lqcx"); }, W::Marking, true, nullptr,
         0},
        {"insc",
         [](const Fixtures& f) {
             // The sample is saved in the binary form under the tag of its own class and then has
             // the tag in the file replaced. The content stays that of a marking, so the row shows
             // that this tag too leads to the marking window. The other retagged rows work alike.
             const std::string path = f.Marking("i.lqc", true);
             RetagBinary(path, "insc");
             return path;
         },
         W::Marking, true, nullptr, 0},
        {"mstx", [](const Fixtures& f) { return f.Stencil("s.lqsx"); }, W::Stencil, true, nullptr,
         0},
        {"stnc",
         [](const Fixtures& f) {
             const std::string path = f.Stencil("s.lqs", true);
             RetagBinary(path, "stnc");
             return path;
         },
         W::Stencil, true, nullptr, 0},
        {"mfrm", [](const Fixtures& f) { return f.Frame("f.lqfx"); }, W::Frame, true, nullptr, 0},
        {"fram",
         [](const Fixtures& f) {
             const std::string path = f.Frame("f.lqf", true);
             RetagBinary(path, "fram");
             return path;
         },
         W::Frame, true, nullptr, 0},
        {"docu", [](const Fixtures& f) { return f.Drawing("d.lqdx"); }, W::Drawing, true, nullptr,
         0},
        {"draw",
         [](const Fixtures& f) {
             const std::string path = f.Drawing("d.lqd", true);
             RetagBinary(path, "draw");
             return path;
         },
         W::Drawing, true, nullptr, 0},
        {"stcx",
         [](const Fixtures& f) { return f.Corpus("strip_document/continuous_xml", "c.lqcx"); },
         W::Strip, true, nullptr, 0},
        {"stlx", [](const Fixtures& f) { return f.Corpus("strip_document/label_xml", "l.lqcx"); },
         W::Strip, true, nullptr, 0},
        // The generic strip tag holds a continuous strip.
        {"strx",
         [](const Fixtures& f) {
             const std::string path = f.StripBinary("strip_document/continuous_xml", "c.lqc");
             RetagBinary(path, "strx");
             return path;
         },
         W::Strip, true, nullptr, 0},
        // Templates by their content, whatever the extension: a new marking.
        {"mtmp", [](const Fixtures& f) { return f.Template("t.lqcx"); }, W::Marking, false, nullptr,
         0},
        {"tmpl",
         [](const Fixtures& f) {
             const std::string path = f.Template("t.lqc", true);
             RetagBinary(path, "tmpl");
             return path;
         },
         W::Marking, false, nullptr, 0},
        {"tmpn",
         [](const Fixtures& f) {
             // The content here is a whole marking, not its template part, and the extension is
             // that of a marking. The tag "tmpn" alone makes it open as a new, unnamed document.
             const std::string path = f.Marking("n.lqc", true);
             RetagBinary(path, "tmpn");
             return path;
         },
         W::Marking, false, nullptr, 0},
        {"mmst", [](const Fixtures& f) { return f.Corpus("marked_stencil/xml", "ms.lqsx"); },
         W::None, false, "IDS_DocNichtEditierbar", MB_ICONINFORMATION},
        {"mstn",
         [](const Fixtures& f) {
             const std::string path = f.Corpus("marked_stencil/binary", "ms.lqs");
             RetagBinary(path, "mstn");
             return path;
         },
         W::None, false, "IDS_DocNichtEditierbar", MB_ICONINFORMATION},
        {"abcd", [](const Fixtures& f) { return f.Header("x.lqcx", "abcd"); }, W::None, false,
         "IDS_DocIstKeinPrgDoc", MB_ICONERROR},
        {"none", [](const Fixtures& f) { return f.Text("notes.lqcx", "just some text\n"); },
         W::None, false, "IDS_DocIstKeinPrgDoc", MB_ICONERROR},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.tag);
        // Rows must not see each other's windows or messages: the checks below count exactly one
        // window or none and read the first message. Closed windows may still wait for their
        // deletion, hence the second call before the next file is opened.
        area.closeAllSubWindows();
        DeletePending();
        messages.shown.clear();
        const std::string path = c.write(fixtures);
        // Checks the fixture before the command. If writing or retagging had gone wrong, the row
        // would otherwise test a different tag from the one it names.
        ASSERT_EQ(DetectDocumentKind(path.c_str()).tag,
                  std::string(c.tag) == "none" ? 0u : TagOf(c.tag));

        // The result is 1 even for the rows that end in a message without a window. Success
        // therefore has to be judged by the windows and messages, not by this number.
        EXPECT_EQ(commands.OpenDocument(path), 1);
        if (c.window == W::None) {
            EXPECT_EQ(Windows(), 0);
            ASSERT_EQ(messages.shown.size(), 1u);
            const bool loadResult = std::string(c.message).starts_with("IDS_ERR_");
            EXPECT_EQ(messages.shown[0].text, loadResult
                                                  ? NamedFileMessage(path, GetUiText(c.message))
                                                  : MessageFor(c.message, path));
            EXPECT_EQ(messages.shown[0].type, UINT(MB_OK | c.icon));
            continue;
        }
        EXPECT_TRUE(messages.shown.empty())
            << platform::WideToUtf8(messages.shown.empty() ? u"" : messages.shown[0].text);
        ASSERT_EQ(Windows(), 1);
        QWidget* window = Active();
        EXPECT_EQ(WindowClassOf(window), c.window);
        EXPECT_TRUE(area.subWindowList()[0]->isMaximized());
        // A template row expects an empty file name and the caption "Untitled", because the window
        // holds a new document. For the other rows it is the full path and the bare file name,
        // such as "m.lqcx".
        EXPECT_EQ(WindowFileName(window), c.named ? path : std::string());
        EXPECT_EQ(Caption(window), c.named ? FileNameOnly(path) : std::string("Untitled"));
    }
}

TEST_F(DocumentCommandsTest, AContentCollectionGoesToTheCollectionServiceAndOpensNoWindow) {
    // A bare header will do, because the command passes the path on to the host and opens nothing
    // itself.
    const std::string path = fixtures.Header("fill.lqcx", "cntc");
    EXPECT_EQ(commands.OpenDocument(path), 1);
    EXPECT_EQ(host.collections, std::vector<std::string>{path});
    EXPECT_EQ(Windows(), 0);
}

TEST_F(DocumentCommandsTest, ACollectionTargetOpensCaptionedWithTheCollectionsName) {
    const std::string target = fixtures.Marking("target.lqcx");
    const std::string collection = fixtures.Header("fill.lqcx", "cntc");
    TDCollectionTarget opened;
    // Stands in for the collection service and runs while OpenDocument is still at work on the
    // collection. The target is opened from inside that call. OpenCollectionTarget is given
    // nothing but the target's path and kind, so the caption "fill.lqcx" expected below has to
    // come from the opening in progress.
    host.collection = [&](const std::string&) {
        opened = commands.OpenCollectionTarget(target, DetectDocumentKind(target.c_str()));
        return bool(opened);
    };
    commands.OpenDocument(collection);
    ASSERT_TRUE(opened);
    auto* window = ActiveAs<TfrmBesEdit>();
    ASSERT_NE(window, nullptr);
    // The target pours into the window's document.
    const auto pouredInto = [](const TDCollectionTarget& into) {
        // A target is a function that takes a callback and hands it the document to fill. This
        // callback notes the document's address and changes nothing. If the target did not call
        // it, the pointer would stay null and the comparison with the window's document would
        // fail.
        const TDBaseDocument* document = nullptr;
        into([&document](TDBaseDocument& poured) {
            document = &poured;
            return false;
        });
        return document;
    };
    EXPECT_EQ(pouredInto(opened), window->GetEditor()->GetDocument());
    EXPECT_EQ(Caption(window), "fill.lqcx");
    EXPECT_EQ(pouredInto(commands.ActiveCollectionTarget()), window->GetEditor()->GetDocument());
    // Opening the target may have updated the interface already, so the count is taken here and
    // one more is expected.
    const int updates = host.uiUpdates;
    commands.CollectionTargetChanged();
    EXPECT_EQ(host.uiUpdates, updates + 1);

    // A drawing is no target; without a marking or strip window there is none.
    const std::string drawing = fixtures.Drawing("d.lqdx");
    // The file exists and is a valid drawing; it is the kind passed along with it that rules it
    // out and makes the target empty.
    EXPECT_FALSE(commands.OpenCollectionTarget(drawing, DetectDocumentKind(drawing.c_str())));
    area.closeAllSubWindows();
    DeletePending();
    EXPECT_FALSE(commands.ActiveCollectionTarget());
}

TEST_F(DocumentCommandsTest, ATemplateExtensionAlwaysGivesANewMarking) {
    // A marking saved under a template extension is a template.
    const std::string path = fixtures.Marking("form.lqtx");
    EXPECT_EQ(commands.OpenDocument(path), 1);
    EXPECT_EQ(commands.OpenDocument(path), 1); // never "already open"
    ASSERT_EQ(Windows(), 2);
    for (QMdiSubWindow* sub : area.subWindowList()) {
        EXPECT_EQ(WindowClassOf(sub->widget()), TDWindowClass::Marking);
        EXPECT_EQ(WindowFileName(sub->widget()), "");
        EXPECT_EQ(Caption(sub->widget()), "Untitled");
    }
    // The same content under a marking extension is that file.
    const std::string marking = fixtures.Marking("form.lqcx");
    EXPECT_EQ(commands.OpenDocument(marking), 1);
    EXPECT_EQ(WindowFileName(Active()), marking);
}

TEST_F(DocumentCommandsTest, AFileThatIsNoTemplateGivesNoNewMarking) {
    // A template extension sends the file down the path for new markings, where a drawing cannot
    // be used. The outcome differs from that of an unknown tag under an ordinary extension: the
    // result is 0 instead of 1 and the icon is the information one, though the text is the same.
    const std::string path = fixtures.Drawing("drawing.lqtx");
    EXPECT_EQ(commands.OpenDocument(path), 0);
    EXPECT_EQ(Windows(), 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, MessageFor("IDS_DocIstKeinPrgDoc", path));
    EXPECT_EQ(messages.shown[0].type, UINT(MB_OK | MB_ICONINFORMATION));
    // A frame is a template of a new marking.
    ASSERT_NE(commands.NewFromTemplate(fixtures.Frame("f.lqfx")), nullptr);
    // The way in decides what a frame file becomes. NewFromTemplate makes an untitled marking of
    // it, while OpenDocument opens the same kind of file for editing in a frame window.
    EXPECT_EQ(Caption(Active()), "Untitled");
}

TEST_F(DocumentCommandsTest, AMissingFileIsReported) {
    // The path is built but no file is written. Both commands must report it in the same words,
    // one returning 0 and the other null.
    const std::string path = Path("gone.lqcx");
    EXPECT_EQ(commands.OpenDocument(path), 0);
    EXPECT_EQ(commands.NewFromTemplate(path), nullptr);
    ASSERT_EQ(messages.shown.size(), 2u);
    for (const MessageBoxRequest& shown : messages.shown) {
        EXPECT_EQ(shown.text, MessageFor("IDS_DocExistiertNicht", path));
        EXPECT_EQ(shown.type, UINT(MB_OK | MB_ICONERROR));
    }
    EXPECT_EQ(Windows(), 0);
}

TEST_F(DocumentCommandsTest, ADamagedDocumentIsReportedWithItsResultCodeAndNoWindowStays) {
    const std::string path = fixtures.Corpus("marking_xml/damaged", "broken.lqcx");
    // The damage lies behind the part that the detection reads. The tag must still be found, or
    // the command would refuse the file as unknown and the test would miss the failure while
    // reading.
    ASSERT_EQ(DetectDocumentKind(path.c_str()).tag, TDMarking::kClassTag);
    int code = 0;
    // Reading the file directly first yields the result code. The command meets the same failure
    // later, and its message must carry the text that belongs to this code.
    ASSERT_EQ(ReadXmlDocumentFile(TDMarking::kClassTag, path.c_str(), nullptr, &code), nullptr);
    EXPECT_EQ(commands.OpenDocument(path), 1);
    EXPECT_EQ(Windows(), 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, NamedFileMessage(path, GetUiText(DocumentResultKey(code))));
    EXPECT_EQ(messages.shown[0].type, UINT(MB_OK | MB_ICONERROR));
    // A widget that merely waits for its deletion would still be in the application's list, so
    // those are removed first. The search covers all widgets and not just the area's windows,
    // because a window left over from the failed load might have been taken out of the area or not
    // yet put into it.
    DeletePending();
    for (QWidget* widget : QApplication::allWidgets())
        EXPECT_EQ(dynamic_cast<TfrmBesEdit*>(widget), nullptr);
}

TEST_F(DocumentCommandsTest, ALoadFailureIsShownWhileTheMainWindowTakesInputAgain) {
    // The stencil window shows its reader's message itself, while it reads.
    const std::string stencil = fixtures.Text("broken.lqsx", "<MarkingStencil><Width>");
    const std::string marking = fixtures.Corpus("marking_xml/damaged", "broken.lqcx");
    std::vector<bool> enabled;
    SetMessageBoxHook([&](const MessageBoxRequest&) {
        // The state is noted at the moment the message appears, since afterwards it would no
        // longer show whether the user could have answered. Two entries of true also prove that
        // each of the two files gave exactly one message.
        enabled.push_back(area.isEnabled());
        return IDOK;
    });
    EXPECT_EQ(commands.OpenDocument(stencil), 1);
    EXPECT_EQ(commands.OpenDocument(marking), 1);
    EXPECT_EQ(enabled, (std::vector<bool>{true, true}));
    EXPECT_EQ(Windows(), 0);
    EXPECT_TRUE(area.isEnabled());
}

TEST_F(DocumentCommandsTest, AnOpenFileIsActivatedAndFileNamesCompareExactly) {
    const std::string lower = fixtures.Marking("b.lqcx");
    // The names differ in case alone, so the test needs a file system that keeps "b.lqcx" and
    // "B.lqcx" apart.
    const std::string upper = fixtures.Marking("B.lqcx");
    ASSERT_EQ(commands.OpenDocument(lower), 1);
    QWidget* first = Active();
    // Another name, even one that differs only in case, is another file.
    ASSERT_EQ(commands.OpenDocument(upper), 1);
    ASSERT_EQ(Windows(), 2);
    QWidget* second = Active();
    EXPECT_NE(first, second);
    EXPECT_EQ(WindowFileName(second), upper);

    // The result 0 tells that no new window was made; the open one comes to the front instead.
    EXPECT_EQ(commands.OpenDocument(lower), 0);
    EXPECT_EQ(Windows(), 2);
    EXPECT_EQ(Active(), first);
    EXPECT_TRUE(commands.ActivateOpenDocument(upper));
    EXPECT_EQ(Active(), second);
    // A name that matches no window must leave the active one as it is. The check after the two
    // failed calls holds them to that.
    EXPECT_FALSE(commands.ActivateOpenDocument(Path("b.LQCX")));
    EXPECT_FALSE(commands.ActivateOpenDocument(""));
    EXPECT_EQ(Active(), second);
}

TEST_F(DocumentCommandsTest, SaveWritesTheXmlFormUnderTheFileName) {
    const std::string path = fixtures.Marking("job.lqcx");
    TfrmBesEdit* window = OpenModifiedMarking(path);
    ASSERT_NE(window, nullptr);
    // Puts a wrong caption on the window, so that the check further down proves that saving sets
    // it anew from the file name.
    window->setWindowTitle("changed");
    // The sample has one page. With one inserted, the two pages counted after reading the file
    // back show that the new content, not the old, reached the disk.
    window->GetEditor()->Edit([](TDMarking& marking) { marking.InsertPage(1); });
    EXPECT_TRUE(commands.SaveDocument(window));
    EXPECT_FALSE(window->GetEditor()->IsModified());
    EXPECT_EQ(Caption(window), "job.lqcx");
    EXPECT_EQ(host.refreshes, 1);
    // The file is already in the XML form and has a name, so saving goes straight to it without a
    // dialog.
    EXPECT_TRUE(fileDialogs.requests.empty());
    EXPECT_TRUE(area.isEnabled());
    int code = 0;
    std::unique_ptr<TDAbstractReadable> read(
        ReadXmlDocumentFile(TDMarking::kClassTag, path.c_str(), nullptr, &code));
    auto* saved = dynamic_cast<TDMarking*>(read.get());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetPageCount(), 2);
}

TEST_F(DocumentCommandsTest, ABinaryDocumentIsSavedAsXmlUnderANewNameAndNeverOverwritten) {
    const std::string binary = fixtures.Marking("old.lqc", true);
    // The bytes are kept for the comparison below. A binary document has a file name, yet saving
    // does not use it: the command takes the way of Save As, proposes the old path without its
    // extension and writes XML under the name chosen there.
    const std::string before = ReadAll(binary);
    TfrmBesEdit* window = OpenModifiedMarking(binary);
    ASSERT_NE(window, nullptr);
    fileDialogs.Answer(Path("new")); // typed without an extension
    EXPECT_TRUE(commands.SaveDocument(window));

    ASSERT_EQ(fileDialogs.requests.size(), 1u);
    const FileDialogRequest& request = fileDialogs.requests[0];
    EXPECT_EQ(request.kind, FileDialogKind::Save);
    EXPECT_EQ(request.fileName.toStdString(), Path("old"));
    EXPECT_EQ(request.folder.toStdString(), host.project);
    EXPECT_EQ(request.filters, ConvertFileFilter(u"Markings (*.lqcx)|*.lqcx"));
    EXPECT_EQ(ReadAll(binary), before);
    // The chosen name was "new". The command added ".lqcx", the extension of the marking filter,
    // and the file on disk must be XML by its content as well as by its name.
    EXPECT_EQ(DetectDocumentKind(Path("new.lqcx").c_str()).format, kDocumentFormXml);
    EXPECT_EQ(window->GetFileName(), Path("new.lqcx"));
    EXPECT_EQ(Caption(window), "new.lqcx");
}

// One row for a kind of window: how to write its file, and what the save dialog must offer for it.
struct SaveKindCase {
    const char* name;
    std::function<std::string(const Fixtures&)> write;
    const char16_t* filter;
    // True for stencils and frames, whose dialog starts in the user's own library folder; the
    // others start in the project folder.
    bool userLibrary;
    // What the command has to add to a name typed without one.
    const char* extension;
};

TEST_F(DocumentCommandsTest, SaveAsOffersTheXmlFilterFolderAndExtensionOfTheWindowsKind) {
    const SaveKindCase cases[] = {
        {"marking", [](const Fixtures& f) { return f.Marking("a.lqcx"); },
         u"Markings (*.lqcx)|*.lqcx", false, ".lqcx"},
        {"ink-jet", [](const Fixtures& f) { return f.Corpus("marking_xml/inkjet", "i.lqix"); },
         u"Ink-jet markings (*.lqix)|*.lqix", false, ".lqix"},
        {"strip", [](const Fixtures& f) { return f.Corpus("strip_document/label_xml", "l.lqcx"); },
         u"Markings (*.lqcx)|*.lqcx", false, ".lqcx"},
        {"stencil", [](const Fixtures& f) { return f.Stencil("s.lqsx"); },
         u"Stencils (*.lqsx)|*.lqsx", true, ".lqsx"},
        {"frame", [](const Fixtures& f) { return f.Frame("f.lqfx"); }, u"Frames (*.lqfx)|*.lqfx",
         true, ".lqfx"},
        {"drawing", [](const Fixtures& f) { return f.Drawing("d.lqdx"); },
         u"Drawings (*.lqdx)|*.lqdx", false, ".lqdx"},
    };
    for (const SaveKindCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.write(fixtures);
        ASSERT_EQ(commands.OpenDocument(path), 1);
        QWidget* window = Active();
        // The requests of earlier rows are dropped so that the first one belongs to this row.
        fileDialogs.requests.clear();
        fileDialogs.Answer(Path(std::string("saved_") + c.name));
        EXPECT_TRUE(commands.SaveDocumentAs(window));
        ASSERT_EQ(fileDialogs.requests.size(), 1u);
        const FileDialogRequest& request = fileDialogs.requests[0];
        EXPECT_EQ(request.filters, ConvertFileFilter(c.filter));
        EXPECT_EQ(request.folder.toStdString(), c.userLibrary ? host.userRoot : host.project);
        // The dialog starts on the name without its extension.
        EXPECT_EQ(request.fileName.toStdString(), path.substr(0, path.rfind('.')));
        // For the stencil row this gives "saved_stencil.lqsx". The window must take over that
        // name, and the caption must follow it.
        const std::string saved = Path(std::string("saved_") + c.name) + c.extension;
        EXPECT_EQ(WindowFileName(window), saved);
        EXPECT_EQ(DetectDocumentKind(saved.c_str()).format, kDocumentFormXml);
        EXPECT_EQ(Caption(window), FileNameOnly(saved));
    }
    // Cancel saves nothing.
    fileDialogs.requests.clear();
    // No answer is set this time, so the dialog counts as cancelled. It was still shown once,
    // which the number of requests confirms; without a window the command simply gives false.
    EXPECT_FALSE(commands.SaveDocumentAs(Active()));
    EXPECT_EQ(fileDialogs.requests.size(), 1u);
    EXPECT_FALSE(commands.SaveDocumentAs(nullptr));
}

TEST_F(DocumentCommandsTest, AKindOutsideTheTableLeavesTheSaveDialogAsItWas) {
    std::string path;
    fileDialogs.Answer(Path("one"));
    // This call matters for the next one, because the save dialog keeps the filter, folder and
    // extension it was last given.
    ASSERT_TRUE(commands.ExecuteSaveDialog(path, kSaveKindStencil));
    EXPECT_EQ(path, Path("one.lqsx"));
    // The path serves as input and output alike, so the first result is removed before the next
    // call.
    path.clear();
    fileDialogs.Answer(Path("two"));
    // 11 is no kind in the table. The dialog then keeps the settings of the stencil call, so "two"
    // becomes "two.lqsx" and the request repeats the same filter and folder.
    ASSERT_TRUE(commands.ExecuteSaveDialog(path, 11));
    EXPECT_EQ(path, Path("two.lqsx"));
    EXPECT_EQ(fileDialogs.requests[1].filters, fileDialogs.requests[0].filters);
    EXPECT_EQ(fileDialogs.requests[1].folder, QString::fromStdString(host.userRoot));
    // A name with an extension keeps it.
    fileDialogs.Answer(Path("three.xml"));
    ASSERT_TRUE(commands.ExecuteSaveDialog(path, kSaveKindTemplate));
    EXPECT_EQ(path, Path("three.xml"));
}

TEST_F(DocumentCommandsTest, WithTheDescriptionWarningAMissingDescriptionIsAskedForFirst) {
    WritePrefWarnProps(true);
    const std::string path = fixtures.Marking("plain.lqcx");
    const std::string before = ReadAll(path);
    TfrmBesEdit* window = OpenModifiedMarking(path);
    ASSERT_NE(window, nullptr);
    // A condition of the test: with a description already present the warning would have nothing
    // to ask for.
    ASSERT_FALSE(window->HasDescription());

    // No description has been set for the properties dialog, so it counts as cancelled. That must
    // stop the whole save: the file keeps its bytes and the document stays modified.
    EXPECT_FALSE(commands.SaveDocument(window)); // Cancel in the properties dialog
    ASSERT_EQ(runs.properties.quickInfos.size(), 1u);
    EXPECT_EQ(runs.properties.quickInfos[0].Kind, 1);
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_TRUE(window->GetEditor()->IsModified());

    // With a description set, the replaced dialog enters it and is accepted, and the save goes on.
    runs.properties.description = u"Cabinet 4";
    EXPECT_TRUE(commands.SaveDocument(window));
    EXPECT_TRUE(window->HasDescription());
    TDMetaRecord record{};
    int code = 0;
    // The description is looked up in the file and not in the window, which proves that it was
    // entered before the document was written.
    std::unique_ptr<TDAbstractReadable> read(
        ReadXmlDocumentFile(TDMarking::kClassTag, path.c_str(), nullptr, &code));
    auto* saved = dynamic_cast<TDMarking*>(read.get());
    ASSERT_NE(saved, nullptr);
    record = saved->GetMetaRecord();
    EXPECT_STREQ(record.Description, "Cabinet 4");

    // With a description nothing is asked.
    window->GetEditor()->GetEditJournal().Unsaved();
    EXPECT_TRUE(commands.SaveDocument(window));
    // Two is the number from before: one cancelled dialog and one accepted. The third save added
    // none.
    EXPECT_EQ(runs.properties.quickInfos.size(), 2u);
}

// Has the shape and the error convention of the system's write call: -1 with the cause in errno.
// The tests expect that cause, as text, in the message to the user.
ssize_t DiskFull(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}

// Every write of the durable save fails as on a full disk while the guard lives.
struct FullDisk {
    // The function is replaced for the whole process, so the guard should live just as long as the
    // save under test. Fixture files written meanwhile by the durable save would fail too.
    FullDisk() { platform::SetFileWriteFunction(DiskFull); }
    ~FullDisk() { platform::SetFileWriteFunction(nullptr); }
};

TEST_F(DocumentCommandsTest, AFailedSaveIsReportedKeepsTheDocumentModifiedAndThePreviousFile) {
    const std::string path = fixtures.Marking("kept.lqcx");
    const std::string before = ReadAll(path);
    TfrmBesEdit* window = OpenModifiedMarking(path);
    ASSERT_NE(window, nullptr);
    window->GetEditor()->Edit([](TDMarking& marking) { marking.InsertPage(1); });
    {
        // The braces end the guard right after the save, so that the checks below and later saves
        // work on a disk with room.
        FullDisk full;
        EXPECT_FALSE(commands.SaveDocument(window));
    }
    // The file is named, with the system's cause, under the warning icon.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, NotSavedMessage(path, FormatSystemError(ENOSPC)));
    EXPECT_EQ(messages.shown[0].type, UINT(MB_OK | MB_ICONWARNING));
    EXPECT_TRUE(window->GetEditor()->IsModified());
    // The old file must be complete after the failure, so the new content may not be written over
    // it before it is known to be whole.
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(host.refreshes, 0);
    EXPECT_TRUE(area.isEnabled());

    // Save as: the window keeps its file and caption, and no new file is left.
    fileDialogs.Answer(Path("other"));
    {
        FullDisk full;
        EXPECT_FALSE(commands.SaveDocumentAs(window));
    }
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].text,
              NotSavedMessage(Path("other.lqcx"), FormatSystemError(ENOSPC)));
    // The window takes a new name only once the file under it is written. Otherwise the next plain
    // save would go to "other.lqcx", which does not exist.
    EXPECT_EQ(window->GetFileName(), path);
    EXPECT_EQ(Caption(window), "kept.lqcx");
    EXPECT_FALSE(std::filesystem::exists(Path("other.lqcx")));
    EXPECT_TRUE(window->GetEditor()->IsModified());
    // A default-made directory iterator is the end, so the distance is the number of entries. One
    // means that "kept.lqcx" stands alone and no temporary file of the failed saves was left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(files.path()), {}), 1);

    // The disk has room again: the same save succeeds.
    EXPECT_TRUE(commands.SaveDocument(window));
    EXPECT_FALSE(window->GetEditor()->IsModified());
}

// In a shared folder such as /tmp another user may plant a link at the name the user saves
// under, naming a file of the user's. The system follows no such link, and neither does the
// save: it is refused with the system's message, and the file the link names stays.
TEST_F(DocumentCommandsTest, SavingOverAnotherUsersLinkInASharedFolderIsRefused) {
    // Giving the link to another user takes root's rights, so without them the test is skipped
    // rather than failed.
    if (geteuid() != 0)
        GTEST_SKIP() << "a link of another user needs root to make";
    const std::string path = fixtures.Marking("kept.lqcx");
    TfrmBesEdit* window = OpenModifiedMarking(path);
    ASSERT_NE(window, nullptr);
    window->GetEditor()->Edit([](TDMarking& marking) { marking.InsertPage(1); });
    const std::string shared = Path("shared");
    const std::string victim = Path("mine.lqcx");
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the save is tried.
    std::ofstream(victim) << "the user's own";
    ASSERT_EQ(mkdir(shared.c_str(), 0755), 0);
    // The mode given to mkdir is limited by the process's umask, so the wanted one is set
    // separately: writable for everyone, with the sticky bit, as /tmp has it. It is in such
    // folders that Linux refuses to follow a link whose owner is neither the one following it nor
    // the owner of the folder.
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    const std::string planted = shared + "/doc.lqcx";
    ASSERT_EQ(symlink(victim.c_str(), planted.c_str()), 0);
    // Changes the owner of the link itself. Plain chown would follow the link and give away the
    // file it names, and the refusal would not come about.
    ASSERT_EQ(lchown(planted.c_str(), kUnprivilegedUser, kUnprivilegedGroup), 0);

    // The extension is added by the command, which makes the name exactly that of the link.
    fileDialogs.Answer(shared + "/doc");
    EXPECT_FALSE(commands.SaveDocumentAs(window));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, NotSavedMessage(planted, FormatSystemError(EACCES)));
    EXPECT_EQ(ReadAll(victim), "the user's own");
    // The link must still be a link. A save that wrote a temporary file and renamed it over the
    // link would leave the other file intact too, but would have replaced the link; the single
    // entry in the folder also rules out a leftover temporary.
    EXPECT_TRUE(std::filesystem::is_symlink(planted));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared), {}), 1);
    EXPECT_EQ(window->GetFileName(), path);
    EXPECT_TRUE(window->GetEditor()->IsModified());
}

TEST_F(DocumentCommandsTest, TheOpenAndNewCommandsOfferTheirFiltersAndFolders) {
    // No answer is set, so the five dialogs are cancelled one after another. The recorded requests
    // stand in the order of these calls, and the indexes 0 to 4 below depend on it.
    commands.OpenWithDialog();
    commands.NewFromTemplateCommand();
    commands.NewFromFrameCommand();
    commands.EditLibraryStencil();
    commands.EditLibraryFrame();
    ASSERT_EQ(fileDialogs.requests.size(), 5u);
    // The order counts, since the dialog starts on the first filter: the XML forms come first, the
    // macros and binary forms after them, and the pattern for all files last.
    EXPECT_EQ(fileDialogs.requests[0].filters,
              ConvertFileFilter(
                  u"Markings (*.lqcx)|*.lqcx|Ink-jet markings (*.lqix)|*.lqix|"
                  u"Stencils (*.lqsx)|*.lqsx|Frames (*.lqfx)|*.lqfx|Templates (*.lqtx)|*.lqtx|"
                  u"Drawings (*.lqdx)|*.lqdx|Macros (*.lqm)|*.lqm|Ink-jet markings (*.lqi)|*.lqi|"
                  u"Markings (*.lqc)|*.lqc|Stencils (*.lqs)|*.lqs|Frames (*.lqf)|*.lqf|"
                  u"Templates (*.lqt)|*.lqt|Drawings (*.lqd)|*.lqd|All files (*.*)|*.*"));
    EXPECT_EQ(fileDialogs.requests[0].folder.toStdString(), host.project);
    const std::u16string templates =
        u"Templates (*.lqtx)|*.lqtx|Templates (*.lqt)|*.lqt|All files (*.*)|*.*";
    const std::u16string frames =
        u"Frames (*.lqfx)|*.lqfx|Frames (*.lqf)|*.lqf|All files (*.*)|*.*";
    const std::u16string stencils =
        u"Stencils (*.lqsx)|*.lqsx|Stencils (*.lqs)|*.lqs|All files (*.*)|*.*";
    EXPECT_EQ(fileDialogs.requests[1].filters, ConvertFileFilter(templates));
    // Library files are looked for under the system's folder, in a subfolder for their sort.
    // Saving a template, stencil or frame starts in the user's folder instead.
    EXPECT_EQ(fileDialogs.requests[1].folder.toStdString(), host.systemRoot + "/Templates");
    EXPECT_EQ(fileDialogs.requests[2].filters, ConvertFileFilter(frames));
    EXPECT_EQ(fileDialogs.requests[2].folder.toStdString(), host.systemRoot + "/Frames");
    EXPECT_EQ(fileDialogs.requests[3].filters, ConvertFileFilter(stencils));
    EXPECT_EQ(fileDialogs.requests[3].folder.toStdString(), host.systemRoot + "/Carriers");
    EXPECT_EQ(fileDialogs.requests[4].filters, ConvertFileFilter(frames));
    EXPECT_EQ(fileDialogs.requests[4].folder.toStdString(), host.systemRoot + "/Frames");
    for (const FileDialogRequest& request : fileDialogs.requests) {
        EXPECT_EQ(request.kind, FileDialogKind::Open);
        EXPECT_EQ(request.filterIndex, 0);
        EXPECT_TRUE(request.fileName.isEmpty());
    }
    // Cancelled everywhere: nothing opened.
    EXPECT_EQ(Windows(), 0);
}

TEST_F(DocumentCommandsTest, TheChosenFileOfACommandOpens) {
    fileDialogs.Answer(fixtures.Drawing("d.lqdx"));
    commands.OpenWithDialog();
    EXPECT_EQ(WindowClassOf(Active()), TDWindowClass::Drawing);
    fileDialogs.Answer(fixtures.Template("t.lqtx"));
    commands.NewFromTemplateCommand();
    EXPECT_EQ(Caption(Active()), "Untitled");
    fileDialogs.Answer(fixtures.Frame("f.lqfx"));
    commands.NewFromFrameCommand();
    // The same sort of file gives different windows: the command for a new marking from a frame
    // opens a marking, while editing a library frame below opens the frame itself.
    EXPECT_EQ(WindowClassOf(Active()), TDWindowClass::Marking);
    fileDialogs.Answer(fixtures.Stencil("s.lqsx"));
    commands.EditLibraryStencil();
    EXPECT_EQ(WindowClassOf(Active()), TDWindowClass::Stencil);
    fileDialogs.Answer(fixtures.Frame("g.lqfx"));
    commands.EditLibraryFrame();
    EXPECT_EQ(WindowClassOf(Active()), TDWindowClass::Frame);
    // Each of the five commands added a window of its own; none replaced or reused an earlier one.
    EXPECT_EQ(Windows(), 5);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DocumentCommandsTest, EditingALibraryFileOfTheWrongKindIsRefused) {
    const std::string frame = fixtures.Frame("f.lqfx");
    const std::string stencil = fixtures.Stencil("s.lqsx");
    // The dialog's filter does not guarantee the kind, since a user can pick any file under the
    // pattern for all files. The command has to check the content of what was chosen.
    fileDialogs.Answer(frame);
    commands.EditLibraryStencil();
    fileDialogs.Answer(stencil);
    commands.EditLibraryFrame();
    EXPECT_EQ(Windows(), 0);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text, MessageFor("IDS_DocIstKeinPrgDoc", frame));
    EXPECT_EQ(messages.shown[0].type, UINT(MB_OK | MB_ICONERROR));
    EXPECT_EQ(messages.shown[1].text, MessageFor("IDS_DocIstKeinPrgDoc", stencil));
    // The text is the same for both refusals, but the icon is not: editing a stencil reports an
    // error, editing a frame an information.
    EXPECT_EQ(messages.shown[1].type, UINT(MB_OK | MB_ICONINFORMATION));
}

TEST_F(DocumentCommandsTest, ANewFreeFormatMarkingHasTheChosenPage) {
    // The script takes the place of the user at a modal dialog: it gets the form, fills it in and
    // returns what the press of OK yields.
    runs.script = [](TDModalForm& dialog) {
        auto& format = dynamic_cast<TdlgFreeFormat&>(dialog);
        // A new marking starts with the fifth format selected, a new drawing with the first. Both
        // are checked before the script changes the choice.
        EXPECT_EQ(format.cboFormat->currentIndex(), 4);
        format.cboFormat->setCurrentIndex(kUserDefinedFormat);
        format.edtWidth->setText("120");
        format.edtHeight->setText("80");
        return PressOk(dialog);
    };
    commands.NewFreeFormatMarking();
    auto* window = ActiveAs<TfrmBesEdit>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(host.markingHooks, 1);
    EXPECT_EQ(Caption(window), "Untitled");
    const TDMarkingFrame* frame = window->GetEditor()->GetMarking()->GetFrame();
    ASSERT_NE(frame, nullptr);
    // The dialog takes millimetres and the frame holds thousandths of them, so 120 becomes 120000.
    EXPECT_EQ(frame->GetWidth(), 120000);
    EXPECT_EQ(frame->GetHeight(), 80000);

    // Without a script the dialog counts as cancelled, and the number of windows must stay at one.
    runs.script = nullptr; // Cancel
    commands.NewFreeFormatMarking();
    EXPECT_EQ(Windows(), 1);
}

TEST_F(DocumentCommandsTest, ANewDrawingInLandscapeSwapsWidthAndHeight) {
    runs.script = [](TDModalForm& dialog) {
        auto& format = dynamic_cast<TdlgFreeFormat&>(dialog);
        EXPECT_EQ(format.cboFormat->currentIndex(), 0);
        format.cboFormat->setCurrentIndex(kUserDefinedFormat);
        format.edtWidth->setText("100");
        format.edtHeight->setText("60");
        format.rdoLandscape->setChecked(true);
        return PressOk(dialog);
    };
    commands.NewDrawing();
    auto* window = ActiveAs<TfrmVecEdit>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(dataMain.calls.front(), "ViewStateChanged");
    EXPECT_EQ(host.drawingHooks, 1);
    EXPECT_EQ(Caption(window), "Untitled");
    const TDMatPoint corner = window->GetDocument()->GetModel()->GetBottomRight();
    // 100 by 60 mm was entered and landscape chosen, so the two change places: the 60 becomes the
    // width of 60000 and the 100 the height of 100000.
    EXPECT_EQ(corner.X, 60000);
    EXPECT_EQ(corner.Y, 100000);
}

// A new drawing and an opened one both show their whole page, fitted into the view with its
// corner 5 mm from the view's top-left corner (each checked while it is the shown window).
TEST_F(DocumentCommandsTest, ANewAndAnOpenedDrawingFitTheirPageFromTheTopLeft) {
    // The fit depends on the size of the view, so the area gets a fixed size and is shown before a
    // drawing is made.
    area.resize(800, 600);
    area.show();
    // Used for both windows, which works because the page entered in the dialog, 60 by 40 mm, is
    // that of the drawing file too. A failed assertion in here leaves just this function, not the
    // test.
    const auto expectFitted = [this](TfrmVecEdit* window) {
        ASSERT_NE(window, nullptr);
        SCOPED_TRACE(Caption(window));
        TDGraphicEngineScreen& engine = window->GetView()->View().Engine();
        // 5000 world units are the 5 mm of the margin, turned into pixels at the scale the view
        // chose. The comparison allows one pixel for rounding.
        const int32_t margin = engine.WorldLengthToDeviceXi(5000);
        EXPECT_NEAR(engine.WorldToDeviceX(0), margin, 1);
        EXPECT_NEAR(engine.WorldToDeviceY(0), engine.WorldLengthToDeviceYi(5000), 1);
        const QSize client = window->GetView()->viewport()->size();
        EXPECT_LE(engine.WorldToDeviceX(60000), client.width());
        EXPECT_LE(engine.WorldToDeviceY(40000), client.height());
        // The checks above would also pass for a page drawn very small. Its right edge must lie
        // beyond the middle of the view, so the scale has to make use of the space.
        EXPECT_GT(engine.WorldToDeviceX(60000), client.width() / 2); // fitted, not tiny
    };
    runs.script = [](TDModalForm& dialog) {
        auto& format = dynamic_cast<TdlgFreeFormat&>(dialog);
        format.cboFormat->setCurrentIndex(kUserDefinedFormat);
        format.edtWidth->setText("60");
        format.edtHeight->setText("40");
        return PressOk(dialog);
    };
    commands.NewDrawing();
    expectFitted(ActiveAs<TfrmVecEdit>());
    ASSERT_EQ(commands.OpenDocument(fixtures.Drawing("d.lqdx")), 1);
    expectFitted(ActiveAs<TfrmVecEdit>());
}

TEST_F(DocumentCommandsTest, SaveAsTemplateWritesATemplateAndKeepsTheWindow) {
    const std::string path = fixtures.Marking("base.lqcx");
    ASSERT_EQ(commands.OpenDocument(path), 1);
    QWidget* window = Active();
    fileDialogs.Answer(Path("form"));
    commands.SaveAsTemplate();
    ASSERT_EQ(fileDialogs.requests.size(), 1u);
    EXPECT_EQ(fileDialogs.requests[0].filters, ConvertFileFilter(u"Templates (*.lqtx)|*.lqtx"));
    EXPECT_EQ(fileDialogs.requests[0].folder.toStdString(), host.userRoot);
    EXPECT_EQ(host.refreshes, 1);
    // The template is written as a copy on the side: the window keeps the caption of its own file
    // and does not turn into the template.
    EXPECT_EQ(Caption(window), "base.lqcx");
    // The template opens as a new marking.
    ASSERT_EQ(commands.OpenDocument(Path("form.lqtx")), 1);
    EXPECT_EQ(Caption(Active()), "Untitled");
}

// File > Properties shows a document's dates too: a marking or drawing that was printed shows
// when, as the window's own properties dialog does.
TEST_F(DocumentCommandsTest, ThePropertiesOfAPrintedDocumentShowWhenItWasPrinted) {
    // The third field is the day of the week, so 12 is the day, followed by the hour and the
    // minute.
    const SYSTEMTIME printed{2025, 6, 0, 12, 9, 30, 0, 0};
    for (const std::string& path : {fixtures.Marking("plain.lqcx"), fixtures.Drawing("d.lqdx")}) {
        SCOPED_TRACE(path);
        // Clears the first document's entry, so that one request is expected on both passes.
        runs.properties.quickInfos.clear();
        ASSERT_EQ(commands.OpenDocument(path), 1);
        QWidget* window = Active();
        if (auto* drawing = dynamic_cast<TfrmVecEdit*>(window))
            drawing->GetEditor()->RecordPrintTime(printed);
        else if (auto* marking = dynamic_cast<TfrmBesEdit*>(window))
            marking->GetEditor()->RecordPrintTime(printed);
        else
            FAIL() << "no marking or drawing window";
        commands.ShowDocumentProperties(); // cancelled
        ASSERT_EQ(runs.properties.quickInfos.size(), 1u);
        EXPECT_EQ(runs.properties.quickInfos[0].PrintTime, FormatLongDate(printed));
        // Guards the comparison above, which would also hold if both texts were empty.
        EXPECT_FALSE(runs.properties.quickInfos[0].PrintTime.empty());
    }
}

TEST_F(DocumentCommandsTest, NewLibraryDocumentsAndTheirProperties) {
    commands.NewLibraryStencil();
    EXPECT_EQ(WindowClassOf(Active()), TDWindowClass::Stencil);
    EXPECT_EQ(Caption(Active()), "Untitled");
    commands.NewLibraryFrame();
    EXPECT_EQ(WindowClassOf(Active()), TDWindowClass::Frame);
    EXPECT_EQ(Caption(Active()), "Untitled");

    ASSERT_EQ(commands.OpenDocument(fixtures.Drawing("d.lqdx")), 1);
    auto* drawing = ActiveAs<TfrmVecEdit>();
    // Setting a description makes the replaced dialog accept with that text. The new description
    // has to reach the document and leave it modified, so that it is saved later.
    runs.properties.description = u"Plate";
    commands.ShowDocumentProperties();
    ASSERT_EQ(runs.properties.quickInfos.size(), 1u);
    // The number tells the dialog what it describes: 6 for a drawing, where the marking in the
    // test of the description warning gave 1.
    EXPECT_EQ(runs.properties.quickInfos[0].Kind, 6);
    EXPECT_TRUE(drawing->HasDescription());
    EXPECT_TRUE(drawing->GetEditor()->IsModified());
}

// The hook is an ordinary function and cannot carry a counter of its own, so the count is global
// and a test sets it to 0 before use.
int g_beeps = 0;
void CountBeep(uint32_t) {
    ++g_beeps;
}

TEST_F(DocumentCommandsTest, AStencilFileGoesAtTheLastHitOrToTheUserToPlace) {
    // An ink-jet marking gives every new carrier a space of its own, wherever the hit was.
    ASSERT_EQ(commands.OpenDocument(fixtures.Corpus("marking_xml/inkjet", "jet.lqix")), 1);
    auto* window = ActiveAs<TfrmBesEdit>();
    ASSERT_NE(window, nullptr);
    const std::string stencil = fixtures.Stencil("s.lqsx");
    const int before = StencilsOf(window);
    // With true the stencil goes in at once, where the last hit was, and the count rises by one.
    EXPECT_EQ(commands.InsertStencilFile(stencil, window, true), 1);
    EXPECT_EQ(StencilsOf(window), before + 1);
    EXPECT_TRUE(window->GetEditor()->IsModified());

    // With false the stencil is held ready and the editor changes to its placing mode. The result
    // is 1 again, but the count stays, because the carrier is added only when the user places it.
    EXPECT_EQ(commands.InsertStencilFile(stencil, window, false), 1);
    EXPECT_EQ(StencilsOf(window), before + 1);
    EXPECT_EQ(window->GetEditor()->GetEditMode(), TDPtlMarkingEditor::kModePlace);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(area.isEnabled());
}

// Aims the marking's last hit at a point of its first space below the sample's stencil (the
// space spans 5 to 45 mm from the top, the stencil its first 10 mm).
bool AimBelowTheStencil(TfrmBesEdit* window) {
    // Goes over the view in steps of two pixels and has the editor work out the hit at each point,
    // until one lies 2 to 6 mm across and 26 to 30 mm down in the first space. The stencil ends at
    // 15 mm (5 plus 10) and the space at 45, so the point is clear of both edges.
    TDPtlMarkingEditor* editor = window->GetEditor();
    const QSize size = window->GetSurface()->viewport()->size();
    for (int y = 0; y < size.height(); y += 2)
        for (int x = 0; x < size.width(); x += 2) {
            // Changes the editor's last hit, which is the purpose of the search: on success it
            // stays at the point found, and the insertion that follows uses it.
            editor->UpdateHitInfo(x, y);
            const TDHitInfo hit = editor->GetLastHitInfo();
            if (hit.Index1 == 0 && hit.DocumentX > 2000 && hit.DocumentX < 6000 &&
                hit.DocumentY > 26000 && hit.DocumentY < 30000)
                return true;
        }
    // No point fitted, for instance because that part of the page is not in view. The caller
    // asserts on this, as the insertion would otherwise go by a wrong place.
    return false;
}

TEST_F(DocumentCommandsTest, AMarkedStencilDroppedOnASpaceBecomesACarrierThere) {
    ASSERT_EQ(commands.OpenDocument(fixtures.Marking("m.lqcx")), 1);
    auto* window = ActiveAs<TfrmBesEdit>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(AimBelowTheStencil(window));
    // The same file is refused by OpenDocument as not editable. Inserting it into a marking is
    // allowed and raises the sample's one stencil to two.
    const std::string marked = fixtures.Corpus("marked_stencil/xml", "ms.lqsx");
    EXPECT_EQ(commands.InsertStencilFile(marked, window, true), 1);
    EXPECT_EQ(StencilsOf(window), 2);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DocumentCommandsTest, InsertingAFileOfTheWrongKindIsRefused) {
    const platform::BeepHook oldBeep = platform::SetBeepHook(&CountBeep);
    g_beeps = 0;
    const std::string stencil = fixtures.Stencil("s.lqsx");
    const std::string frame = fixtures.Frame("f.lqfx");
    const std::string strip = fixtures.Corpus("strip_document/label_xml", "l.lqcx");
    ASSERT_EQ(commands.OpenDocument(fixtures.Marking("m.lqcx")), 1);
    QWidget* marking = Active();
    ASSERT_EQ(commands.OpenDocument(strip), 1);
    QWidget* stripWindow = Active();
    ASSERT_EQ(commands.OpenDocument(fixtures.Drawing("d.lqdx")), 1);
    QWidget* drawing = Active();

    // A drawing cannot take a stencil, and neither can a missing window. The result is 0 and no
    // message appears.
    EXPECT_EQ(commands.InsertStencilFile(stencil, drawing, true), 0);
    EXPECT_EQ(commands.InsertStencilFile(stencil, nullptr, true), 0);
    EXPECT_TRUE(messages.shown.empty());
    // The results follow those of OpenDocument: 0 for a file that is missing, 1 for one that
    // exists but is refused with a message.
    EXPECT_EQ(commands.InsertStencilFile(Path("gone.lqsx"), marking, true), 0);
    EXPECT_EQ(commands.InsertStencilFile(frame, marking, true), 1);
    EXPECT_EQ(commands.InsertStencilFile(stencil, stripWindow, true), 1);
    ASSERT_EQ(messages.shown.size(), 3u);
    EXPECT_EQ(messages.shown[0].text, MessageFor("IDS_DocExistiertNicht", Path("gone.lqsx")));
    EXPECT_EQ(messages.shown[0].type, UINT(MB_OK | MB_ICONERROR));
    EXPECT_EQ(messages.shown[1].text, MessageFor("IDS_DocIstNichKompatibel", frame));
    EXPECT_EQ(messages.shown[1].type, UINT(MB_OK | MB_ICONINFORMATION));
    EXPECT_EQ(messages.shown[2].text, MessageFor("IDS_DocIstNichKompatibel", stencil));
    // Three beeps for the three messages; the two calls that ended without a message made no
    // sound.
    EXPECT_EQ(g_beeps, 3);
    // A strip into a strip window of the same class appends its blocks as one undo step; a
    // strip of the other class is refused.
    TDPtlStripEditor* editor = static_cast<TfrmStripEdit*>(stripWindow)->GetEditor();
    const int blocks = editor->GetStrip()->GetBlockCount();
    ASSERT_GT(blocks, 0);
    // Marks the strip as saved, so that the modified state checked below can only come from the
    // insertion.
    editor->GetEditJournal().Saved();
    EXPECT_EQ(commands.InsertStencilFile(strip, stripWindow, true), 1);
    EXPECT_EQ(messages.shown.size(), 3u);
    EXPECT_EQ(g_beeps, 3);
    // The file inserted is the one the window shows, so its blocks are there twice afterwards. A
    // single undo must take them all out again.
    EXPECT_EQ(editor->GetStrip()->GetBlockCount(), 2 * blocks);
    EXPECT_TRUE(editor->IsModified());
    EXPECT_TRUE(editor->Undo());
    EXPECT_EQ(editor->GetStrip()->GetBlockCount(), blocks);
    // This strip is continuous and the one in the window is a label strip. The refusal is the
    // message for an incompatible file, and the number of blocks stays as it was after the undo.
    const std::string continuous = fixtures.Corpus("strip_document/continuous_xml", "c.lqcx");
    EXPECT_EQ(commands.InsertStencilFile(continuous, stripWindow, true), 1);
    ASSERT_EQ(messages.shown.size(), 4u);
    EXPECT_EQ(messages.shown[3].text, MessageFor("IDS_DocIstNichKompatibel", continuous));
    EXPECT_EQ(editor->GetStrip()->GetBlockCount(), blocks);
    // Puts back the hook that was found at the start, so that later tests do not count into this
    // one's variable.
    platform::SetBeepHook(oldBeep);
}

} // namespace
