/*
 * Sends mouse and key events to a marking editor on a fake window and checks hits, marks, the
 * current content, scrolling, zoom, text edit and placing. Document points are turned into client
 * pixels by the view, go into the editor as presses, moves and releases, and come back as hits or
 * changed state. The order matters: a press opens a possible drag, moves turn it into a rubber
 * band, and the release ends it. What the editor tells its surroundings is read from counters and
 * lists in the fake form, so tests note or clear these before they act.
 */
#include "marking_fixture.h"

#include "../marking/sample_marking.h"

#include "foundation/documents/undo_redo_buffer.h"
#include "marking/pages/marking_carrier_location.h"
#include "marking/template/marking_stencil_location.h"
#include "marking/template/marking_template.h"
#include "marking/text/text_attributes.h"
#include "marking/text/virtual_font.h"

#include <gtest/gtest.h>

#include <memory>

using namespace editors_test;

namespace {

// The left and right values go into the buttons argument of the mouse calls, Shift and Ctrl into
// the separate modifiers argument.
constexpr uint32_t kLeft = 0x10;
constexpr uint32_t kRight = 0x40;
constexpr uint32_t kShift = 0x1;
constexpr uint32_t kCtrl = 0x2;
// At this zoom 24 pixels are exactly 2500 micrometres at 96 dots an inch.
constexpr int32_t kExactZoom = 2540;

// Four 5 mm elements in a square, filling a 10 mm stencil.
std::vector<TDRect> Square() {
    // The order is row by row: 0 and 1 on top, 2 and 3 below. Elements 0 and 2 are therefore the
    // left column, which the band tests rely on.
    return {TDRect(0, 0, 5000, 5000), TDRect(5000, 0, 5000, 5000), TDRect(0, 5000, 5000, 5000),
            TDRect(5000, 5000, 5000, 5000)};
}

// Space 0 (0, 0, 50 x 40 mm) holds two such stencils side by side, sharing the edge x = 10 mm;
// space 1 (50 mm on) one stencil that resizes its elements, whose second element lies beyond
// its right edge. Below space 0 the frame has room that is in no space.
std::unique_ptr<TDMarking> Grid(int pages = 1) {
    // In space 1 the second element spans 7500 to 12500 in a stencil 10000 wide. In the document
    // it starts at 57500, so x = 58750 lies on it and still within its carrier.
    return PlannedMarking(
        100000, 50000,
        {{TDRect(0, 0, 50000, 40000),
          {{TDRect(0, 0, 10000, 10000), Square()}, {TDRect(10000, 0, 10000, 10000), Square()}}},
         {TDRect(50000, 0, 50000, 50000),
          {{TDRect(0, 0, 10000, 10000),
            {TDRect(0, 0, 5000, 5000), TDRect(7500, 0, 5000, 5000)},
            TDMarkingStencil::kCanResizeElements}}}},
        pages);
}

// An empty stencil of the size, for placing.
std::unique_ptr<TDMarkingStencil> NewStencil(int32_t width, int32_t height) {
    auto stencil = std::make_unique<TDMarkingStencil>();
    stencil->SetWidth(width);
    stencil->SetHeight(height);
    return stencil;
}

// Opens the grid at a zoom where chosen points fall on whole pixels. 1250 micrometres are 12
// pixels, so multiples of 1250 survive the way to pixels and back; 12000 would be 115.2 pixels and
// is rounded.
struct MouseFixture : OpenedMarking {
    explicit MouseFixture(int width = 1000, int height = 800)
        : OpenedMarking(*Grid(), width, height) {
        editor.SetZoom(kExactZoom, nullptr);
    }
    // Presses and moves but does not release, so a test can look at the drag while it is under way
    // and must call Release itself.
    void Drag(POINT from, POINT to, uint32_t modifiers = 0) {
        editor.MouseDown(modifiers, kLeft, from.x, from.y);
        // A move over no distance, which must not start a band yet.
        editor.MouseMove(modifiers, kLeft, from.x, from.y);
        editor.MouseMove(modifiers, kLeft, to.x, to.y);
    }
    // Returns the editor's done flag, which is true when the release ended a rubber band and false
    // after a plain press.
    bool Release(POINT at, uint32_t buttons = kLeft, uint32_t modifiers = 0) {
        bool popup = false, done = false;
        TDHitInfo hit;
        editor.MouseUp(modifiers, buttons, at.x, at.y, popup, hit, done);
        return done;
    }
    // All four elements of stencil 0 of space 0 marked by a rubber band.
    void MarkFirstStencil() {
        // Starts left of and above the frame and ends inside element 3. All four elements are met,
        // while the second stencil, from x = 10000 on, is not reached.
        Drag(At(-2500, -2500), At(7500, 7500));
        EXPECT_TRUE(Release(At(7500, 7500)));
        // A failure here leaves only this helper, not the test that called it.
        ASSERT_EQ(editor.GetSelectedCount(), 4);
    }
};

} // namespace

