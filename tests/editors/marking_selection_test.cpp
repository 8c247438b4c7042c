#include "marking_fixture.h"

#include "../marking/sample_marking.h"

#include "marking/layout/ptl_edit_text_content.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace editors_test;

namespace {

constexpr uint32_t kShift = 0x1;
constexpr uint32_t kCtrl = 0x2;
enum : int32_t {
    kTab = 9,
    kEscape = 27,
    kEnd = 35,
    kHome = 36,
    kLeft = 37,
    kUp = 38,
    kRight = 39,
    kDown = 40,
    kDelete = 46,
    kApps = 93,
};

// Space 0 holds a stencil of a row of three elements and, below it, one element one micrometre
// lower than the row; space 1 a stencil of a column of two elements and one whose second
// element lies beyond the stencil, which resizes its elements.
std::unique_ptr<TDMarking> Rows(int pages) {
    return PlannedMarking(
        100000, 50000,
        {{TDRect(0, 0, 50000, 50000),
          {{TDRect(0, 0, 20000, 20000),
            {TDRect(0, 0, 5000, 5000), TDRect(10000, 0, 5000, 5000), TDRect(5000, 0, 5000, 5000),
             TDRect(15000, 1, 5000, 5000), TDRect(10000, 10000, 5000, 5000)}}}},
         {TDRect(50000, 0, 50000, 50000),
          {{TDRect(0, 0, 10000, 20000), {TDRect(0, 10000, 5000, 5000), TDRect(0, 0, 5000, 5000)}},
           {TDRect(20000, 0, 10000, 10000),
            {TDRect(0, 0, 5000, 5000), TDRect(7500, 0, 5000, 5000)},
            TDMarkingStencil::kCanResizeElements}}}},
        pages);
}

struct SelectionFixture : OpenedMarking {
    explicit SelectionFixture(int pages = 2) : OpenedMarking(*Rows(pages)) {}
    bool Key(int32_t key, uint32_t modifiers = 0) {
        bool popup = false;
        editor.KeyDown(key, modifiers, popup);
        return popup;
    }
    void Current(int page, int space, int stencil, int element) {
        editor.SetCurrentPage(page);
        editor.SetCurrentContent(space, stencil, element);
    }
    void ExpectCurrent(int page, int space, int stencil, int element) {
        const TDMarkingDescriptor& c = editor.GetCurrent();
        EXPECT_EQ(c.PageIndex, page);
        EXPECT_EQ(c.SpaceIndex, space);
        EXPECT_EQ(c.StencilIndex, stencil);
        EXPECT_EQ(c.ElementIndex, element);
    }
};

} // namespace

TEST(MarkingSelection, MakingAContentCurrentLeavesOnlyItMarked) {
    SelectionFixture f;
    f.editor.SelectElements(TDPtlMarkingEditor::kSelectAll | TDPtlMarkingEditor::kSelectMark,
                            nullptr);
    // Every element of the page but the one beyond its stencil.
    ASSERT_EQ(f.editor.GetSelectedCount(), 8);
    f.editor.SetCurrentContent(1, 0, 1);
    EXPECT_EQ(f.editor.GetSelectedCount(), 1);
    EXPECT_TRUE(f.IsMarked(1, 0, 1));
    EXPECT_FALSE(f.IsMarked(0, 0, 0));
    // A place that does not exist: no current content, no marks.
    for (const auto& [s, c, e] : {std::tuple{2, 0, 0}, {0, 1, 0}, {0, 0, 5}, {-1, 0, 0}}) {
        f.editor.SetCurrentContent(1, 0, 1);
        f.editor.SetCurrentContent(s, c, e);
        f.ExpectCurrent(0, -1, -1, -1);
        EXPECT_EQ(f.editor.GetSelectedCount(), 0);
        EXPECT_FALSE(f.editor.HasSelection());
    }
}

