/*
 * Checks copying, cutting and pasting in the marking editor, and undo and redo around edits. The
 * tests work on the real Qt clipboard, which is state shared by the whole process, so ClipFixture
 * clears it before and after each use. A test fills contents through the fixture, selects elements
 * with Mark or SetCurrentContent, runs the editor's command, and then reads the texts, the
 * clipboard or the whole document as bytes.
 */
#include "dib_blocks.h"
#include "marking_fixture.h"
#include "number_run.h"

#include "../marking/sample_marking.h"
#include "foundation/persistence/font_selection.h"
#include "marking/contents/content.h"
#include "marking/text/text_attributes.h"
#include "marking/text/text_color.h"
#include "marking/text/virtual_font.h"
#include "platform/process/clipboard.h"
#include "qt_gui_app.h"

#include <QClipboard>
#include <QMimeData>
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

using namespace editors_test;
using test_support::TextAt;

namespace {

using E = TDPtlMarkingEditor;

// Two pages of a stencil of five elements in space 0.
struct ClipFixture : OpenedMarking {
    // The marking changed by the arrangement before the editor opens it.
    explicit ClipFixture(const std::function<void(TDMarking&)>& arrange = {})
        : OpenedMarking(*Arranged(test_support::MarkingOf({{5}}, 2), arrange)) {
        // Qt's clipboard needs an application object, so this must come before the first use of
        // the clipboard. Clearing it then keeps data of an earlier test from being pasted here.
        EnsureQGuiApplication();
        QGuiApplication::clipboard()->clear();
    }
    ~ClipFixture() { QGuiApplication::clipboard()->clear(); }
    const TDContent* Content(int element, int page = 0) {
        return Marking().GetContent(page, 0, 0, element);
    }
    void ChangeContent(int element, const std::function<void(TDContent&)>& change) {
        ArrangeContent(0, 0, 0, element, change);
    }
    // Marks elements of the current page as a selection rectangle would. The current content is
    // dropped first, so it cannot count as one more selected content.
    void Mark(std::initializer_list<int> elements) {
        editor.SetCurrentContent(-1, -1, -1);
        for (const int e : elements) {
            TDMarkingDescriptor d;
            d.Set(editor.GetCurrentPage(), 0, 0, e);
            const TDRect r = Marking().GetElementFrameRect(d);
            // One unit in from the corner, so the rectangle does not touch a neighbour that shares
            // the element's edge.
            const TDRect inside(r.X + 1, r.Y + 1, 1, 1);
            editor.SelectElements(E::kSelectInRect | E::kSelectMark, &inside);
        }
    }
    std::string Text(int element, int page = 0) { return TextAt(Marking(), page, 0, 0, element); }
    // Gives the whole document as the bytes of an undo snapshot, so two states can be compared
    // completely. The buffer used here is a temporary one, which leaves the editor's own undo
    // steps alone. The block has to be released by hand once its bytes are copied.
    std::vector<uint8_t> Bytes() {
        TDPtlUndoRedoBuffer::TDUndoEntry entry = TDPtlUndoRedoBuffer(1).TakeSnapshot(&Marking());
        std::vector<uint8_t> bytes(static_cast<uint8_t*>(entry.buffer),
                                   static_cast<uint8_t*>(entry.buffer) + entry.size);
        TDPtlUndoRedoBuffer::ReleaseBlock(entry.buffer);
        return bytes;
    }
};

} // namespace

TEST(MarkingClipboard, OnlyASingleMarkedTextGoesOnAsPlainText) {
    ClipFixture f;
    f.ChangeContent(0, [&](TDContent& c) { c.SetText(u"top\nbottom"); });
    f.ChangeContent(1, [&](TDContent& c) { c.SetText(u"b"); });
    f.ChangeContent(2, [&](TDContent& c) { c.SetText(u"c"); });
    f.Mark({0, 1, 2});
    ASSERT_TRUE(f.editor.Copy());
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // With three texts marked no plain text is offered, but the clipboard is not empty: the
    // program's own format must be there.
    EXPECT_FALSE(data->hasText());
    EXPECT_FALSE(data->formats().isEmpty());

    f.editor.SetCurrentContent(0, 0, 0);
    ASSERT_TRUE(f.editor.Copy());
    // Plain text gets CR LF line ends, while the content itself keeps the single LF, as the paste
    // below shows.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("top\r\nbottom"));
    // The program's format is there beside the text: a paste takes the content whole.
    f.Mark({3, 4});
    ASSERT_TRUE(f.editor.Paste());
    EXPECT_EQ(f.Text(3), "top\nbottom");
    EXPECT_EQ(f.Text(4), "top\nbottom");
}