TEST(MarkingMouse, HitTestFindsTheFirstOfSharedEdgesAndPassesOutOfBoundsElements) {
    MouseFixture f;
    struct Case {
        int32_t x, y;
        uint8_t part;
        int space, carrier, element;
    };
    // An index of -1 marks a level the hit did not reach. Both edges of a rectangle count as
    // inside, so a point on a shared edge fits two neighbours and the lower index wins.
    const Case cases[] = {
        {10000, 2500, kHitThirdLevel, 0, 0, 1},    // edge shared by two carriers: the first
        {20000, 2500, kHitThirdLevel, 0, 1, 1},    // the second carrier's right edge
        {5000, 5000, kHitThirdLevel, 0, 0, 0},     // corner of four elements: the first
        {30000, 30000, kHitFirstLevel, 0, -1, -1}, // in a space, on no carrier
        {50000, 2500, kHitFirstLevel, 0, -1, -1},  // edge shared by two spaces: the first
        {58750, 2500, kHitSecondLevel, 1, 0, -1},  // on an element beyond its carrier
        {52500, 2500, kHitThirdLevel, 1, 0, 0},
        {25000, 45000, kHitOnPage, -1, -1, -1},     // in the frame, in no space
        {100000, 50000, kHitFirstLevel, 1, -1, -1}, // the frame's and the space's corner
        {-2500, 2500, kHitOutsidePage, -1, -1, -1},
        {102500, 2500, kHitOutsidePage, -1, -1, -1},
        {2500, 52500, kHitOutsidePage, -1, -1, -1},
    };
    for (const Case& c : cases) {
        const POINT at = f.At(c.x, c.y);
        const TDHitInfo hit = f.editor.HitTest(at.x, at.y);
        // The round trip through pixels is asserted first. If a point were off by even one
        // micrometre it would leave its edge, and the checks below would test another case.
        ASSERT_EQ(hit.DocumentX, c.x) << c.x << "," << c.y;
        ASSERT_EQ(hit.DocumentY, c.y) << c.x << "," << c.y;
        EXPECT_EQ(hit.Part, c.part) << c.x << "," << c.y;
        EXPECT_EQ(hit.Index1, c.space) << c.x << "," << c.y;
        EXPECT_EQ(hit.Index2, c.carrier) << c.x << "," << c.y;
        EXPECT_EQ(hit.Index3, c.element) << c.x << "," << c.y;
        EXPECT_EQ(hit.ScreenX, at.x + FakeDrawingWindow::kScreenX);
        EXPECT_EQ(hit.ScreenY, at.y + FakeDrawingWindow::kScreenY);
    }
}

TEST(MarkingMouse, HitTestTellsHowFarOutsideTheWindowAPointLies) {
    MouseFixture f(200, 100);
    const TDHitInfo left = f.editor.HitTest(-7, 50);
    EXPECT_EQ(left.OutsideX, -7);
    EXPECT_EQ(left.OutsideY, 0);
    // The distance counts from the last pixel inside. In a window 100 high that is 99, so 105 lies
    // 6 outside, while x = 199 is the last column of 200 and gives 0.
    const TDHitInfo below = f.editor.HitTest(199, 105);
    EXPECT_EQ(below.OutsideX, 0);
    EXPECT_EQ(below.OutsideY, 6);
}

