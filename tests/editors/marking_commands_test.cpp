/*
 * Runs the editor's commands on a small marking and compares the contents, the undo snapshots and
 * the command bits with what is expected. A test arranges contents first, which takes no undo step
 * and leaves the document unmodified, then selects elements and calls the command. How the
 * selection is made matters: marked elements and a content that is merely current are treated
 * differently by the insertion of text. Snapshot counts are mostly read before and after a
 * command, so a step too many shows as well as a missing one.
 */
#include "dib_blocks.h"
#include "marking_fixture.h"

#include "../marking/sample_marking.h"
#include "marking/contents/picture_content.h"
#include "qt_gui_app.h"

#include <QClipboard>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>

using namespace editors_test;
using test_support::TextAt;

namespace {

using E = TDPtlMarkingEditor;

// Two pages of a stencil of three elements in space 0 and one of two in space 1.
struct CommandFixture : OpenedMarking {
    // The marking changed by the arrangement before the editor opens it.
    explicit CommandFixture(const std::function<void(TDMarking&)>& arrange = {})
        : OpenedMarking(*Arranged(test_support::MarkingOf({{3}, {2}}, 2), arrange)) {}
    // Reads from stencil 0 of the space. The pointer is const, so tests that alter a content go
    // through ChangeContent or Arrange.
    const TDContent* Content(int space, int element, int page = 0) {
        return Marking().GetContent(page, space, 0, element);
    }
    // Reaches page 0 and stencil 0 alone; contents of the second page need Arrange, as in the font
    // fitting test.
    void ChangeContent(int space, int element, const std::function<void(TDContent&)>& change) {
        ArrangeContent(0, space, 0, element, change);
    }
    // Only the elements of the first stencil of page 0's space 0 marked, none current.
    void Mark(std::initializer_list<int> elements) {
        // MarkOne adds to the marks there are, so the old ones have to go first. Without this,
        // Mark({0}) after Mark({0, 1, 2}) would still leave three elements marked.
        editor.SetCurrentContent(-1, -1, -1);
        for (const int e : elements)
            MarkOne(0, e);
    }
    // Adds one element of page 0 to the selection by its place, the way a small selection
    // rectangle would, and keeps the marks already set.
    void MarkOne(int space, int element) {
        TDMarkingDescriptor d;
        d.Set(0, space, 0, element);
        const TDRect r = Marking().GetElementFrameRect(d);
        // One unit wide and high, and one unit in from the frame's corner, so that it does not
        // touch a neighbour sharing that edge. For a frame at (0, 10000) it lies at (1, 10001).
        const TDRect inside(r.X + 1, r.Y + 1, 1, 1);
        editor.SelectElements(E::kSelectInRect | E::kSelectMark, &inside);
    }
    // The content current as a Ctrl-click leaves it: current, nothing marked.
    void CurrentUnmarked(int space, int element, int page = 0) {
        // The page comes first, because SetCurrentContent takes no page and works on the current
        // one.
        editor.SetCurrentPage(page);
        editor.SetCurrentContent(space, 0, element);
        // SetCurrentContent marks the content as a plain click does. The toggle takes that mark
        // off again and leaves the content current.
        editor.SelectElements(E::kSelectCurrent | E::kSelectToggle, nullptr);
        // A failing ASSERT returns from this helper only; the calling test runs on.
        ASSERT_EQ(editor.GetSelectedCount(), 0);
    }
    // Replaces what the content held by a bitmap, so that a selection can mix text with a content
    // that has none.
    void SetBitmap(int space, int element) {
        const std::vector<uint8_t> dib = SolidDib24(2, 2, RGB(255, 0, 0));
        TDBitmapContent payload(nullptr, dib.data(), int32_t(dib.size()));
        ChangeContent(space, element, [&](TDContent& c) { c.SetBitmapContent(&payload); });
    }
};

} // namespace