TEST(MarkingClipboard, PastedContentsAlternateAndKeepFontAndColourInAnotherDocument) {
    ClipFixture source;
    source.ChangeContent(0, [&](TDContent& c) { c.SetText(u"A"); });
    source.ChangeContent(1, [&](TDContent& c) { c.SetText(u"B"); });
    source.Mark({0});
    source.editor.SetSelectionColor(TDTextColor(RGB(0, 200, 0)));
    TDVirtualFont font;
    font.SetFaceName("Courier New");
    font.Height = 5000;
    font.Width = 1000;
    source.Mark({1});
    source.editor.SetSelectionFont(font);
    source.Mark({0, 1});
    ASSERT_TRUE(source.editor.Copy());

    // A separate document with its own fonts and colours, so those of the source have to travel
    // with the clipboard's data.
    OpenedMarking target(*test_support::MarkingOf({{5}}, 1));
    target.editor.SelectElements(E::kSelectAll | E::kSelectMark, nullptr);
    ASSERT_TRUE(target.editor.Paste());
    // Two copied contents fill five elements in turn: even indexes get "A" with the colour, odd
    // ones "B" with the font.
    const char* expected[] = {"A", "B", "A", "B", "A"};
    for (int e = 0; e < 5; ++e) {
        const TDContent* content = target.Marking().GetContent(0, 0, 0, e);
        EXPECT_EQ(TextAt(target.Marking(), 0, 0, 0, e), expected[e]) << e;
        ASSERT_NE(content->GetTextAttributes(), nullptr);
        // Held as a std::string so that the comparison below is made on the characters and not on
        // addresses.
        const std::string face = content->GetTextAttributes()->GetFont()->FaceName;
        if (e % 2 == 0) {
            EXPECT_EQ(content->GetTextColor()->Color, int32_t(RGB(0, 200, 0))) << e;
        } else {
            EXPECT_EQ(face, "Courier New") << e;
        }
    }
    EXPECT_TRUE(target.editor.IsModified());
    // One undo step gives back the empty contents.
    ASSERT_TRUE(target.editor.Undo());
    EXPECT_EQ(TextAt(target.Marking(), 0, 0, 0, 2), "");
}

TEST(MarkingClipboard, PasteTakesOnlyTheContentFormatAndPasteTextTheText) {
    ClipFixture f;
    QGuiApplication::clipboard()->setText("outside");
    f.Mark({1});
    const int snapshots = f.editor.GetUndoBuffer().GetSnapshotCount();
    // The result is true although the clipboard holds only foreign text and nothing changes. The
    // unchanged snapshot count shows that no empty undo step is left behind.
    EXPECT_TRUE(f.editor.Paste());
    EXPECT_EQ(f.Text(1), "");
    EXPECT_EQ(f.editor.GetUndoBuffer().GetSnapshotCount(), snapshots);
    f.editor.PasteText();
    EXPECT_EQ(f.Text(1), "outside");
}

TEST(MarkingClipboard, CutCopiesThenEmptiesTheSelection) {
    ClipFixture f;
    f.ChangeContent(2, [&](TDContent& c) { c.SetText(u"cut"); });
    f.editor.SetCurrentContent(0, 0, 2);
    EXPECT_TRUE(f.editor.Cut());
    EXPECT_EQ(f.Text(2), "");
    // The text is still on the clipboard after the content was emptied, so the copy has to be made
    // first.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("cut"));
}

TEST(MarkingClipboard, ABitmapWhoseRowsAreCutShortIsNotPasted) {
    ClipFixture f;
    f.Mark({1});
    std::vector<uint8_t> dib = SolidDib24(4, 4, RGB(1, 2, 3));
    // A failing ASSERT leaves only this lambda and not the test around it. The clipboard must be
    // opened and emptied before the data is set, and closed before the editor reads it.
    const auto offer = [](const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(platform::OpenClipboard());
        ASSERT_TRUE(platform::EmptyClipboard());
        ASSERT_TRUE(platform::SetClipboardData(platform::CF_DIB, bytes.data(), bytes.size()));
        ASSERT_TRUE(platform::CloseClipboard());
    };
    // One byte short, so the last row of pixels is incomplete. The paste must be refused before
    // the content is changed or an undo step taken.
    offer(std::vector<uint8_t>(dib.begin(), dib.end() - 1));
    EXPECT_FALSE(f.editor.PasteBitmap());
    EXPECT_EQ(f.Content(1)->GetType(), 0);
    EXPECT_FALSE(f.editor.GetUndoBuffer().CanUndo());
    offer(dib);
    EXPECT_TRUE(f.editor.PasteBitmap());
    EXPECT_EQ(f.Content(1)->GetType(), 3);
}

TEST(MarkingUndo, UndoWhileEditingCommitsTheTypedTextFirst) {
    ClipFixture f;
    f.ChangeContent(0, [&](TDContent& c) { c.SetText(u"old"); });
    f.editor.SetCurrentContent(0, 0, 0);
    f.editor.SetEditMode(E::kModeTextEdit);
    bool handled = false;
    // The typed characters replace the old text and are not added to it: the redo below gives
    // "new" and not "oldnew".
    for (const char16_t c : std::u16string(u"new"))
        f.editor.KeyChar(c, handled);
    // The typed text is first committed as a step of its own, and that step is then undone.
    // Without the commit there would be nothing for the redo to bring back.
    ASSERT_TRUE(f.editor.Undo());
    EXPECT_EQ(f.editor.GetEditMode(), E::kModeSelect);
    EXPECT_EQ(f.Text(0), "old");
    ASSERT_TRUE(f.editor.Redo());
    EXPECT_EQ(f.Text(0), "new");
}

