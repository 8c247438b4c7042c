/*
 * Checks how the strip editor reads, changes, copies and numbers the contents of the marked cells.
 * A test builds a strip from nested cell counts, so {{5}, {3}} is two blocks of one row with five
 * and three cells. It marks cells, sends a command to the editor and reads the cells back by
 * block, row and cell, all counted from 0. What is marked decides a command's reach, so most steps
 * set the marks first. Undo steps are checked by stepping back or by comparing snapshot counts,
 * and the clipboard is the one state that outlives a fixture.
 */
#include "strip_fixture.h"

#include "marking/contents/content.h"
#include "marking/contents/picture_content.h"
#include "marking/text/text_attributes.h"
#include "marking/text/text_color.h"
#include "qt_gui_app.h"

#include <QClipboard>
#include <gtest/gtest.h>

#include <string>

using namespace editors_test;

namespace {

using Marks = std::vector<std::vector<int>>;

std::u16string TextOf(StripFixture& f, int b, int r, int c) {
    const char16_t* text = f.Cell(b, r, c)->GetContent()->GetText();
    return text ? std::u16string(text) : std::u16string(u"<none>");
}

// A run of count texts "N1", "N2", ...
TDStripTextRun Numbers(int count) {
    // The count is captured by value, since the run is called after this function has returned.
    // The editor pulls the texts through the sink, which ends the run early by answering false,
    // for example when no cell is left.
    return [count](const TDStripTextSink& sink) {
        for (int i = 1; i <= count; ++i) {
            // Only the last digit is written, so the tenth text is "N0" and an eleventh would be
            // "N1" again.
            const std::u16string text = u"N" + std::u16string(1, char16_t(u'0' + i % 10));
            if (!sink(i, text.c_str()))
                return;
        }
    };
}

// Alignment 0 counts as not set and is passed over while looking for the reference: {0, 2, 2}
// gives 2. Once 2 is the reference, the 0 in {2, 0, 3} differs from it or the 3 does, and the
// answer is 0. With no cell marked the answer is 0 too, so 0 alone does not tell mixed from unset.
TEST(StripCommonValues, TheFirstSetValueIsTheReferenceAndADifferenceMixes) {
    struct Row {
        std::vector<uint8_t> aligns;
        uint8_t common;
    } rows[] = {{{0, 2, 2}, 2}, {{2, 0, 3}, 0}, {{3, 3, 3}, 3}, {{}, 0}};
    for (const Row& row : rows) {
        StripFixture f(StripShape{{3}});
        // Only the cells listed in the row may count. The empty row leaves all three unmarked and
        // so tests the empty selection.
        f.editor.SelectAll(TDPtlStripEditor::kUnmark);
        for (size_t i = 0; i < row.aligns.size(); ++i) {
            f.ArrangeContent(0, 0, int(i), [&](TDContent& content) {
                content.SetHorizontalAlign(row.aligns[i]);
            });
            f.editor.SetCellMarked(At(0, 0, int(i)), TDPtlStripEditor::kMark);
        }
        EXPECT_EQ(f.editor.GetSelectionHorizontalAlign(), row.common) << int(row.common);
    }
}

TEST(StripCommonValues, MixedAndUnsetValues) {
    StripFixture f(StripShape{{4}});
    f.editor.SelectAll(TDPtlStripEditor::kMark);
    // Four empty cells share type 0, which is a common value here and not a sign of a mixture. One
    // text among them turns the answer into 255.
    EXPECT_EQ(f.editor.GetSelectionContentType(), 0);
    f.ArrangeContent(0, 0, 1, [&](TDContent& content) { content.SetText(u"a"); });
    EXPECT_EQ(f.editor.GetSelectionContentType(), 255);
    // Texts: Empty contents are passed over; two texts that differ give none.
    EXPECT_EQ(std::u16string(f.editor.GetSelectionText()), u"a");
    // Differs from "a" in case only, so this also shows that the texts are compared
    // case-sensitively.
    f.ArrangeContent(0, 0, 3, [&](TDContent& content) { content.SetText(u"A"); });
    EXPECT_EQ(f.editor.GetSelectionText(), nullptr);
    // Margins: a negative margin is not yet set.
    f.ArrangeContent(0, 0, 0, [&](TDContent& content) { content.SetMargin(1, -1); });
    // Cell 0 keeps its margin of -1, so the common 500 below can only come from passing it over.
    for (int c = 1; c < 4; ++c)
        f.ArrangeContent(0, 0, c, [&](TDContent& content) { content.SetMargin(1, 500); });
    EXPECT_EQ(f.editor.GetSelectionMargin(1), 500);
    f.ArrangeContent(0, 0, 2, [&](TDContent& content) { content.SetMargin(1, 700); });
    EXPECT_EQ(f.editor.GetSelectionMargin(1), TDPtlStripEditor::kMixed);
    f.editor.SelectAll(TDPtlStripEditor::kUnmark);
    // An empty selection answers as a mixed one does. The mark for this differs by property:
    // kMixed for a margin, 2 for proportional and 255 for the orientation.
    EXPECT_EQ(f.editor.GetSelectionMargin(1), TDPtlStripEditor::kMixed);
    EXPECT_EQ(f.editor.GetSelectionProportional(), 2);
    EXPECT_EQ(f.editor.GetSelectionOrientation(), 255);
}

TEST(StripText, TabbedWordsGoOnePerMarkedCellOrFillTheStrip) {
    StripFixture f(StripShape{{4}});
    f.Mark({At(0, 0, 1), At(0, 0, 3)});
    // Three words meet two marked cells: "one" and "two" go to cells 1 and 3 in strip order and
    // "three" is dropped. The unmarked cell between them stays empty.
    f.editor.InsertText(u"one\ttwo\tthree");
    EXPECT_EQ(TextOf(f, 0, 0, 1), u"one");
    EXPECT_EQ(TextOf(f, 0, 0, 3), u"two");
    EXPECT_EQ(f.Cell(0, 0, 2)->GetContent()->GetType(), 0);
    f.editor.SelectAll(TDPtlStripEditor::kUnmark);
    // Two tabs in a row make no empty word, so "b" lands in cell 1 and not in cell 2. The three
    // words fill cells 0 to 2 and leave cell 3 with its earlier "two".
    f.editor.InsertText(u"a\t\tb\tc");
    EXPECT_EQ(TextOf(f, 0, 0, 0), u"a");
    EXPECT_EQ(TextOf(f, 0, 0, 1), u"b");
    EXPECT_EQ(TextOf(f, 0, 0, 2), u"c");
    EXPECT_EQ(TextOf(f, 0, 0, 3), u"two");
    EXPECT_TRUE(f.editor.IsModified());
}

TEST(StripText, LinesStayTogetherInOneCellAndSplitOverSeveral) {
    StripFixture f(StripShape{{3}});
    f.Mark({At(0, 0, 0)});
    f.editor.InsertText(u"top\nbottom");
    EXPECT_EQ(TextOf(f, 0, 0, 0), u"top\nbottom");
    f.Mark({At(0, 0, 1), At(0, 0, 2)});
    // CR LF counts as one line end. Were it taken as two, an empty line could come between the
    // words and "bottom" would miss cell 2.
    f.editor.InsertText(u"top\r\nbottom");
    EXPECT_EQ(TextOf(f, 0, 0, 1), u"top");
    EXPECT_EQ(TextOf(f, 0, 0, 2), u"bottom");
    // Into one cell, control characters go and a tab would distribute; with none marked
    // nothing happens.
    f.Mark({At(0, 0, 0)});
    // The literal is split because a hex escape takes every hex digit that follows: "\x01b" would
    // be one character, 0x1B, instead of 0x01 and a "b".
    f.editor.InsertText(u"a\x01"
                        u"b\x1f"
                        u"c");
    EXPECT_EQ(TextOf(f, 0, 0, 0), u"abc");
    f.editor.SelectAll(TDPtlStripEditor::kUnmark);
    // Unlike the tabbed text of the test before, a text without a separator does not fill the
    // strip when nothing is marked. Cell 0 keeps "abc".
    f.editor.InsertText(u"plain");
    EXPECT_EQ(TextOf(f, 0, 0, 0), u"abc");
}

TEST(StripClipboard, PasteRepeatsTheCopiesRoundRobin) {
    // Qt's clipboard belongs to the QGuiApplication, so one must exist before the first Copy.
    EnsureQGuiApplication();
    StripFixture f(StripShape{{5}, {3}});
    const char16_t* words[] = {u"a", u"b", u"c"};
    for (int c = 0; c < 3; ++c)
        f.ArrangeContent(1, 0, c, [&](TDContent& content) { content.SetText(words[c]); });
    f.Mark({At(1, 0, 0), At(1, 0, 1), At(1, 0, 2)});
    ASSERT_TRUE(f.editor.Copy());
    // Five targets take three copies by index modulo 3: cells 3 and 4 start over with "a" and "b".
    f.Mark({At(0, 0, 0), At(0, 0, 1), At(0, 0, 2), At(0, 0, 3), At(0, 0, 4)});
    EXPECT_TRUE(f.editor.Paste());
    const char16_t* expected[] = {u"a", u"b", u"c", u"a", u"b"};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(TextOf(f, 0, 0, c), expected[c]) << c;
    // With nothing marked every cell of the strip is overwritten, cycling through the copies.
    f.editor.SelectAll(TDPtlStripEditor::kUnmark);
    f.ArrangeContent(1, 0, 0, [&](TDContent& content) { content.SetText(u"z"); });
    f.Mark({At(1, 0, 0)});
    // Copying a single cell replaces the three earlier copies, so the next paste has only "z" to
    // cycle through.
    ASSERT_TRUE(f.editor.Copy());
    f.editor.SelectAll(TDPtlStripEditor::kUnmark);
    EXPECT_TRUE(f.editor.Paste());
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(TextOf(f, 0, 0, c), u"z");
    EXPECT_EQ(TextOf(f, 1, 0, 2), u"z");
    // Both pastes are undone one by one.
    EXPECT_TRUE(f.editor.Undo());
    // One step back removes the second paste alone. Cell 3 shows "a" again, which the first paste
    // put there as 3 modulo 3 is copy 0.
    EXPECT_EQ(TextOf(f, 0, 0, 3), u"a");
}

TEST(StripNumbering, FromOneMarkedCellWithAndWithoutAppending) {
    {
        StripFixture f(StripShape{{3}});
        f.Mark({At(0, 0, 1)});
        // With a single marked cell the run goes on through the cells after it, marked or not. N1
        // and N2 fill block 0 from cell 1, and the other eight texts need three more blocks of
        // three cells.
        f.editor.DistributeText(Numbers(10), true, TDFontSelection());
        // Two texts in block 0, then emptied copies of it: 3 + 3 + 2.
        ASSERT_EQ(f.Strip().GetBlockCount(), 4);
        EXPECT_EQ(f.Cell(0, 0, 0)->GetContent()->GetType(), 0);
        EXPECT_EQ(TextOf(f, 0, 0, 1), u"N1");
        EXPECT_EQ(TextOf(f, 1, 0, 0), u"N3");
        // The tenth text, whose number is cut to its last digit. It is the second in block 3,
        // after N9, and the cell behind it stays empty.
        EXPECT_EQ(TextOf(f, 3, 0, 1), u"N0");
        EXPECT_EQ(f.Cell(3, 0, 2)->GetContent()->GetType(), 0);
    }
    {
        StripFixture f(StripShape{{3}});
        f.Mark({At(0, 0, 1)});
        // Without appending the run ends at the last cell of the strip: N1 and N2 are placed and
        // the other eight are dropped.
        f.editor.DistributeText(Numbers(10), false, TDFontSelection());
        EXPECT_EQ(f.Strip().GetBlockCount(), 1);
        EXPECT_EQ(TextOf(f, 0, 0, 2), u"N2");
        EXPECT_EQ(f.Cell(0, 0, 0)->GetContent()->GetType(), 0);
    }
    {
        // Nothing marked: from the first cell on; an empty strip takes nothing.
        StripFixture f(StripShape{{2}});
        f.editor.DistributeText(Numbers(5), false, TDFontSelection());
        EXPECT_EQ(TextOf(f, 0, 0, 0), u"N1");
        EXPECT_EQ(TextOf(f, 0, 0, 1), u"N2");
        StripFixture empty(StripShape{});
        // There is no block to continue from, so nothing is appended even though appending is
        // asked for. The call still answers true.
        EXPECT_TRUE(empty.editor.DistributeText(Numbers(5), true, TDFontSelection()));
        EXPECT_EQ(empty.Strip().GetBlockCount(), 0);
    }
}

// A run repaints the whole window; one that appends blocks widens the scroll range with them.
TEST(StripNumbering, ARunRepaintsTheWindowAndAppendedBlocksWidenTheScrollRange) {
    for (const bool appending : {false, true}) {
        StripFixture f(StripShape{{3}});
        f.editor.SetZoom(1000, nullptr);
        // Read after the zoom is set, as the scroll range depends on it; a value from before would
        // compare two different scales.
        const int32_t range = f.form.window.horizontal.Max;
        // Drops the rectangles left by the zoom, so that the ones checked below come from the run
        // alone.
        f.form.window.invalidated.clear();
        f.editor.DistributeText(Numbers(10), appending, TDFontSelection());
        const RECT client = f.form.window.client;
        ASSERT_FALSE(f.form.window.invalidated.empty()) << appending;
        EXPECT_EQ(f.form.window.invalidated.back().right, client.right) << appending;
        EXPECT_EQ(f.form.window.invalidated.back().bottom, client.bottom) << appending;
        if (appending)
            EXPECT_GT(f.form.window.horizontal.Max, range);
        else
            EXPECT_EQ(f.form.window.horizontal.Max, range);
    }
}

// With several cells marked only those places are filled, two in each block here. Block 1 takes N1
// and N2, and the four texts left need two appended blocks. These are modelled on the last block
// with its four cells, and their cells 1 and 3 come out marked as in the source.
TEST(StripNumbering, AppendedBlocksCarryTheMarkedCells) {
    StripFixture f(StripShape{{3}, {4}});
    f.Mark({At(1, 0, 1), At(1, 0, 3)});
    f.editor.DistributeText(Numbers(6), true, TDFontSelection());
    ASSERT_EQ(f.Strip().GetBlockCount(), 4);
    EXPECT_EQ(f.Marked(),
              (Marks{{1, 0, 1}, {1, 0, 3}, {2, 0, 1}, {2, 0, 3}, {3, 0, 1}, {3, 0, 3}}));
    EXPECT_EQ(TextOf(f, 2, 0, 1), u"N3");
    EXPECT_EQ(TextOf(f, 2, 0, 3), u"N4");
    EXPECT_EQ(TextOf(f, 3, 0, 3), u"N6");
    EXPECT_EQ(f.Cell(2, 0, 0)->GetContent()->GetType(), 0);
}

TEST(StripNumbering, ARunIsOneUndoStepHoweverManyBlocksItAppends) {
    StripFixture f(StripShape{{2}});
    f.Mark({At(0, 0, 0)});
    f.editor.DistributeText(Numbers(9), true, TDFontSelection());
    // Nine texts at two cells a block need five blocks, the last one half filled.
    ASSERT_EQ(f.Strip().GetBlockCount(), 5);
    ASSERT_TRUE(f.editor.Undo());
    EXPECT_EQ(f.Strip().GetBlockCount(), 1);
    EXPECT_EQ(f.Cell(0, 0, 0)->GetContent()->GetType(), 0);
    // A second step here would mean that an appended block or a written text had been recorded on
    // its own.
    EXPECT_FALSE(f.editor.Undo());
    ASSERT_TRUE(f.editor.Redo());
    EXPECT_EQ(f.Strip().GetBlockCount(), 5);
}

// The expected sets build on each other: nothing marked, then empty cells marked, then cells with
// text. Comparing the whole mask also catches a command that is enabled when it should not be.
TEST(StripCommandState, EachModeEnablesItsCommands) {
    using E = TDPtlStripEditor;
    StripFixture f(StripShape{{3}});
    const uint32_t modes = E::kCmdSelectMode | E::kCmdZoomMode;
    const uint32_t unmarked = modes | E::kCmdEditable | E::kCmdSelectAll | E::kCmdTextEditMode |
                              E::kCmdNumbering | E::kCmdAddBlock;
    EXPECT_EQ(f.editor.GetCommandState(), unmarked);
    f.Mark({At(0, 0, 0), At(0, 0, 1)});
    const uint32_t emptyMarked = unmarked | E::kCmdAlign | E::kCmdProperties | E::kCmdRotate |
                                 E::kCmdFont | E::kCmdFitFonts | E::kCmdSymbols | E::kCmdCombine |
                                 E::kCmdDuplicate | E::kCmdDeleteBlocks;
    // Paste is masked out because it depends on the clipboard, which other tests in the same
    // process may have filled.
    EXPECT_EQ(f.editor.GetCommandState() & ~uint32_t(E::kCmdPaste), emptyMarked);
    f.editor.SetSelectionText(u"t");
    // The text brings delete, copy and cut, which empty cells do not offer, and setting it has
    // recorded the step that enables undo.
    EXPECT_EQ(f.editor.GetCommandState() & ~uint32_t(E::kCmdPaste),
              emptyMarked | E::kCmdDelete | E::kCmdCopy | E::kCmdCut | E::kCmdUndo);
    f.editor.SetReadOnly(true);
    // Read-only keeps what leaves the strip unchanged: selecting, looking at properties and
    // copying. Undo goes although a step is recorded.
    EXPECT_EQ(f.editor.GetCommandState(),
              modes | E::kCmdSelectAll | E::kCmdProperties | E::kCmdCopy);
    f.editor.SetReadOnly(false);
    f.editor.SetEditMode(E::kModeZoom);
    // The cells are still marked and hold text, yet zoom mode offers only the change of mode.
    EXPECT_EQ(f.editor.GetCommandState(), modes | E::kCmdTextEditMode);
    f.editor.SetEditMode(E::kModeTextEdit);
    EXPECT_EQ(f.editor.GetCommandState(),
              modes | E::kCmdTextEditMode | E::kCmdDelete | E::kCmdUndo);
}

TEST(StripFormatting, SettersChangeTheMarkedCellsAsOneUndoStepEach) {
    StripFixture f(StripShape{{3}});
    f.Mark({At(0, 0, 0), At(0, 0, 2)});
    f.editor.SetSelectionVerticalAlign(3);
    f.editor.RotateSelection();
    EXPECT_EQ(f.Cell(0, 0, 2)->GetContent()->GetVerticalAlign(), 3);
    EXPECT_EQ(f.Cell(0, 0, 2)->GetContent()->GetOrientation(), 1);
    EXPECT_EQ(f.Cell(0, 0, 1)->GetContent()->GetOrientation(), 0);
    EXPECT_EQ(f.editor.GetSelectionOrientation(), 1);
    // 0 is the unset value and is ignored, so the alignment of 3 set above remains.
    f.editor.SetSelectionVerticalAlign(0);
    EXPECT_EQ(f.Cell(0, 0, 2)->GetContent()->GetVerticalAlign(), 3);
    f.editor.SetSelectionText(u"x");
    f.editor.AppendSelectionText(u"y");
    EXPECT_EQ(TextOf(f, 0, 0, 0), u"xy");
    f.editor.DeleteSelection();
    EXPECT_EQ(f.Cell(0, 0, 0)->GetContent()->GetType(), 0);
    // Setting, appending and deleting are three steps. The first undo brings back "xy" and the
    // second takes off only the appended "y".
    EXPECT_TRUE(f.editor.Undo());
    EXPECT_EQ(TextOf(f, 0, 0, 2), u"xy");
    EXPECT_TRUE(f.editor.Undo());
    EXPECT_EQ(TextOf(f, 0, 0, 2), u"x");
}

TEST(StripClipboard, OneTextCellAlsoTravelsAsPlainTextWithCrLf) {
    EnsureQGuiApplication();
    StripFixture f(StripShape{{3}});
    f.ArrangeContent(0, 0, 0, [&](TDContent& content) { content.SetText(u"top\nbottom"); });
    f.ArrangeContent(0, 0, 1, [&](TDContent& content) { content.SetText(u"other"); });
    f.Mark({At(0, 0, 0)});
    ASSERT_TRUE(f.editor.Copy());
    // The cell stores a bare line feed; the plain text on the clipboard has it widened to CR LF.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("top\r\nbottom"));
    f.Mark({At(0, 0, 0), At(0, 0, 1)});
    ASSERT_TRUE(f.editor.Copy());
    // Two marked texts have no single plain form, so the text is left empty. The "top" text of the
    // previous copy must not linger either.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    // Cut copies and empties; the plain text pastes as typed text.
    f.Mark({At(0, 0, 1)});
    EXPECT_TRUE(f.editor.Cut());
    EXPECT_EQ(f.Cell(0, 0, 1)->GetContent()->GetType(), 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("other"));
    // Replaces the editor's own copy by text as another program would leave it. Its tab spreads
    // the words over the two marked cells.
    QGuiApplication::clipboard()->setText(QStringLiteral("x\ty"));
    f.Mark({At(0, 0, 1), At(0, 0, 2)});
    EXPECT_TRUE(f.editor.PasteText());
    EXPECT_EQ(TextOf(f, 0, 0, 1), u"x");
    EXPECT_EQ(TextOf(f, 0, 0, 2), u"y");
}

TEST(StripFormatting, AnOverflowingTextIsFittedToItsCell) {
    // Every character measures 10 x 20 pixels, whatever the font.
    FakeForm form{1000, 800};
    form.useFakeMeasurer = true;
    TDPtlStripEditor editor(&form);
    editor.SetDocument(MakeStrip({{2}}), nullptr);
    TDFontSelection font;
    font.LogFont.lfHeight = 20;
    const std::unique_ptr<TDTextAttributes> attributes(
        TDTextAttributes::NewFromFontSelection(font));
    // Nothing is marked, so the tab puts the 200 W's, 2000 pixels on one line, into cell 0 and the
    // "i", 10 pixels, into cell 1.
    editor.InsertTextWithAttributes((std::u16string(200, u'W') + u"\ti").c_str(), attributes.get());
    // The fitting text is marked first to show that it needs no adjustment. Adding the long one
    // then turns the answer, as one overflowing cell is enough.
    editor.SetCellMarked(At(0, 0, 1), TDPtlStripEditor::kMark);
    EXPECT_FALSE(editor.NeedsFontAdjustment());
    editor.SetCellMarked(At(0, 0, 0), TDPtlStripEditor::kMark);
    EXPECT_TRUE(editor.NeedsFontAdjustment());
    // The fake measures every font alike, so the fitted font shows in its height only.
    const auto height = [&](int c) {
        // Looks the cell up anew at each call, so no pointer into the strip is held across the
        // adjustment and the undo.
        return editor.GetStrip()
            ->GetCell(At(0, 0, c))
            ->GetContent()
            ->GetTextAttributes()
            ->GetFont()
            ->Height;
    };
    const int32_t wide = height(0), narrow = height(1);
    editor.AdjustSelectionFonts();
    EXPECT_LT(height(0), wide);
    // Both cells are marked, but only the one that overflows gets a smaller font.
    EXPECT_EQ(height(1), narrow);
    EXPECT_TRUE(editor.IsModified());
    EXPECT_TRUE(editor.Undo());
    EXPECT_EQ(height(0), wide);
}

TEST(StripFormatting, TheSelectionsAttributesMergeAndThePicturesTakeNoPart) {
    StripFixture f(StripShape{{3}});
    EXPECT_EQ(f.editor.GetSelectionTextAttributes(), nullptr);
    TDFontSelection red, blue;
    red.LogFont.lfHeight = blue.LogFont.lfHeight = 20;
    red.Color = RGB(255, 0, 0);
    blue.Color = RGB(0, 0, 255);
    const std::unique_ptr<TDTextAttributes> redText(TDTextAttributes::NewFromFontSelection(red));
    const std::unique_ptr<TDTextAttributes> blueText(TDTextAttributes::NewFromFontSelection(blue));
    f.Mark({At(0, 0, 0)});
    f.editor.InsertTextWithAttributes(u"r", redText.get());
    f.Mark({At(0, 0, 1)});
    f.editor.InsertTextWithAttributes(u"b", blueText.get());
    f.Mark({At(0, 0, 0)});
    EXPECT_FALSE(f.editor.GetSelectionFontRecord().ColorMixed);
    EXPECT_EQ(f.editor.GetSelectionFontRecord().Color, RGB(255, 0, 0));
    f.Mark({At(0, 0, 0), At(0, 0, 1)});
    EXPECT_TRUE(f.editor.GetSelectionFontRecord().ColorMixed);
    // Differing colours do not make the merged attributes null; only the empty selection at the
    // start of the test did.
    EXPECT_NE(f.editor.GetSelectionTextAttributes(), nullptr);
    // The strip's defaults take the record; they are no change of the strip.
    const int snapshots = f.Snapshots();
    f.editor.SetDefaultTextAttributes(blue);
    ASSERT_NE(f.editor.GetDefaultTextAttributes(), nullptr);
    EXPECT_EQ(f.editor.GetDefaultTextAttributes()->ToFontSelection().Color, RGB(0, 0, 255));
    EXPECT_EQ(f.Snapshots(), snapshots);
}

TEST(StripFormatting, TheSelectionColourIsTheTextCellsSharedOne) {
    StripFixture f(StripShape{{4}});
    TDFontSelection red, blue;
    red.Color = RGB(255, 0, 0);
    blue.Color = RGB(0, 0, 255);
    const std::unique_ptr<TDTextAttributes> redText(TDTextAttributes::NewFromFontSelection(red));
    const std::unique_ptr<TDTextAttributes> blueText(TDTextAttributes::NewFromFontSelection(blue));
    f.ArrangeContent(0, 0, 0, [&](TDContent& content) { content.SetText(u"a", redText.get()); });
    f.ArrangeContent(0, 0, 1, [&](TDContent& content) { content.SetText(u"b", redText.get()); });
    f.ArrangeContent(0, 0, 2, [&](TDContent& content) { content.SetText(u"c", blueText.get()); });
    const uint8_t dib[] = {0};
    const TDBitmapContent bitmap(nullptr, dib, 1);
    f.ArrangeContent(0, 0, 3, [&](TDContent& content) { content.SetBitmapContent(&bitmap); });
    // What a default-made colour holds. It is the answer when the texts differ, when only the
    // picture is marked and when nothing is.
    const int32_t fallback = TDTextColor().Color;
    // Cells 0 and 1 are red, 2 is blue and 3 is a picture. The second case marks the picture with
    // the blue text and still expects blue, so a picture neither sets the reference nor causes a
    // mixture.
    struct Case {
        std::vector<TDStripIndices> marked;
        int32_t color;
    } cases[] = {
        {{At(0, 0, 0), At(0, 0, 1), At(0, 0, 3)}, int32_t(RGB(255, 0, 0))},
        {{At(0, 0, 3), At(0, 0, 2)}, int32_t(RGB(0, 0, 255))},
        {{At(0, 0, 1), At(0, 0, 2)}, fallback},
        {{At(0, 0, 3)}, fallback},
        {{}, fallback},
    };
    for (const Case& c : cases) {
        f.editor.SelectAll(TDPtlStripEditor::kUnmark);
        for (const TDStripIndices& place : c.marked)
            f.editor.SetCellMarked(place, TDPtlStripEditor::kMark);
        EXPECT_EQ(f.editor.GetSelectionColor().Color, c.color) << c.marked.size();
    }
}

TEST(StripFormatting, AFontRecordGoesToTheTextCellsAndLeavesTheWindowsState) {
    StripFixture f(StripShape{{3}});
    f.ArrangeContent(0, 0, 0, [&](TDContent& content) { content.SetText(u"a"); });
    const uint8_t dib[] = {0};
    const TDBitmapContent bitmap(nullptr, dib, 1);
    f.ArrangeContent(0, 0, 1, [&](TDContent& content) { content.SetBitmapContent(&bitmap); });
    f.Mark({At(0, 0, 0), At(0, 0, 1), At(0, 0, 2)});
    TDFontSelection blue;
    blue.LogFont.lfHeight = 30;
    blue.Color = RGB(0, 0, 255);
    // Both counts are taken after the marking, so that only the effect of the font record is
    // measured.
    const int updates = f.form.stateUpdates;
    const int snapshots = f.Snapshots();
    f.editor.SetSelectionFontRecord(blue);
    EXPECT_EQ(f.form.stateUpdates, updates);
    // Three marked cells still make one snapshot, not one for each cell.
    EXPECT_EQ(f.Snapshots(), snapshots + 1);
    EXPECT_EQ(f.Cell(0, 0, 0)->GetContent()->GetTextColor()->Color, int32_t(RGB(0, 0, 255)));
    // This cell is empty and takes the colour all the same; only the picture in cell 1 is left as
    // it was.
    EXPECT_EQ(f.Cell(0, 0, 2)->GetContent()->GetTextColor()->Color, int32_t(RGB(0, 0, 255)));
    EXPECT_EQ(f.Cell(0, 0, 1)->GetContent()->GetType(), 3);
    EXPECT_TRUE(f.editor.IsModified());
}

TEST(StripFormatting, AnAnsiTextIsReadInTheDocumentCodePage) {
    StripFixture f(StripShape{{2}});
    f.Mark({At(0, 0, 1)});
    // Byte 0x80 tells the code pages apart: it is the euro sign in Windows-1252 but a control
    // character in Latin-1, while 0xFC and 0xDF are the same in both. The literal is split because
    // the "e" would otherwise be read as a further hex digit of "\xDF".
    f.editor.SetSelectionTextAnsi("Gr\xFC\xDF"
                                  "e \x80");
    EXPECT_EQ(TextOf(f, 0, 0, 1), u"Gr\u00FC\u00DFe \u20AC");
    EXPECT_EQ(TextOf(f, 0, 0, 0), u"");
    // Null is taken as an empty text: the cell keeps type 1 and does not go back to the empty type
    // 0.
    f.editor.SetSelectionTextAnsi(nullptr);
    EXPECT_EQ(TextOf(f, 0, 0, 1), u"");
    EXPECT_EQ(f.Cell(0, 0, 1)->GetContent()->GetType(), 1);
}

} // namespace
