// The marking window's editing commands: the clipboard with its choice between text, bitmap and
// metafile, and the commands on the selection.

#include "marking_window_fixture.h"

#include "foundation/documents/document_file.h"
#include "marking/contents/content.h"
#include "marking/text/text_attributes.h"
#include "platform/process/clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace {

using namespace windows_test;

// Checks cut, copy, paste, turning, stretching, font fitting and typing through the application's
// clipboard and the window's drawing surface. Most tests fill the clipboard, run a command or
// press its key, and read the type or text of the two elements that SetUp leaves marked. These
// bits name the kinds put on the clipboard, the kinds the paste dialog is offered and the kind it
// answers with, so the three can be compared directly. Typed text is pending until the edit mode
// ends, a save is made or the window is closed, which the last tests follow through the modified
// flag and the undo snapshots.
constexpr uint32_t kText = 0x1, kBitmap = 0x2, kMetafile = 0x4;

// A BMP file of a small picture.
QByteArray BmpFile() {
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QBuffer buffer;
    // QImage can write into the buffer only once it is open for writing.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return buffer.data();
}

// The clipboard holding the kinds given: text, a picture, and a metafile whose bytes are no
// metafile.
void OfferOnClipboard(uint32_t kinds) {
    // Each bit adds one format, so several can be offered together. With 0 the data object stays
    // empty and replaces whatever the clipboard held before.
    auto* data = new QMimeData;
    if (kinds & kText)
        data->setText("pasted");
    if (kinds & kBitmap)
        data->setData("image/bmp", BmpFile());
    if (kinds & kMetafile)
        data->setData(platform::kEnhMetafileMimeType, QByteArray("not a metafile"));
    // The clipboard takes ownership of the data object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

class MarkingEditTest : public MarkingWindowTest {
protected:
    // Both elements are marked before each test, so commands on the selection act on the two
    // alike.
    void SetUp() override {
        OpenPlanned(1);
        Show(window);
        window->SelectAll();
        ASSERT_EQ(Editor()->GetSelectedCount(), 2);
    }
    // Looks the content up anew on each call, so that no test keeps a pointer across a command
    // that changes the marking.
    const TDContent* Content(int element) {
        return Editor()->GetMarking()->GetContent(0, 0, 0, element);
    }
    int8_t TypeOf(int element) { return Content(element)->GetType(); }
};

TEST_F(MarkingEditTest, TheClipboardsKindDecidesWhatIsPasted) {
    struct Case {
        const char* name;
        uint32_t offered;
        // Left empty, it makes the dialog answer Cancel; in the cases where no question is
        // expected it is not used.
        std::optional<uint32_t> choice; // the answer when asked
        bool asked;
        int8_t pasted; // the type the contents take
        bool failed;   // the paste's message shown
    };
    // Text wins over pictures without a question, and the user is asked only when a bitmap and a
    // metafile are offered without text. The metafile's bytes cannot be read, so taking it ends in
    // the message.
    const Case cases[] = {
        {"text among pictures", kText | kBitmap | kMetafile, {}, false, kContentTypeText, false},
        {"text alone", kText, {}, false, kContentTypeText, false},
        {"a picture alone", kBitmap, {}, false, kContentTypeBitmap, false},
        {"both pictures, cancelled", kBitmap | kMetafile, {}, true, kContentTypeEmpty, false},
        {"both pictures, the bitmap", kBitmap | kMetafile, kBitmap, true, kContentTypeBitmap,
         false},
        {"both pictures, the metafile", kBitmap | kMetafile, kMetafile, true, kContentTypeEmpty,
         true},
        {"a metafile alone", kMetafile, {}, false, kContentTypeEmpty, true},
        {"nothing", 0, {}, false, kContentTypeEmpty, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying both elements first keeps the result of one case from passing for that of the
        // next.
        window->DeleteSelection();
        ASSERT_EQ(TypeOf(0), kContentTypeEmpty);
        OfferOnClipboard(c.offered);
        fonts.pasteOffers.clear();
        fonts.pasteChoice = c.choice;
        messages.shown.clear();
        window->Paste();
        // A question must have been asked exactly once and with both picture bits, 0x2 | 0x4 =
        // 0x6; otherwise the list must be empty.
        EXPECT_EQ(fonts.pasteOffers,
                  c.asked ? std::vector<uint32_t>{kBitmap | kMetafile} : std::vector<uint32_t>{});
        EXPECT_EQ(TypeOf(0), c.pasted);
        EXPECT_EQ(TypeOf(1), c.pasted);
        // A cancelled choice, an empty clipboard and a failed paste all leave the contents empty;
        // the message alone sets the failure apart.
        if (c.failed) {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].text,
                      GetUiTextChecked("IDS_ERR_EDIT_NOCBDATA", std::u16string(u"???")));
        } else {
            EXPECT_TRUE(messages.shown.empty());
        }
    }
}