TEST(MarkingUndo, UndoAndRedoGiveEqualDocuments) {
    ClipFixture f;
    f.Mark({1});
    f.editor.SetSelectionText(u"first");
    const std::vector<uint8_t> afterFirst = f.Bytes();
    f.editor.SetSelectionText(u"second");
    const std::vector<uint8_t> afterSecond = f.Bytes();
    ASSERT_TRUE(f.editor.Undo());
    EXPECT_EQ(f.Bytes(), afterFirst);
    ASSERT_TRUE(f.editor.Redo());
    EXPECT_EQ(f.Bytes(), afterSecond);
    // Nothing more to redo: false, the document and the position stay, and undo still works.
    const int index = f.editor.GetUndoBuffer().GetIndex();
    EXPECT_FALSE(f.editor.Redo());
    EXPECT_EQ(f.editor.GetUndoBuffer().GetIndex(), index);
    EXPECT_EQ(f.Bytes(), afterSecond);
    ASSERT_TRUE(f.editor.Undo());
    EXPECT_EQ(f.Bytes(), afterFirst);
}

TEST(MarkingUndo, NothingToUndoLeavesTheDocument) {
    ClipFixture f([](TDMarking& m) { m.GetContent(0, 0, 0, 0)->SetText(u"kept"); });
    EXPECT_FALSE(f.editor.Undo());
    EXPECT_EQ(f.Text(0), "kept");
    EXPECT_EQ(f.editor.GetEditMode(), E::kModeSelect);
}

TEST(MarkingUndo, ThePageShownIsHeldToTheRestoredDocument) {
    ClipFixture f;
    ASSERT_TRUE(f.editor.SetCurrentPage(1));
    ASSERT_TRUE(f.editor.InsertPageAfterCurrent(true));
    ASSERT_EQ(f.editor.GetPageCount(), 3);
    ASSERT_EQ(f.editor.GetCurrentPage(), 2);
    ASSERT_TRUE(f.editor.Undo());
    // Page index 2 no longer exists with two pages, so the editor falls back to index 1. The redo
    // brings the third page back but does not return to it.
    EXPECT_EQ(f.editor.GetPageCount(), 2);
    EXPECT_EQ(f.editor.GetCurrentPage(), 1);
    ASSERT_TRUE(f.editor.Redo());
    EXPECT_EQ(f.editor.GetPageCount(), 3);
    EXPECT_EQ(f.editor.GetCurrentPage(), 1);
}

// A snapshot holds no marks: after a restore the editor counts what the restored document
// holds, so the current content takes typed text and numbers, and marking all counts anew.
TEST(MarkingUndo, TheRestoredDocumentsMarksAreTheSelection) {
    // Both directions are tried because each restores a document without marks: the undo gives
    // empty contents, the redo gives "x" in the three that were marked.
    for (const bool redo : {false, true}) {
        ClipFixture f;
        f.editor.SetCurrentContent(0, 0, 0);
        for (const int e : {1, 2}) {
            TDMarkingDescriptor d;
            d.Set(0, 0, 0, e);
            const TDRect r = f.Marking().GetElementFrameRect(d);
            const TDRect inside(r.X + 1, r.Y + 1, 1, 1);
            f.editor.SelectElements(E::kSelectInRect | E::kSelectMark, &inside);
        }
        // The current content counts as well: element 0 plus the marked elements 1 and 2.
        ASSERT_EQ(f.editor.GetSelectedCount(), 3);
        f.editor.SetSelectionText(u"x");
        ASSERT_TRUE(f.editor.Undo());
        if (redo) {
            ASSERT_TRUE(f.editor.Redo());
            ASSERT_EQ(f.Text(1), "x");
        }
        EXPECT_EQ(f.editor.GetSelectedCount(), 0) << redo;
        EXPECT_FALSE(f.IsMarked(0, 0, 0) || f.IsMarked(0, 0, 1) || f.IsMarked(0, 0, 2));

        // Two lines go whole into the current content.
        f.editor.InsertText(u"a\nb");
        EXPECT_EQ(f.Text(0), "a\nb") << redo;
        // Only the current content takes the inserted lines. Element 1 keeps what the restore gave
        // it, "x" after the redo and nothing after the undo alone.
        EXPECT_EQ(f.Text(1), redo ? "x" : "") << redo;
        // A numbering run goes from the current content to the end of the page.
        ASSERT_TRUE(f.editor.DistributeText(test_support::NumberRun(9), false, TDFontSelection()));
        EXPECT_EQ(f.Text(0), "1") << redo;
        EXPECT_EQ(f.Text(4), "5") << redo;
        f.editor.SelectElements(E::kSelectAll | E::kSelectMark, nullptr);
        EXPECT_EQ(f.editor.GetSelectedCount(), 5) << redo;
    }
}