// With nothing marked, the pieces between tabs run on from the current content in document order.
// Starting at the last content of page 0, "one" stays there, and "two" and "three" land in
// elements 0 and 1 of page 1.
TEST(MarkingCommands, TabbedTextFillsContentsFromTheCurrentOneAcrossPages) {
    CommandFixture f;
    f.CurrentUnmarked(1, 1); // the last content of page 0
    f.editor.InsertText(u"one\ttwo\tthree");
    EXPECT_EQ(TextAt(f.Marking(), 0, 1, 0, 1), "one");
    EXPECT_EQ(TextAt(f.Marking(), 1, 0, 0, 0), "two");
    EXPECT_EQ(TextAt(f.Marking(), 1, 0, 0, 1), "three");
    EXPECT_EQ(TextAt(f.Marking(), 1, 0, 0, 2), "");
    EXPECT_TRUE(f.editor.IsModified());
    // After a plain click the clicked element is marked: only the first piece goes in.
    f.editor.SetCurrentPage(0);
    f.editor.SetCurrentContent(0, 0, 0);
    f.editor.InsertText(u"a\tb\tc");
    EXPECT_EQ(TextAt(f.Marking(), 0, 0, 0, 0), "a");
    EXPECT_EQ(TextAt(f.Marking(), 0, 0, 0, 1), "");
}

// Several marked contents take one non-empty line each, in order, and those left without a line
// keep their text: two lines over three marked contents leave the third at "keep". A single
// current content takes the whole text, with its line breaks reduced to a plain newline.
TEST(MarkingCommands, LinesGoToOneContentOrOneToEachOfSeveralMarked) {
    struct Case {
        const char16_t* text;
        bool marked;
        std::string first, second, third;
    };
    const Case cases[] = {
        {u"one\ntwo", false, "one\ntwo", "keep", "keep"},
        {u"one\ntwo", true, "one", "two", "keep"},
        {u"one\n\ntwo", true, "one", "two", "keep"},       // an empty line is no piece
        {u"\r\none\r\ntwo\n", true, "one", "two", "keep"}, // nor are leading and trailing breaks
        {u"a\r\nb\x01", false, "a\nb", "keep", "keep"},    // other control characters go
    };
    for (const Case& c : cases) {
        CommandFixture f;
        // The lambda's c is the content and hides the case of the same name.
        for (int e = 0; e < 3; ++e)
            f.ChangeContent(0, e, [&](TDContent& c) { c.SetText(u"keep"); });
        if (c.marked)
            f.Mark({0, 1, 2});
        else
            f.CurrentUnmarked(0, 0);
        const int snapshots = f.Snapshots();
        f.editor.InsertText(c.text);
        // The insertion is one undo step, whether it fills one content or two.
        EXPECT_EQ(f.Snapshots(), snapshots + 1);
        EXPECT_EQ(TextAt(f.Marking(), 0, 0, 0, 0), c.first);
        EXPECT_EQ(TextAt(f.Marking(), 0, 0, 0, 1), c.second);
        EXPECT_EQ(TextAt(f.Marking(), 0, 0, 0, 2), c.third);
    }
}