TEST(MarkingMouse, WithoutDocumentTheHitIsCleared) {
    FakeForm form;
    TDPtlMarkingEditor editor(&form);
    EXPECT_EQ(editor.HitTest(10, 10), TDHitInfo());
    // Preset to values other than 0 to show that without a document the position is left
    // untouched. With a document open, a missing hit gives 0, 0.
    int32_t x = 7, y = 8;
    editor.GetPopupPosition(nullptr, x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
}

TEST(MarkingMouse, ARubberBandStartsOnlyAfterThreePixelsInBothDirections) {
    struct Case {
        int dx, dy;
        uint8_t state;
    };
    // Both distances must reach three pixels, whatever their sign: 10 by 2 is still only a
    // possible drag, while -3 by -4 is a band.
    const Case cases[] = {{10, 2, TDPtlMarkingEditor::kDragMaybe},
                          {2, 10, TDPtlMarkingEditor::kDragMaybe},
                          {3, 2, TDPtlMarkingEditor::kDragMaybe},
                          {3, 3, TDPtlMarkingEditor::kDragYes},
                          {-3, -4, TDPtlMarkingEditor::kDragYes}};
    for (const Case& c : cases) {
        // A fresh fixture for each case, because the update count below is compared with 0 or 1
        // and not with an earlier value.
        MouseFixture f;
        const POINT from = f.At(30000, 30000);
        f.Drag(from, POINT{from.x + c.dx, from.y + c.dy});
        EXPECT_EQ(f.editor.GetDragState(), c.state) << c.dx << "," << c.dy;
        EXPECT_EQ(f.form.window.updatesNow, c.state == TDPtlMarkingEditor::kDragYes ? 1 : 0);
        // A release ends either; only the band selects.
        EXPECT_EQ(f.Release(POINT{from.x + c.dx, from.y + c.dy}),
                  c.state == TDPtlMarkingEditor::kDragYes);
        EXPECT_EQ(f.editor.GetDragState(), TDPtlMarkingEditor::kDragNone);
    }
}

TEST(MarkingMouse, TheRubberBandMarksTheElementsItMeetsAndLeavesNoTrace) {
    MouseFixture f;
    f.editor.Paint();
    // A deep copy, since later paints draw on the same surface and the last check needs the pixels
    // as they were.
    const QImage before = f.form.surface.Image().copy();
    // From outside the frame to the edge between the stencils: the band meets all of the first
    // stencil; the second it only touches.
    const POINT end = f.At(10000, 7500);
    f.Drag(f.At(-2500, -2500), end);
    // One pixel further the band reaches into the second stencil, then it goes back. The marks
    // must follow where the band ends, not what it met on the way, and the redrawing must leave no
    // remains.
    f.editor.MouseMove(0, kLeft, end.x + 1, end.y);
    f.editor.MouseMove(0, kLeft, end.x, end.y);
    EXPECT_TRUE(f.Release(end));
    EXPECT_EQ(f.editor.GetSelectedCount(), 4);
    for (int e = 0; e < 4; ++e)
        EXPECT_TRUE(f.IsMarked(0, 0, e)) << e;
    // Unlike a hit, the band needs a real overlap: sharing the edge x = 10000 is not enough.
    EXPECT_FALSE(f.IsMarked(0, 1, 0));
    EXPECT_FALSE(f.IsMarked(0, 1, 2));
    // Further right it takes the second stencil's left column too.
    f.Drag(f.At(-2500, -2500), f.At(12500, 7500));
    // The band ends at 12500, inside the column from 10000 to 15000, which adds elements 0 and 2
    // of the second stencil: 4 + 2 = 6.
    EXPECT_TRUE(f.Release(f.At(12500, 7500)));
    EXPECT_EQ(f.editor.GetSelectedCount(), 6);
    f.editor.Paint();
    // This band lies where there are no elements, so it removes all marks. Only then can the last
    // image equal the first.
    f.Drag(f.At(30000, 30000), f.At(35000, 35000));
    f.Release(f.At(35000, 35000));
    EXPECT_EQ(f.editor.GetSelectedCount(), 0);
    f.editor.Paint();
    EXPECT_EQ(f.form.surface.Image(), before);
}

TEST(MarkingMouse, ABandWithShiftOrCtrlAddsToTheMarks) {
    MouseFixture f;
    f.MarkFirstStencil();
    // Both passes band the same element of the second stencil. The count stays 5 in the second
    // pass, so Ctrl adds marks here and does not toggle them.
    for (const uint32_t modifier : {kShift, kCtrl}) {
        f.Drag(f.At(12000, 1000), f.At(13000, 2000), modifier);
        EXPECT_TRUE(f.Release(f.At(13000, 2000), kLeft, modifier));
        EXPECT_EQ(f.editor.GetSelectedCount(), 5);
    }
}

TEST(MarkingMouse, DraggingOutOfTheWindowScrollsFifteenPixelsAMove) {
    // The window is much smaller than the 960 pixels the frame takes up at this zoom, which leaves
    // room to scroll.
    MouseFixture f(200, 150);
    const POINT from = f.At(2500, 2500);
    f.Drag(from, POINT{from.x + 20, from.y + 20});
    ASSERT_EQ(f.editor.GetDragState(), TDPtlMarkingEditor::kDragYes);
    // Read once the band has started, so that only the moves below count.
    const int32_t x0 = f.editor.GetView().GetScrollX();
    const int32_t y0 = f.editor.GetView().GetScrollY();
    for (int step = 1; step <= 3; ++step) {
        // The pointer is 60 pixels beyond the right edge, yet each move scrolls by 15: the step
        // does not grow with the distance, and only the axis that is outside scrolls.
        f.editor.MouseMove(0, kLeft, 260, 80); // right of the window, vertically inside
        EXPECT_EQ(f.editor.GetView().GetScrollX(), x0 + 15 * step);
        EXPECT_EQ(f.editor.GetView().GetScrollY(), y0);
    }
    f.editor.MouseMove(0, kLeft, 100, -40); // above the window
    EXPECT_EQ(f.editor.GetView().GetScrollX(), x0 + 45);
    EXPECT_EQ(f.editor.GetView().GetScrollY(), 0); // held at the top
    f.editor.MouseMove(0, kLeft, 100, 80);         // back inside: no scrolling
    EXPECT_EQ(f.editor.GetView().GetScrollX(), x0 + 45);
    EXPECT_TRUE(f.Release(POINT{100, 80}));
}

TEST(MarkingMouse, ALeftClickMakesTheElementCurrentAndTheOnlyMarkedOne) {
    MouseFixture f;
    f.MarkFirstStencil();
    // A press and release without a move between them, so no band can start and the click alone
    // decides the marks.
    f.Click(f.AtElement(0, 1, 3));
    EXPECT_TRUE(f.IsCurrent(0, 1, 3));
    EXPECT_EQ(f.editor.GetSelectedCount(), 1);
    EXPECT_TRUE(f.IsMarked(0, 1, 3));
    // A click on no element removes the marks; the current content stays.
    f.Click(f.At(30000, 30000));
    EXPECT_TRUE(f.IsCurrent(0, 1, 3));
    EXPECT_EQ(f.editor.GetSelectedCount(), 0);
    EXPECT_FALSE(f.IsMarked(0, 1, 3));
}

TEST(MarkingMouse, ElementsThatLoseTheirMarksAreRepainted) {
    MouseFixture f;
    f.MarkFirstStencil();
    // Forgets what marking the four elements invalidated; only rectangles caused by the key may
    // count.
    f.form.window.invalidated.clear();
    bool popup = false;
    f.editor.KeyDown(36, 0, popup); // Home: the first element becomes current
    // Element 0 is left out because it becomes the current one. The other three lose their marks,
    // and each centre must lie in some invalidated rectangle, whose right and bottom edges are
    // exclusive.
    for (int e = 1; e < 4; ++e) {
        const POINT centre = f.AtElement(0, 0, e);
        bool repainted = false;
        for (const RECT& r : f.form.window.invalidated)
            repainted = repainted || (centre.x >= r.left && centre.x < r.right &&
                                      centre.y >= r.top && centre.y < r.bottom);
        EXPECT_TRUE(repainted) << e;
    }
}

TEST(MarkingMouse, ShiftOrCtrlClickLeavesTheElementCurrentButUnmarked) {
    MouseFixture f;
    f.MarkFirstStencil();
    f.Click(f.AtElement(0, 1, 2), kLeft, kCtrl);
    EXPECT_TRUE(f.IsCurrent(0, 1, 2));
    EXPECT_EQ(f.editor.GetSelectedCount(), 0);
    // The current content alone counts as a selection, even with no element marked.
    EXPECT_TRUE(f.editor.HasSelection());
}

TEST(MarkingMouse, RightClickKeepsTheMarksOnlyOnAMarkedElement) {
    MouseFixture f;
    f.MarkFirstStencil();
    // The element belongs to the marked group, so the group stays whole and a popup can act on all
    // four.
    f.Click(f.AtElement(0, 0, 2), kRight);
    EXPECT_EQ(f.editor.GetSelectedCount(), 4);
    // On an unmarked element the right button acts like a plain left click: the old marks go, and
    // this element becomes current and the only marked one.
    f.Click(f.AtElement(0, 1, 0), kRight);
    EXPECT_EQ(f.editor.GetSelectedCount(), 1);
    EXPECT_TRUE(f.IsCurrent(0, 1, 0));
    // Without marks pressing the right button with a modifier changes nothing.
    f.Click(f.At(30000, 30000), kLeft);
    const POINT at = f.AtElement(0, 1, 1);
    // Checked between press and release, since it is the press that must change nothing.
    f.editor.MouseDown(kShift, kRight, at.x, at.y);
    EXPECT_TRUE(f.IsCurrent(0, 1, 0));
    EXPECT_EQ(f.editor.GetSelectedCount(), 0);
    // Ends the press, so that the plain right click below starts from a clean state.
    f.Release(at, kRight, 0);
    f.Click(f.AtElement(0, 1, 1), kRight);
    EXPECT_TRUE(f.IsCurrent(0, 1, 1));
}

TEST(MarkingMouse, TheRightButtonAsksForThePopupAtTheHitsScreenPoint) {
    MouseFixture f;
    const POINT at = f.AtElement(0, 0, 0);
    f.editor.MouseDown(0, kRight, at.x, at.y);
    bool popup = false, done = false;
    TDHitInfo hit;
    // The release, not the press, sets the popup flag and fills the hit from which the position is
    // taken. The done flag stays false because no band ended.
    f.editor.MouseUp(0, kRight, at.x, at.y, popup, hit, done);
    EXPECT_TRUE(popup);
    EXPECT_FALSE(done);
    int32_t x = 0, y = 0;
    f.editor.GetPopupPosition(&hit, x, y);
    EXPECT_EQ(x, at.x + FakeDrawingWindow::kScreenX);
    EXPECT_EQ(y, at.y + FakeDrawingWindow::kScreenY);
    f.editor.GetPopupPosition(nullptr, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // The flag is still true from the release before, so the editor must clear it itself for the
    // left button.
    f.editor.MouseUp(0, kLeft, at.x, at.y, popup, hit, done);
    EXPECT_FALSE(popup);
    // In zoom mode the right button zooms out, so its release must not ask for a popup.
    f.editor.SetEditMode(TDPtlMarkingEditor::kModeZoom);
    f.editor.MouseUp(0, kRight, at.x, at.y, popup, hit, done);
    EXPECT_FALSE(popup);
}

TEST(MarkingMouse, PopupPointsAreHeldThirtyPixelsInsideTheWindow) {
    MouseFixture f(400, 300);
    const int sx = FakeDrawingWindow::kScreenX, sy = FakeDrawingWindow::kScreenY;
    struct Case {
        POINT in, out;
    };
    // The points are screen coordinates. An x outside the allowed range goes to the left margin,
    // not to the nearer side: 500 becomes 30, not 370. Above the window even the valid x of 200
    // becomes 30. The y is held between 30 and 300 - 30 = 270, and 100 stays.
    const Case cases[] = {{{sx + 200, sy - 10}, {sx + 30, sy + 30}},
                          {{sx + 500, sy + 350}, {sx + 30, sy + 270}},
                          {{sx + 5, sy + 100}, {sx + 30, sy + 100}}};
    for (const Case& c : cases) {
        POINT p = c.in;
        f.editor.ClampPopupPoint(p);
        EXPECT_EQ(p.x, c.out.x);
        EXPECT_EQ(p.y, c.out.y);
    }
}

TEST(MarkingMouse, ZoomClicksStepThroughTheTableWithinItsBounds) {
    struct Case {
        int32_t from;
        uint32_t button;
        int32_t to;
    };
    // The left button steps up and the right one down, and 100 and 20000 are the ends where a
    // click changes nothing. 1100 lies between the steps 1000 and 1250; a right click from there
    // goes to 750, not to 1000.
    const Case cases[] = {{1000, kLeft, 1250}, {1000, kRight, 750}, {20000, kLeft, 20000},
                          {100, kRight, 100},  {100, kLeft, 250},   {1100, kRight, 750}};
    for (const Case& c : cases) {
        MouseFixture f;
        f.editor.SetEditMode(TDPtlMarkingEditor::kModeZoom);
        f.editor.SetZoom(c.from, nullptr);
        const int states = f.form.stateUpdates;
        const POINT at{300, 200};
        // The press alone zooms, so no release is needed.
        f.editor.MouseDown(0, c.button, at.x, at.y);
        EXPECT_EQ(f.editor.GetZoom(), c.to) << c.from;
        // The form is told even when the zoom was already at its end and stayed the same.
        EXPECT_GT(f.form.stateUpdates, states);
    }
}

TEST(MarkingMouse, AZoomClickKeepsTheClickedPointInPlace) {
    MouseFixture f(300, 200);
    f.editor.SetEditMode(TDPtlMarkingEditor::kModeZoom);
    f.editor.SetZoom(1000, nullptr);
    const TDHitInfo before = f.editor.HitTest(150, 100);
    f.editor.MouseDown(0, kLeft, 150, 100);
    const TDHitInfo after = f.editor.HitTest(150, 100);
    // At zoom 1000 a pixel is about 265 micrometres, so the tolerance of 300 allows little more
    // than one pixel of rounding.
    EXPECT_NEAR(after.DocumentX, before.DocumentX, 300);
    EXPECT_NEAR(after.DocumentY, before.DocumentY, 300);
}

TEST(MarkingMouse, TypedTextIsCommittedAsOneUndoStepWhenTextEditEnds) {
    MouseFixture f;
    // Text edit works on the current content, so the element is clicked before the mode changes.
    f.Click(f.AtElement(0, 0, 1));
    f.editor.SetEditMode(TDPtlMarkingEditor::kModeTextEdit);
    const int snapshots = f.editor.GetUndoBuffer().GetSnapshotCount();
    bool handled = false;
    for (const char16_t c : std::u16string(u"ab"))
        f.editor.KeyChar(c, handled);
    // While typing goes on, the characters are held by the text editor and the undo buffer does
    // not grow.
    EXPECT_EQ(f.editor.GetUndoBuffer().GetSnapshotCount(), snapshots);
    f.editor.SetEditMode(TDPtlMarkingEditor::kModeSelect);
    EXPECT_EQ(f.editor.GetUndoBuffer().GetSnapshotCount(), snapshots + 1);
    EXPECT_EQ(test_support::TextAt(f.Marking(), 0, 0, 0, 1), "ab");
    EXPECT_TRUE(f.editor.IsModified());
    EXPECT_FALSE(f.editor.GetTextEditor().GetEditedContent());
}

TEST(MarkingMouse, ClickingAnotherElementInTextEditCommitsAndMovesTheEdit) {
    MouseFixture f;
    f.Click(f.AtElement(0, 0, 0));
    f.editor.SetEditMode(TDPtlMarkingEditor::kModeTextEdit);
    bool handled = false;
    f.editor.KeyChar(u'x', handled);
    const int snapshots = f.editor.GetUndoBuffer().GetSnapshotCount();
    // The click has to write the old text back before the edit moves on; otherwise the x would be
    // lost or land in the wrong element.
    f.Click(f.AtElement(0, 1, 0));
    EXPECT_EQ(f.editor.GetUndoBuffer().GetSnapshotCount(), snapshots + 1);
    EXPECT_EQ(test_support::TextAt(f.Marking(), 0, 0, 0, 0), "x");
    EXPECT_TRUE(f.IsCurrent(0, 1, 0));
    EXPECT_TRUE(f.editor.GetTextEditor().IsEditing(f.Marking().GetContent(0, 0, 1, 0)));
    // Leaving unchanged adds no step.
    f.editor.SetEditMode(TDPtlMarkingEditor::kModeSelect);
    EXPECT_EQ(f.editor.GetUndoBuffer().GetSnapshotCount(), snapshots + 1);
}

TEST(MarkingMouse, EditModesTellTheMainWindowAndSetTheirCursors) {
    MouseFixture f;
    // The editor starts in select mode, so the four modes in the loop are four real changes.
    const int changes = f.form.main.editMode;
    f.form.window.cursorSlots.clear();
    for (const uint8_t mode : {TDPtlMarkingEditor::kModeZoom, TDPtlMarkingEditor::kModeTextEdit,
                               TDPtlMarkingEditor::kModePlace, TDPtlMarkingEditor::kModeSelect})
        f.editor.SetEditMode(mode);
    // Setting the mode that is already active must be silent: the counts below stay at four, not
    // five.
    f.editor.SetEditMode(TDPtlMarkingEditor::kModeSelect);
    EXPECT_EQ(f.form.main.editMode, changes + 4);
    ASSERT_EQ(f.form.window.cursorSlots.size(), 4u);
    // The slots are in the order the modes were set: zoom, text edit, place, select.
    const auto& slots = f.form.window.cursorSlots;
    EXPECT_EQ(slots[3], 0); // the arrow
    EXPECT_NE(slots[0], 0);
    EXPECT_NE(slots[0], slots[1]);
    EXPECT_NE(slots[1], slots[2]);
    EXPECT_NE(slots[0], slots[2]);
    EXPECT_NE(slots[2], 0);
}

TEST(MarkingMouse, APlaceClickInsertsTheCarrierAndEndsPlaceMode) {
    MouseFixture f;
    // The editor takes over the stencil and keeps it until a click places it or the mode ends.
    f.editor.BeginPlaceCarrier(NewStencil(5000, 5000));
    EXPECT_EQ(f.editor.GetEditMode(), TDPtlMarkingEditor::kModePlace);
    f.Click(f.At(40000, 30000));
    EXPECT_EQ(f.editor.GetEditMode(), TDPtlMarkingEditor::kModeSelect);
    EXPECT_FALSE(TDPtlMarkingEditor::GetPlaceFailed(&f.editor));
    ASSERT_EQ(f.Marking().GetStencilCount(0), 3);
    // Nearer the right and bottom edges: it snaps into that corner of the space.
    const TDMarkingStencil* placed = f.Marking().GetStencil(0, 2);
    // The space is 50000 by 40000 and the stencil 5000 by 5000, so the far corner puts it at 50000
    // - 5000 and 40000 - 5000.
    EXPECT_EQ(placed->GetX(), 45000);
    EXPECT_EQ(placed->GetY(), 35000);
    // The page's carriers must keep step with the template's stencils, of which there are now
    // three.
    EXPECT_EQ(f.Marking().GetCarrierLocation(0, 0)->GetCarrierCount(), 3);
}

TEST(MarkingMouse, ARefusedPlaceClickReportsItAndChangesNothing) {
    MouseFixture f;
    // At 60000 the stencil is wider than the space's 50000, so it fits nowhere in it.
    f.editor.BeginPlaceCarrier(NewStencil(60000, 5000));
    const int snapshots = f.editor.GetUndoBuffer().GetSnapshotCount();
    f.Click(f.At(30000, 30000));
    EXPECT_TRUE(TDPtlMarkingEditor::GetPlaceFailed(&f.editor));
    EXPECT_EQ(f.editor.GetEditMode(), TDPtlMarkingEditor::kModeSelect);
    EXPECT_EQ(f.Marking().GetStencilCount(0), 2);
    EXPECT_EQ(f.editor.GetUndoBuffer().GetSnapshotCount(), snapshots);
    EXPECT_FALSE(f.editor.IsModified());
    // The failure stays set until it is cleared through this call. Both functions must also accept
    // a null editor, which reads as not failed.
    TDPtlMarkingEditor::SetPlaceFailed(&f.editor, false);
    EXPECT_FALSE(TDPtlMarkingEditor::GetPlaceFailed(&f.editor));
    EXPECT_FALSE(TDPtlMarkingEditor::GetPlaceFailed(nullptr));
    TDPtlMarkingEditor::SetPlaceFailed(nullptr, true);
}

TEST(MarkingMouse, EscapeEndsPlaceModeWithoutPlacing) {
    MouseFixture f;
    f.editor.BeginPlaceCarrier(NewStencil(5000, 5000));
    // Starts as true to show that the key call clears the flag itself.
    bool popup = true;
    f.editor.KeyDown(27, 0, popup);
    EXPECT_FALSE(popup);
    EXPECT_EQ(f.editor.GetEditMode(), TDPtlMarkingEditor::kModeSelect);
    // The same click that places a carrier in place mode must now be an ordinary one, as the
    // pending stencil is gone.
    f.Click(f.At(40000, 30000));
    EXPECT_EQ(f.Marking().GetStencilCount(0), 2);
    // Without a stencil there is nothing to place, so the mode is not entered.
    f.editor.BeginPlaceCarrier(nullptr);
    EXPECT_EQ(f.editor.GetEditMode(), TDPtlMarkingEditor::kModeSelect);
}

TEST(MarkingMouse, HoveringMovesTheHighlightedElement) {
    MouseFixture f;
    const POINT at = f.AtElement(0, 1, 2);
    f.editor.MouseMove(0, 0, at.x, at.y);
    EXPECT_EQ(f.editor.GetHovered().StencilIndex, 1);
    EXPECT_EQ(f.editor.GetHovered().ElementIndex, 2);
    // Noted after the highlight has appeared, so that a move within the same element can be shown
    // to repaint nothing.
    const size_t invalidated = f.form.window.invalidated.size();
    f.editor.MouseMove(0, 0, at.x + 1, at.y);
    EXPECT_EQ(f.form.window.invalidated.size(), invalidated);
    // Over free room the highlight goes away, and the element that had it needs a repaint.
    f.editor.MouseMove(0, 0, f.At(30000, 30000).x, f.At(30000, 30000).y);
    EXPECT_EQ(f.editor.GetHovered().ElementIndex, -1);
    EXPECT_GT(f.form.window.invalidated.size(), invalidated);
}

// A click in text edit on an element whose content is empty starts the edit there; the typed
// text makes it a text in the empty content's font, written back as one undo step and saved.
TEST(MarkingMouse, TypingIntoAnEmptyElementClickedInTextEditMakesItAText) {
    // The content is emptied before the editor opens the marking, so its type and font reach the
    // editor through the file.
    const std::unique_ptr<TDMarking> grid = Grid();
    {
        const std::unique_ptr<TDTextAttributes> attributes(TDTextAttributes::NewDefault());
        attributes->GetFont()->SetFaceName("Courier New");
        attributes->GetFont()->Height = 5500;
        grid->GetContent(0, 0, 0, 2)->SetEmpty(attributes.get());
    }
    // The base fixture is used directly because MouseFixture opens a plain grid of its own; the
    // zoom is therefore set here.
    OpenedMarking f(*grid);
    f.editor.SetZoom(kExactZoom, nullptr);
    f.editor.SetEditMode(TDPtlMarkingEditor::kModeTextEdit);
    const TDContent* content = f.Marking().GetContent(0, 0, 0, 2);
    ASSERT_EQ(content->GetType(), kContentTypeEmpty);
    f.Click(f.AtElement(0, 0, 2));
    ASSERT_TRUE(f.editor.GetTextEditor().IsEditing(content));
    const int snapshots = f.editor.GetUndoBuffer().GetSnapshotCount();
    bool handled = false;
    for (const char16_t c : std::u16string(u"ab"))
        f.editor.KeyChar(c, handled);
    f.editor.SetEditMode(TDPtlMarkingEditor::kModeSelect);
    EXPECT_EQ(f.editor.GetUndoBuffer().GetSnapshotCount(), snapshots + 1);
    // Fetched again, so that the checks do not rest on a pointer taken before the text was written
    // back.
    content = f.Marking().GetContent(0, 0, 0, 2);
    EXPECT_EQ(content->GetType(), kContentTypeText);
    EXPECT_EQ(test_support::TextAt(f.Marking(), 0, 0, 0, 2), "ab");
    EXPECT_EQ(std::string(content->GetTextAttributes()->GetFont()->FaceName), "Courier New");
    EXPECT_EQ(content->GetTextAttributes()->GetFont()->Height, 5500);

    // Saved under a second name in the fixture's own folder, so the opened file stays as it was.
    const std::string path = f.folder.path() + "/typed.mrk";
    ASSERT_TRUE(f.editor.SaveBinary(path.c_str(), "typed"));
    int code = 0;
    std::unique_ptr<TDAbstractReadable> read(
        ReadBinaryDocumentFile(TDMarking::kClassTag, path.c_str(), nullptr, &code));
    // The cast gives null both when reading failed and when another class came back; the assertion
    // then prints the reader's code. The pointer only borrows from read, which owns the document.
    const auto* saved = dynamic_cast<TDMarking*>(read.get());
    ASSERT_TRUE(saved) << code;
    EXPECT_EQ(test_support::TextAt(*saved, 0, 0, 0, 2), "ab");
}