TEST_F(MarkingEditTest, TheProgramsOwnContentsAreCutAndPastedWhole) {
    OfferOnClipboard(kText);
    window->Paste();
    ASSERT_EQ(TypeOf(0), kContentTypeText);
    window->Cut();
    EXPECT_EQ(TypeOf(0), kContentTypeEmpty);
    // Cleared after the cut, so that the calls found below are those the second paste makes.
    main.calls.clear();
    window->Paste();
    EXPECT_EQ(std::u16string(Content(0)->GetText()), u"pasted");
    EXPECT_EQ(std::u16string(Content(1)->GetText()), u"pasted");
    EXPECT_FALSE(main.calls.empty());
    EXPECT_TRUE(messages.shown.empty());
}

// The keys of the element menu's cut, copy and paste work while it is closed, as its items
// would at that moment.
TEST_F(MarkingEditTest, CtrlXCAndVCutCopyAndPasteTheSelection) {
    OfferOnClipboard(kText);
    window->Paste();
    ASSERT_EQ(TypeOf(0), kContentTypeText);
    QWidget* surface = window->GetSurface();
    ASSERT_TRUE(surface->hasFocus());
    QTest::keyClick(surface, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(TypeOf(0), kContentTypeEmpty);
    QTest::keyClick(surface, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(std::u16string(Content(0)->GetText()), u"pasted");
    // The clipboard is emptied before the copy, so the formats found afterwards can only come from
    // Ctrl+C.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(surface, Qt::Key_C, Qt::ControlModifier);
    ASSERT_NE(QGuiApplication::clipboard()->mimeData(), nullptr);
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->formats().isEmpty());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MarkingEditTest, CtrlASelectsEveryElement) {
    QWidget* surface = window->GetSurface();
    // Escape and a click near the viewport's corner undo the full selection of SetUp. One element
    // may still be marked, so the assertion asks only for fewer than two.
    QTest::keyClick(surface, Qt::Key_Escape);
    QTest::mouseClick(Viewport(window), Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_LT(Editor()->GetSelectedCount(), 2);
    QTest::keyClick(surface, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Editor()->GetSelectedCount(), 2);
}

TEST_F(MarkingEditTest, TheSelectionIsTurnedStretchedAndFitted) {
    OfferOnClipboard(kText);
    window->Paste();
    const uint8_t orientation = Editor()->GetSelectionOrientation();
    window->RotateSelection();
    // The orientation counts in four steps and wraps round: from 3 a turn leads back to 0.
    EXPECT_EQ(Editor()->GetSelectionOrientation(), (orientation + 1) % 4);
    auto widthFactor = [&] {
        return TDTextAttributes::ToFontSelection(Content(0)->GetTextAttributes()).WidthFactor;
    };
    const int32_t width = widthFactor();
    window->StretchText(100);
    EXPECT_EQ(widthFactor(), width + 100);
    // The step is added to the width factor, not multiplied with it, so the opposite step restores
    // the starting value exactly.
    window->StretchText(-100);
    EXPECT_EQ(widthFactor(), width);

    window->DeleteSelection();
    OfferOnClipboard(0);
    QGuiApplication::clipboard()->setText("far too long for its element, and longer still");
    window->Paste();
    // The long text must first be found to need fitting, or the check after AdjustFonts would
    // prove nothing.
    ASSERT_TRUE(Editor()->NeedsFontAdjustment());
    window->AdjustFonts();
    EXPECT_FALSE(Editor()->NeedsFontAdjustment());
}

// Typed characters reach the editor: in text edit mode they become the current content's text.
TEST_F(MarkingEditTest, TypedCharactersGoIntoTheTextOfTheCurrentContent) {
    Editor()->SetCurrentContent(0, 0, 1);
    window->SetEditMode(TDPtlMarkingEditor::kModeTextEdit);
    QTest::keyClicks(window->GetSurface(), "Typed");
    // Leaving the text edit mode writes the typed text into the content. Only the current element
    // gets it, although both were marked.
    window->SetEditMode(TDPtlMarkingEditor::kModeSelect);
    ASSERT_EQ(TypeOf(1), kContentTypeText);
    EXPECT_EQ(std::u16string(Content(1)->GetText()), u"Typed");
    EXPECT_EQ(TypeOf(0), kContentTypeEmpty);
}

// Saving while a text is typed writes it into the file as its own undo step; the edit goes on
// from the same caret, so what is typed next follows the saved text.
TEST_F(MarkingEditTest, SavingWhileTypingWritesTheTypedTextAndTheEditGoesOn) {
    Editor()->SetCurrentContent(0, 0, 1);
    window->SetEditMode(TDPtlMarkingEditor::kModeTextEdit);
    QTest::keyClicks(window->GetSurface(), "ab");
    // Typed characters alone do not yet set the modified flag, and the snapshot count taken next
    // is the base for the two steps checked below.
    ASSERT_FALSE(Editor()->IsModified());
    const int snapshots = Editor()->GetUndoBuffer().GetSnapshotCount();
    const std::string path = folder.path() + "/typed.lqcx";
    ASSERT_TRUE(window->SaveXmlAs(path));
    EXPECT_EQ(Editor()->GetUndoBuffer().GetSnapshotCount(), snapshots + 1);
    EXPECT_FALSE(Editor()->IsModified());
    {
        // The file is read back into a marking of its own, apart from the editor's. The unique_ptr
        // owns it, so the cast pointer is valid only within this block.
        int code = 0;
        std::unique_ptr<TDAbstractReadable> read(
            ReadXmlDocumentFile(TDMarking::kClassTag, path.c_str(), nullptr, &code));
        auto* saved = dynamic_cast<TDMarking*>(read.get());
        ASSERT_TRUE(saved) << code;
        EXPECT_EQ(std::u16string(saved->GetContent(0, 0, 0, 1)->GetText()), u"ab");
    }
    EXPECT_EQ(Editor()->GetEditMode(), TDPtlMarkingEditor::kModeTextEdit);
    EXPECT_TRUE(Editor()->GetTextEditor().IsEditing(Content(1)));
    QTest::keyClicks(window->GetSurface(), "c");
    // Ending the edit adds the second snapshot. The text abc shows that the c went in behind the
    // saved ab.
    window->SetEditMode(TDPtlMarkingEditor::kModeSelect);
    EXPECT_EQ(std::u16string(Content(1)->GetText()), u"abc");
    EXPECT_EQ(Editor()->GetUndoBuffer().GetSnapshotCount(), snapshots + 2);
    EXPECT_TRUE(Editor()->IsModified());
}

// Closing while a text is typed asks whether to save: the typed text is a change.
TEST_F(MarkingEditTest, ClosingWhileTypingAsksToSave) {
    Editor()->SetCurrentContent(0, 0, 1);
    window->SetEditMode(TDPtlMarkingEditor::kModeTextEdit);
    QTest::keyClicks(window->GetSurface(), "ab");
    ASSERT_FALSE(Editor()->IsModified());
    messages.answers = {IDCANCEL};
    EXPECT_FALSE(window->close());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].type, MB_YESNOCANCEL | MB_ICONWARNING);
    // The text is in the content even though the closing was cancelled: asking about the change
    // has already written it there.
    EXPECT_EQ(std::u16string(Content(1)->GetText()), u"ab");
    // Yes hands the save to the main window.
    messages.answers = {IDYES};
    main.saveSucceeds = true;
    EXPECT_TRUE(window->close());
    // One entry after two attempts to close: the cancelled one handed nothing over to be saved.
    EXPECT_EQ(main.saved.size(), 1u);
}

} // namespace