// Every property has its own answer for differing values, and callers must test for the right one:
// kMixed for type and orientation, 0 for horizontal alignment, kMixedLength for margins, 2 for
// proportional and a null pointer for text.
TEST(MarkingCommands, GettersAnswerTheSharedValueOrTheMixedOne) {
    CommandFixture f;
    f.Arrange([](TDMarking& m) {
        TDContent* c0 = m.GetContent(0, 0, 0, 0);
        TDContent* c1 = m.GetContent(0, 0, 0, 1);
        c0->SetText(u"Same");
        c1->SetText(u"Same");
        // Differs from the other two in case alone, and its orientation is left unset, so marking
        // it too turns both shared values into mixed ones.
        m.GetContent(0, 0, 0, 2)->SetText(u"same");
        c0->SetOrientation(1);
        c1->SetOrientation(1);
        c0->SetHorizontalAlign(1);
        c1->SetHorizontalAlign(3);
        c0->SetVerticalAlign(3);
        c1->SetVerticalAlign(3);
        c0->SetMargin(kMarginLeft, 700);
        c1->SetMargin(kMarginLeft, 700);
        c0->SetMargin(kMarginTop, 100);
        c1->SetMargin(kMarginTop, 200);
        c0->SetProportional(0);
        c1->SetProportional(1);
    });
    f.SetBitmap(1, 0);

    // These two agree on text, orientation 1, vertical alignment 3 and left margin 700. They
    // differ in horizontal alignment (1 and 3), top margin (100 and 200) and proportional (0 and
    // 1).
    f.Mark({0, 1});
    EXPECT_EQ(f.editor.GetSelectionContentType(), kContentTypeText);
    EXPECT_EQ(f.editor.GetSelectionElementType(), f.Marking().GetElement(0, 0, 0)->GetType());
    EXPECT_EQ(f.editor.GetSelectionOrientation(), 1);
    EXPECT_EQ(f.editor.GetSelectionHorizontalAlign(), 0);
    EXPECT_EQ(f.editor.GetSelectionVerticalAlign(), 3);
    EXPECT_EQ(f.editor.GetSelectionMargin(kMarginLeft), 700);
    EXPECT_EQ(f.editor.GetSelectionMargin(kMarginTop), E::kMixedLength);
    EXPECT_EQ(f.editor.GetSelectionProportional(), 2);
    ASSERT_NE(f.editor.GetSelectionText(), nullptr);
    EXPECT_EQ(test_support::Narrow(f.editor.GetSelectionText()), "Same");
    // Texts compare with their case.
    f.Mark({0, 1, 2});
    EXPECT_EQ(f.editor.GetSelectionText(), nullptr);
    EXPECT_EQ(f.editor.GetSelectionOrientation(), E::kMixed);

    // A text and a bitmap: the type is mixed, the text the text content's own.
    f.Mark({0});
    f.MarkOne(1, 0);
    ASSERT_EQ(f.editor.GetSelectedCount(), 2);
    EXPECT_EQ(f.editor.GetSelectionContentType(), E::kMixed);
    // The bitmap has no text to compare, so it does not turn the answer into a null pointer.
    EXPECT_EQ(test_support::Narrow(f.editor.GetSelectionText()), "Same");
    const uint32_t state = f.editor.GetCommandState();
    // One text content in the selection is enough for the font command, while rotation is not
    // offered for this pair.
    EXPECT_TRUE(state & E::kCmdFont);
    EXPECT_FALSE(state & E::kCmdRotate);

    // Nothing selected.
    f.editor.SetCurrentContent(-1, -1, -1);
    // An empty selection gives the same answers as a mixed one, so these getters alone cannot tell
    // the two apart.
    EXPECT_EQ(f.editor.GetSelectionContentType(), E::kMixed);
    EXPECT_EQ(f.editor.GetSelectionProportional(), 2);
    EXPECT_EQ(f.editor.GetSelectionText(), nullptr);
    EXPECT_EQ(f.editor.GetSelectionMargin(kMarginLeft), E::kMixedLength);
}