TEST(MarkingSelection, SelectElementsMarksUnmarksAndTogglesByScope) {
    SelectionFixture f;
    using E = TDPtlMarkingEditor;
    f.editor.SetCurrentContent(0, 0, 1);
    f.editor.SelectElements(E::kSelectCurrent | E::kSelectToggle, nullptr);
    EXPECT_EQ(f.editor.GetSelectedCount(), 0);
    EXPECT_TRUE(f.editor.HasSelection()); // still current
    EXPECT_FALSE(f.editor.HasMultiSelection());
    f.editor.SelectElements(E::kSelectCurrent | E::kSelectMark, nullptr);
    f.editor.SelectElements(E::kSelectCurrent | E::kSelectMark, nullptr);
    EXPECT_EQ(f.editor.GetSelectedCount(), 1);
    const TDRect band(4000, 0, 2000, 2000); // meets the first two elements of the row
    f.editor.SelectElements(E::kSelectInRect | E::kSelectMark, &band);
    EXPECT_EQ(f.editor.GetSelectedCount(), 3);
    EXPECT_TRUE(f.editor.HasMultiSelection());
    f.editor.SelectElements(E::kSelectAll | E::kSelectUnmark, nullptr);
    EXPECT_EQ(f.editor.GetSelectedCount(), 0);
    EXPECT_EQ(f.editor.GetElementCount(), 9);
}

TEST(MarkingSelection, TabAndShiftTabStepThroughTheDocument) {
    SelectionFixture f;
    // The last content of page 0: the step goes on to the next page and shows it.
    f.Current(0, 1, 1, 0);
    f.Key(kTab);
    f.ExpectCurrent(1, 0, 0, 0);
    EXPECT_EQ(f.editor.GetCurrentPage(), 1);
    // The element beyond its stencil is stepped over both ways.
    f.Current(1, 1, 0, 1);
    f.Key(kTab);
    f.ExpectCurrent(1, 1, 1, 0);
    f.Key(kTab, kShift);
    f.ExpectCurrent(1, 1, 0, 1);
    // Past the last content of the last page: content (0, 0, 0) of the same page.
    f.Current(1, 1, 1, 0);
    EXPECT_FALSE(f.editor.StepCurrent(0));
    f.ExpectCurrent(1, 0, 0, 0);
    // Before the first content of the first page: no current content.
    f.Current(0, 0, 0, 0);
    f.Key(kTab, kShift);
    f.ExpectCurrent(0, -1, -1, -1);
    // Other modifiers do nothing.
    f.Current(0, 0, 0, 0);
    f.Key(kTab, kCtrl);
    f.ExpectCurrent(0, 0, 0, 0);
}

TEST(MarkingSelection, ArrowsMoveWithinAnExactRowOrColumn) {
    struct Case {
        int space, stencil, from;
        int32_t key;
        int to;
    };
    const Case cases[] = {
        {0, 0, 0, kRight, 2}, // the nearest greater x, not the first in the list
        {0, 0, 2, kRight, 1}, {0, 0, 1, kRight, 1}, // one micrometre lower is another row
        {0, 0, 2, kLeft, 0},  {0, 0, 0, kLeft, 0},  // leftmost keeps the current content
        {0, 0, 1, kDown, 4},  {0, 0, 4, kUp, 1},    {0, 0, 0, kDown, 0},
        {1, 0, 1, kDown, 0},  {1, 0, 0, kUp, 1},    {0, 0, 3, kLeft, 3},
    };
    for (const Case& c : cases) {
        SelectionFixture f(1);
        f.Current(0, c.space, c.stencil, c.from);
        f.Key(c.key);
        f.ExpectCurrent(0, c.space, c.stencil, c.to);
        EXPECT_EQ(f.editor.GetSelectedCount(), 1);
    }
}

TEST(MarkingSelection, HomeAndEndGoToTheFirstAndLastElement) {
    SelectionFixture f;
    f.Current(1, 0, 0, 2);
    f.Key(kEnd);
    f.ExpectCurrent(1, 1, 1, 1);
    f.Key(kHome);
    f.ExpectCurrent(1, 0, 0, 0);
}