// A setter compares before it writes: a snapshot is taken only if the new value is a real one and
// differs from what the selection shares.
TEST(MarkingCommands, SettersTakeOneUndoStepAndLeaveMixedValuesAlone) {
    CommandFixture f;
    f.ChangeContent(0, 0, [&](TDContent& c) { c.SetOrientation(1); });
    f.ChangeContent(0, 1, [&](TDContent& c) { c.SetOrientation(3); });
    f.Mark({0, 1});
    // A mixed value, or the value the selection holds, changes nothing: no step, not modified.
    const int snapshots = f.Snapshots();
    f.editor.SetSelectionOrientation(E::kMixed);
    EXPECT_EQ(f.Snapshots(), snapshots);
    EXPECT_FALSE(f.editor.IsModified());
    EXPECT_EQ(f.Content(0, 0)->GetOrientation(), 1);
    EXPECT_EQ(f.Content(0, 1)->GetOrientation(), 3);
    struct Case {
        const char* name;
        std::function<void()> set;
        int steps;
    };
    // The cases run in this order on one fixture and build on each other. "same alignment" takes
    // no step because "alignment" has just set 3, and "append" finds the "x" that "text" left.
    // Moving a case changes the counts.
    const Case cases[] = {
        {"rotate", [&] { f.editor.RotateSelection(); }, 1},
        {"mixed alignment", [&] { f.editor.SetSelectionHorizontalAlign(0); }, 0},
        {"alignment", [&] { f.editor.SetSelectionHorizontalAlign(3); }, 1},
        {"same alignment", [&] { f.editor.SetSelectionHorizontalAlign(3); }, 0},
        {"margin", [&] { f.editor.SetSelectionMargin(kMarginRight, 250); }, 1},
        {"same margin", [&] { f.editor.SetSelectionMargin(kMarginRight, 250); }, 0},
        {"proportional as it is", [&] { f.editor.SetSelectionProportional(1); }, 0},
        {"not proportional", [&] { f.editor.SetSelectionProportional(0); }, 1},
        {"text", [&] { f.editor.SetSelectionText(u"x"); }, 1},
        {"same text", [&] { f.editor.SetSelectionText(u"x"); }, 0},
        {"append", [&] { f.editor.AppendSelectionText(u"y"); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = f.Snapshots();
        c.set();
        EXPECT_EQ(f.Snapshots() - before, c.steps);
    }
    // Rotation moves each content on from its own position instead of giving both the same one: 1
    // becomes 2, and 3 wraps round to 0.
    EXPECT_EQ(f.Content(0, 0)->GetOrientation(), 2);
    EXPECT_EQ(f.Content(0, 1)->GetOrientation(), 0);
    EXPECT_EQ(f.editor.GetSelectionHorizontalAlign(), 3);
    EXPECT_EQ(f.editor.GetSelectionMargin(kMarginRight), 250);
    EXPECT_EQ(f.editor.GetSelectionProportional(), 0);
    // "x" was set and "y" appended on both marked contents; the third was not marked and stays
    // empty.
    EXPECT_EQ(TextAt(f.Marking(), 0, 0, 0, 1), "xy");
    EXPECT_EQ(TextAt(f.Marking(), 0, 0, 0, 2), "");
    EXPECT_TRUE(f.editor.IsModified());

    // An empty selection changes and marks nothing, and takes no step.
    CommandFixture empty;
    empty.editor.SetSelectionOrientation(2);
    EXPECT_EQ(empty.Snapshots(), 0);
    EXPECT_FALSE(empty.editor.IsModified());
}

// The mode decides what the one delete command does: in select mode the marked content becomes
// empty, in text edit the character after the caret goes, and in zoom mode nothing happens.
TEST(MarkingCommands, DeleteEmptiesInSelectModeAndDeletesACharacterInTextEdit) {
    CommandFixture f;
    f.ChangeContent(0, 0, [&](TDContent& c) { c.SetText(u"abc"); });
    f.ChangeContent(0, 1, [&](TDContent& c) { c.SetText(u"def"); });
    f.Mark({0});
    f.editor.DeleteSelection();
    EXPECT_EQ(f.Content(0, 0)->GetType(), kContentTypeEmpty);
    EXPECT_EQ(TextAt(f.Marking(), 0, 0, 0, 1), "def");
    f.editor.SetCurrentContent(0, 0, 1);
    f.editor.SetEditMode(E::kModeTextEdit);
    // The caret has to stand at the start for the deletion to take the "d" of "def".
    f.editor.GetTextEditor().GoHome(false, true);
    const int snapshots = f.Snapshots();
    f.editor.DeleteSelection();
    EXPECT_EQ(test_support::Narrow(f.editor.GetTextEditor().GetEditedContent()->GetText()), "ef");
    // Deleting a character while editing adds no snapshot to the editor's own count.
    EXPECT_EQ(f.Snapshots(), snapshots);
    f.editor.SetEditMode(E::kModeZoom);
    // The edited text has reached the marking with the change of mode. A deletion that still
    // worked here would empty the content, and the text below would not be "ef".
    f.editor.DeleteSelection();
    EXPECT_EQ(TextAt(f.Marking(), 0, 0, 0, 1), "ef");
}

// The bits are worked out anew at each call from the mode, the read-only flag, the selection, the
// undo buffer and the clipboard, so the test changes one of these at a time and asks again.
TEST(MarkingCommands, TheCommandStateFollowsModeReadOnlyAndSelection) {
    // Qt's clipboard needs the application object, so this has to come before the first use. The
    // clipboard is shared by the whole process and is emptied, because its text alone would switch
    // the paste bit on.
    EnsureQGuiApplication();
    QGuiApplication::clipboard()->clear();
    CommandFixture f([](TDMarking& m) { m.GetContent(0, 0, 0, 0)->SetText(u"abc"); });
    // These two stay set in the checks below until place mode, where no command is left.
    const uint32_t modes = E::kCmdSelectMode | E::kCmdZoomMode;
    // Nothing selected.
    EXPECT_EQ(f.editor.GetCommandState() &
                  ~(E::kCmdRenamePage | E::kCmdInsertPage | E::kCmdDeletePage | E::kCmdSelectAll),
              modes | E::kCmdTextMode | E::kCmdWritable);
    f.editor.SetCurrentContent(0, 0, 0);
    uint32_t state = f.editor.GetCommandState();
    for (const uint32_t bit : {E::kCmdAlign, E::kCmdProperties, E::kCmdRotate, E::kCmdFont,
                               E::kCmdDelete, E::kCmdCopy, E::kCmdCut, E::kCmdDeleteCarrier,
                               E::kCmdNumbering, E::kCmdAdjustFonts, E::kCmdAlignExtra})
        EXPECT_TRUE(state & bit) << std::hex << bit;
    // The clipboard is empty, and the text put in before the editor opened the marking is no step
    // to undo.
    EXPECT_FALSE(state & E::kCmdPaste);
    EXPECT_FALSE(state & E::kCmdUndo);
    QGuiApplication::clipboard()->setText("pasted");
    EXPECT_TRUE(f.editor.GetCommandState() & E::kCmdPaste);
    // An empty content can be neither copied nor deleted.
    f.editor.SetCurrentContent(0, 0, 1);
    state = f.editor.GetCommandState();
    EXPECT_FALSE(state & (E::kCmdCopy | E::kCmdDelete | E::kCmdCut));
    EXPECT_TRUE(state & E::kCmdFont);
    // The first change made through the editor, and so the first step that can be undone.
    f.editor.SetSelectionText(u"x");
    EXPECT_TRUE(f.editor.GetCommandState() & E::kCmdUndo);

    // Read-only: copy, properties, select all and the two modes stay.
    f.editor.SetReadOnly(true);
    // Whole values are compared from here on, so a bit that should have gone off fails the test as
    // much as one that is missing.
    EXPECT_EQ(f.editor.GetCommandState(),
              modes | E::kCmdCopy | E::kCmdProperties | E::kCmdSelectAll);

    f.editor.SetEditMode(E::kModeZoom);
    EXPECT_EQ(f.editor.GetCommandState(), modes | E::kCmdTextMode);
    f.editor.SetEditMode(E::kModeTextEdit);
    EXPECT_EQ(f.editor.GetCommandState(), modes | E::kCmdTextMode | E::kCmdDelete | E::kCmdUndo);
    f.editor.SetEditMode(E::kModePlace);
    EXPECT_EQ(f.editor.GetCommandState(), 0u);
    // Leaves no text behind for other tests in the same process.
    QGuiApplication::clipboard()->clear();
}

// These bits depend on the shape of the document, the last hit and the form's file name, not on
// marked elements: nothing is selected anywhere in this test.
TEST(MarkingCommands, PageAndCarrierBitsFollowTheDocument) {
    CommandFixture f;
    uint32_t state = f.editor.GetCommandState();
    EXPECT_TRUE(state & E::kCmdRenamePage);
    EXPECT_TRUE(state & E::kCmdInsertPage);
    EXPECT_TRUE(state & E::kCmdDeletePage);
    EXPECT_FALSE(state & E::kCmdSaveMarkedCarrier);
    EXPECT_FALSE(state & E::kCmdElementOrder);
    // The last hit on a carrier enables element order and duplication.
    const POINT on = f.AtElement(0, 0, 1);
    f.editor.UpdateHitInfo(on.x, on.y);
    state = f.editor.GetCommandState();
    EXPECT_TRUE(state & E::kCmdElementOrder);
    EXPECT_TRUE(state & E::kCmdDuplicateCarrier);
    // One of the two pages is left, and the last page cannot be deleted.
    f.editor.DeleteCurrentPage();
    EXPECT_FALSE(f.editor.GetCommandState() & E::kCmdDeletePage);

    // One page, one space, one stencil and a file name: it can be saved as a marked carrier.
    OpenedMarking single(*test_support::MarkingOf({{2}}, 1));
    EXPECT_FALSE(single.editor.GetCommandState() & E::kCmdSaveMarkedCarrier);
    // The file name is asked of the form at each query, so setting it takes effect without opening
    // the marking again.
    single.form.fileName = "single.mrk";
    EXPECT_TRUE(single.editor.GetCommandState() & E::kCmdSaveMarkedCarrier);
    // A document already in marked carrier mode is not offered that way of saving.
    single.editor.SetMarkedCarrierMode(true);
    EXPECT_FALSE(single.editor.GetCommandState() & E::kCmdSaveMarkedCarrier);
}

// The bitmap is marked along with the texts but takes no part in the comparison, so two red texts
// and a picture still have the one colour red.
TEST(MarkingCommands, ColourAndAttributesOfTheSelectionLeavePicturesOut) {
    CommandFixture f;
    f.ChangeContent(0, 0, [&](TDContent& c) { c.SetText(u"a"); });
    f.ChangeContent(0, 1, [&](TDContent& c) { c.SetText(u"b"); });
    const TDTextColor red(RGB(255, 0, 0));
    f.ChangeContent(0, 0, [&](TDContent& c) { c.SetColor(&red); });
    f.ChangeContent(0, 1, [&](TDContent& c) { c.SetColor(&red); });
    f.SetBitmap(1, 0);
    f.Mark({0, 1});
    f.MarkOne(1, 0);
    EXPECT_EQ(f.editor.GetSelectionColor().Color, int32_t(RGB(255, 0, 0)));
    const std::unique_ptr<TDTextAttributes> attributes = f.editor.GetSelectionTextAttributes();
    ASSERT_TRUE(attributes);
    EXPECT_EQ(attributes->GetColor()->Color, int32_t(RGB(255, 0, 0)));
    EXPECT_FALSE(f.editor.GetSelectionFontRecord().ColorMixed);
    // Two colours: the default colour, the same object every time.
    const TDTextColor blue(RGB(0, 0, 255));
    f.ChangeContent(0, 1, [&](TDContent& c) { c.SetColor(&blue); });
    const TDTextColor& mixed = f.editor.GetSelectionColor();
    EXPECT_EQ(mixed.Color, 0);
    EXPECT_EQ(&f.editor.GetSelectionColor(), &mixed);
    EXPECT_TRUE(f.editor.GetSelectionFontRecord().ColorMixed);
    f.editor.SetCurrentContent(-1, -1, -1);
    EXPECT_FALSE(f.editor.GetSelectionTextAttributes());
    // With nothing selected the answer is again the default object, not a null reference or a new
    // one, while the attributes are null.
    EXPECT_EQ(&f.editor.GetSelectionColor(), &mixed);
}

// Two setters take the same record but treat borders differently: SetSelectionTextAttributes
// passes over border elements when several are marked, SetSelectionFontRecord does not. Neither
// turns a bitmap into text.
TEST(MarkingCommands, FontRecordsGoToTextContentsAndSkipBordersInMultipleSelections) {
    CommandFixture f;
    // The type belongs to the element, not to its content: the border holds a text like element 0,
    // and the type alone makes the difference.
    f.Arrange([&](TDMarking& m) { m.GetElement(0, 0, 1)->SetType(kElementTypeBorder); });
    f.ChangeContent(0, 0, [&](TDContent& c) { c.SetText(u"a"); });
    f.ChangeContent(0, 1, [&](TDContent& c) { c.SetText(u"b"); });
    f.SetBitmap(0, 2);
    TDFontSelection record;
    record.Color = RGB(10, 20, 30);
    record.LogFont.lfHeight = 30;
    std::strcpy(record.LogFont.lfFaceName, "Arial");
    f.Mark({0, 1, 2});
    f.editor.SetSelectionTextAttributes(record);
    EXPECT_EQ(f.Content(0, 0)->GetTextColor()->Color, int32_t(RGB(10, 20, 30)));
    EXPECT_NE(f.Content(0, 1)->GetTextColor()->Color, int32_t(RGB(10, 20, 30)));
    EXPECT_EQ(f.Content(0, 2)->GetType(), kContentTypeBitmap);
    // The plain record setter takes borders too, and leaves the window's state alone.
    const int states = f.form.stateUpdates;
    f.editor.SetSelectionFontRecord(record);
    EXPECT_EQ(f.Content(0, 1)->GetTextColor()->Color, int32_t(RGB(10, 20, 30)));
    EXPECT_EQ(f.form.stateUpdates, states);
    // One element marked: its border is no reason to skip it.
    const TDTextColor green(RGB(0, 255, 0));
    f.Mark({1});
    f.editor.SetSelectionColor(green);
    EXPECT_EQ(f.Content(0, 1)->GetTextColor()->Color, int32_t(RGB(0, 255, 0)));
}

// The factor is in thousandths of the normal width: a step of 500 from normal gives 1500.
TEST(MarkingCommands, TextWidthStepsStayWithinTheirBounds) {
    CommandFixture f;
    f.ChangeContent(0, 0, [&](TDContent& c) { c.SetText(u"a"); });
    f.Mark({0, 1});
    // Reads the attributes afresh at each call, so it shows the content's state after the latest
    // step.
    auto factor = [&] {
        return TDTextAttributes::ToFontSelection(f.Content(0, 0)->GetTextAttributes()).WidthFactor;
    };
    f.editor.ChangeSelectionTextWidth(500);
    EXPECT_EQ(factor(), 1500);
    f.editor.ChangeSelectionTextWidth(-500);
    EXPECT_LE(factor(), 1000); // normal again
    // The sum would be far below zero; the factor stops at 100 instead.
    f.editor.ChangeSelectionTextWidth(-5000);
    EXPECT_EQ(factor(), 100);
    // This element is marked too, but it has no text, and changing the width must not give it any.
    EXPECT_EQ(f.Content(0, 1)->GetType(), kContentTypeEmpty);
}

// The check and AdjustAllFonts look at all pages, though page 0 is the current one;
// AdjustSelectionFonts keeps to the marked contents.
TEST(MarkingCommands, OverflowingTextsAreFoundAndFittedOverTheWholeDocument) {
    CommandFixture f;
    EXPECT_FALSE(f.editor.NeedsFontAdjustment());
    // A long text in a 1 mm element of the second page.
    f.Arrange(
        [&](TDMarking& m) { m.GetContent(1, 1, 0, 1)->SetText(u"far too long for its element"); });
    EXPECT_TRUE(f.editor.NeedsFontAdjustment());
    f.editor.AdjustAllFonts();
    EXPECT_FALSE(f.editor.NeedsFontAdjustment());
    // The whole document is fitted in one step, and the arrangement before it added none.
    EXPECT_EQ(f.Snapshots(), 1);
    EXPECT_TRUE(f.editor.IsModified());
    // The selection's fitting leaves the other pages' texts alone.
    f.Arrange(
        [&](TDMarking& m) { m.GetContent(1, 1, 0, 0)->SetText(u"far too long for its element"); });
    f.ChangeContent(0, 0, [&](TDContent& c) { c.SetText(u"far too long for its element"); });
    f.Mark({0});
    f.editor.AdjustSelectionFonts();
    // The text on page 1 is still too long, because it was not in the selection.
    EXPECT_TRUE(f.editor.NeedsFontAdjustment());
}

// The defaults belong to the marking and not to a content, so setting them needs no selection.
TEST(MarkingCommands, DefaultAttributesAndNarrowText) {
    CommandFixture f;
    LOGFONTA font{};
    font.lfHeight = 25;
    std::strcpy(font.lfFaceName, "Arial");
    f.editor.SetDefaultTextAttributes(font, RGB(1, 2, 3), 0);
    ASSERT_NE(f.editor.GetDefaultTextAttributes(), nullptr);
    EXPECT_EQ(f.editor.GetDefaultTextAttributes()->GetColor()->Color, int32_t(RGB(1, 2, 3)));
    // A change of the defaults cannot be undone as a step of its own.
    EXPECT_EQ(f.Snapshots(), 0);
    f.Mark({2});
    f.editor.SetSelectionTextAnsi("narrow");
    EXPECT_EQ(TextAt(f.Marking(), 0, 0, 0, 2), "narrow");
    FakeForm form;
    // This editor has never been given a marking, so there are no defaults to return.
    TDPtlMarkingEditor empty(&form);
    EXPECT_EQ(empty.GetDefaultTextAttributes(), nullptr);
}