TEST(MarkingSelection, MovingToAnElementOutOfSightScrollsItIntoTheMiddle) {
    SelectionFixture f(1);
    f.form.Resize(200, 150);
    f.editor.SetZoom(4000, nullptr);
    f.Current(0, 0, 0, 0);
    const int32_t scrollX = f.editor.GetView().GetScrollX();
    f.Key(kEnd); // 70 mm to the right
    EXPECT_GT(f.editor.GetView().GetScrollX(), scrollX);
    const TDRect pixels = f.editor.GetView().DocToDeviceRect(f.editor.GetCurrentObjectRect());
    EXPECT_NEAR(pixels.X + pixels.Width / 2, 100, 2);
    // An element already inside the window does not scroll it.
    const int32_t after = f.editor.GetView().GetScrollX();
    f.Key(kRight);
    EXPECT_EQ(f.editor.GetView().GetScrollX(), after);
}

// Positions come from the file and may be anything: moving to an element out of sight near the
// end of the range scrolls towards its centre, which wraps as the marking's lengths do.
TEST(MarkingSelection, MovingToAnElementAtTheEndOfTheRangeScrollsWithoutOverflow) {
    OpenedMarking f(*MarkingAtTheEndOfTheRange(), 200, 150);
    f.editor.SetCurrentPage(0);
    f.editor.SetCurrentContent(0, 0, 0);
    bool popup = false;
    f.editor.KeyDown(kEnd, 0, popup);
    const TDMarkingDescriptor& current = f.editor.GetCurrent();
    EXPECT_EQ(current.SpaceIndex, 1);
    EXPECT_EQ(current.ElementIndex, 0);
    f.editor.KeyDown(kHome, 0, popup);
    EXPECT_EQ(current.SpaceIndex, 0);
}

TEST(MarkingSelection, EscapeAndDeleteInSelectMode) {
    SelectionFixture f;
    f.Current(0, 0, 0, 1);
    f.Arrange([&](TDMarking& m) { m.GetContent(0, 0, 0, 1)->SetText(u"abc"); });
    f.Key(kDelete);
    EXPECT_EQ(f.Marking().GetContent(0, 0, 0, 1)->GetType(), kContentTypeEmpty);
    EXPECT_TRUE(f.editor.IsModified());
    f.Key(kEscape);
    f.ExpectCurrent(0, -1, -1, -1);
    EXPECT_FALSE(f.editor.HasSelection());
}

TEST(MarkingSelection, TheApplicationsKeyAsksForTheMenuOnlyInSelectMode) {
    SelectionFixture f;
    f.Current(0, 0, 0, 0);
    EXPECT_TRUE(f.Key(kApps));
    for (const uint8_t mode : {TDPtlMarkingEditor::kModeZoom, TDPtlMarkingEditor::kModeTextEdit,
                               TDPtlMarkingEditor::kModePlace}) {
        f.editor.SetEditMode(mode);
        EXPECT_FALSE(f.Key(kApps)) << int(mode);
    }
    // No key does anything in zoom mode.
    f.editor.SetEditMode(TDPtlMarkingEditor::kModeZoom);
    f.Key(kTab);
    f.Key(kEscape);
    f.ExpectCurrent(0, 0, 0, 0);
}

TEST(MarkingSelection, TextEditKeysMoveTheCaretAndExtendAsTheModifiersSay) {
    struct Case {
        int32_t key;
        uint32_t modifiers;
        int32_t caret, selStart, selEnd;
    };
    // "ab\ncde" with the caret at 4 (after "c") and no selection.
    const Case cases[] = {
        {kEnd, 0, 6, 6, 6},       {kEnd, kShift, 6, 4, 6},
        {kEnd, kCtrl, 6, 6, 6},   {kEnd, kCtrl | kShift, 6, 6, 6}, // Ctrl+Shift+End does not extend
        {kHome, 0, 3, 3, 3},      {kHome, kShift, 3, 3, 4},
        {kHome, kCtrl, 0, 0, 0},  {kHome, kCtrl | kShift, 0, 0, 4}, // Ctrl+Shift+Home extends
        {kLeft, kShift, 3, 3, 3},                                   // never extending
        {kRight, 0, 5, 5, 5},     {kUp, 0, 1, 1, 1},
        {kUp, kShift, 1, 1, 4},   {kUp, kShift | kCtrl, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SelectionFixture f(1);
        f.Arrange([&](TDMarking& m) { m.GetContent(0, 0, 0, 0)->SetText(u"ab\ncde"); });
        f.Current(0, 0, 0, 0);
        f.editor.SetEditMode(TDPtlMarkingEditor::kModeTextEdit);
        TDPtlTextContentEditor& text = f.editor.GetTextEditor();
        ASSERT_TRUE(text.IsEditingText());
        text.GoHome(false, true);
        for (int i = 0; i < 4; ++i)
            text.GoRightChar(false);
        f.Key(c.key, c.modifiers);
        EXPECT_EQ(text.GetCaretPos(), c.caret) << c.key << "/" << c.modifiers;
        EXPECT_EQ(text.GetSelStart(), c.selStart) << c.key << "/" << c.modifiers;
        EXPECT_EQ(text.GetSelEnd(), c.selEnd) << c.key << "/" << c.modifiers;
    }
}

TEST(MarkingSelection, TextEditDeletesAndTabCommitsAndMovesTheEdit) {
    SelectionFixture f(1);
    f.Arrange([&](TDMarking& m) { m.GetContent(0, 0, 0, 0)->SetText(u"abcd"); });
    f.Current(0, 0, 0, 0);
    f.editor.SetEditMode(TDPtlMarkingEditor::kModeTextEdit);
    TDPtlTextContentEditor& text = f.editor.GetTextEditor();
    f.Key(kHome, kCtrl);
    f.Key(kDelete);
    f.Key(kEnd, kCtrl);
    bool handled = false;
    f.editor.KeyChar(u'\b', handled); // the backspace key does it, not the character
    f.Key(8);
    EXPECT_EQ(test_support::Narrow(text.GetEditedContent()->GetText()), "bc");
    const int snapshots = f.editor.GetUndoBuffer().GetSnapshotCount();
    f.Key(kTab);
    EXPECT_EQ(f.editor.GetUndoBuffer().GetSnapshotCount(), snapshots + 1);
    EXPECT_EQ(test_support::TextAt(f.Marking(), 0, 0, 0, 0), "bc");
    f.ExpectCurrent(0, 0, 0, 1);
    EXPECT_TRUE(text.IsEditing(f.Marking().GetContent(0, 0, 0, 1)));
    // Tab without changes takes no undo step; Shift+Tab goes back.
    f.Key(kTab, kShift);
    EXPECT_EQ(f.editor.GetUndoBuffer().GetSnapshotCount(), snapshots + 1);
    f.ExpectCurrent(0, 0, 0, 0);
    // Escape leaves text edit.
    f.Key(kEscape);
    EXPECT_EQ(f.editor.GetEditMode(), TDPtlMarkingEditor::kModeSelect);
}

TEST(MarkingSelection, GettersOfTheCurrentPlaceAcceptANullEditor) {
    EXPECT_EQ(TDPtlMarkingEditor::GetCurrentElement(nullptr), -1);
    EXPECT_EQ(TDPtlMarkingEditor::GetCurrentCarrier(nullptr), -1);
    SelectionFixture f;
    f.editor.SetCurrentContent(1, 1, 0);
    EXPECT_EQ(TDPtlMarkingEditor::GetCurrentElement(&f.editor), 0);
    EXPECT_EQ(TDPtlMarkingEditor::GetCurrentCarrier(&f.editor), 1);
    FakeForm form;
    TDPtlMarkingEditor empty(&form);
    EXPECT_EQ(empty.GetElementCount(), -1);
}
