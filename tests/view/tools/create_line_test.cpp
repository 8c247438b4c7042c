/*
 * Draws lines by dragging and by two clicks, and checks the added object, the beeps, the cursor
 * and the tool's companion variables. The end of a line comes from the last move and not from the
 * closing press, and a line that is too short on screen is refused with its start point kept.
 * LineTool activates the tool for each test, so the bodies begin directly with mouse input.
 */
#include "view/tools/create_line.h"

#include "creation_tool_fixture.h"
#include "platform/input/input_codes.h"
#include "vector/shapes/vec_line.h"
#include "view/operations/tool_ids.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class LineTool : public CreationToolTest {
protected:
    void SetUp() override {
        CreationToolTest::SetUp();
        SetUpTool(kToolLine);
    }
    // The cast is unchecked, so call this only while the line tool is the active one and
    // Variables() belongs to it.
    TDVocLineExtVar* Line() const { return static_cast<TDVocLineExtVar*>(Variables()); }
    // This hides the base template of the same name, so the call inside has to name the base
    // class.
    const TDVecLine* Added(int index = 0) const {
        return CreationToolTest::Added<TDVecLine>(index);
    }
    // The null check ends only this helper. It protects the reads below, while the calling test
    // goes on.
    void ExpectLine(const TDVecLine* line, TDMatPoint from, TDMatPoint to) const {
        ASSERT_NE(line, nullptr);
        EXPECT_DOUBLE_EQ(line->GetLine().P1.X, from.X);
        EXPECT_DOUBLE_EQ(line->GetLine().P1.Y, from.Y);
        EXPECT_DOUBLE_EQ(line->GetLine().P2.X, to.X);
        EXPECT_DOUBLE_EQ(line->GetLine().P2.Y, to.Y);
        EXPECT_FALSE(line->IsSelected());
        EXPECT_EQ(line->GetColor(), kDrawColor);
    }
};

TEST_F(LineTool, WaitsReadyWithTheStartCursorAndItsCompanion) {
    EXPECT_EQ(Manager->GetOperationId(), kToolLine);
    EXPECT_EQ(ToolState(), kOperationReady);
    EXPECT_EQ(View.GetCursorSlot(), 6);
    ASSERT_NE(Line(), nullptr);
    EXPECT_DOUBLE_EQ(Line()->GetPoint().X, 0);
    EXPECT_DOUBLE_EQ(Line()->GetLine().P2.Y, 0);
}

TEST_F(LineTool, DragAddsTheLineUpToTheLastMove) {
    Drag(Qt::LeftButton, 0, {20000, 20000}, {50000, 30000});
    ASSERT_EQ(Model.GetObjectCount(), 1);
    ExpectLine(Added(), {20000, 20000}, {50000, 30000});
    EXPECT_EQ(ToolState(), kOperationFinished);
    EXPECT_EQ(Manager->GetOperationId(), kToolLine);
    EXPECT_EQ(Beeps(), 0);
    EXPECT_EQ(View.GetCursorSlot(), 6);
}

TEST_F(LineTool, ClickAndClickAddsTheLineShownByTheLastMove) {
    Click(Qt::LeftButton, 0, 10000, 10000);
    MouseMove(0, 40000, 25000);
    EXPECT_EQ(View.GetCursorSlot(), 7);
    // The second press lands elsewhere without a move: the line is the one shown.
    Click(Qt::LeftButton, 0, 60000, 60000);
    ASSERT_EQ(Model.GetObjectCount(), 1);
    ExpectLine(Added(), {10000, 10000}, {40000, 25000});
}

TEST_F(LineTool, ASecondPressWithoutAMoveBeepsAndKeepsTheStart) {
    Click(Qt::LeftButton, 0, 10000, 10000);
    // No move came in between, so the line still has no length. The start stays in force, and the
    // click at (30000, 10000) below completes the line from there.
    Click(Qt::LeftButton, 0, 10000, 10000);
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(Model.GetObjectCount(), 0);
    MouseMove(0, 30000, 10000);
    Click(Qt::LeftButton, 0, 30000, 10000);
    ASSERT_EQ(Model.GetObjectCount(), 1);
    ExpectLine(Added(), {10000, 10000}, {30000, 10000});
}

TEST_F(LineTool, AShortDragBeepsAtTheReleaseAndTheNextLongPressEndsTheLine) {
    // At this zoom two pixels are too short and three are enough. The refused release keeps the
    // start, so the later move and click end a line that begins at the start of this drag.
    Drag(Qt::LeftButton, 0, {10000, 10000}, {10000 + 2 * kPixel, 10000});
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(Model.GetObjectCount(), 0);
    EXPECT_EQ(View.GetCursorSlot(), 6);
    MouseMove(0, 10000 + 3 * kPixel, 10000);
    EXPECT_EQ(View.GetCursorSlot(), 7);
    Click(Qt::LeftButton, 0, 10000 + 3 * kPixel, 10000);
    ASSERT_EQ(Model.GetObjectCount(), 1);
    ExpectLine(Added(), {10000, 10000}, {10000 + 3 * kPixel, 10000});
}

TEST_F(LineTool, TheMinimumLengthFollowsTheZoom) {
    struct Case {
        double zoom;
        double length;
        bool added;
    };
    // What counts is the length on screen, zoom times length. The refused cases both give 1.5
    // pixels (1.0 × 1.5 and 0.5 × 3); the accepted ones give 4.0 × 1.5 = 6 and 0.5 × 5 = 2.5.
    for (const Case& c : {Case{1.0, 1.5 * kPixel, false}, Case{4.0, 1.5 * kPixel, true},
                          Case{0.5, 3 * kPixel, false}, Case{0.5, 5 * kPixel, true}}) {
        View.SetZoom(nullptr, c.zoom);
        ProcessPaint();
        const int beeps = Beeps(), objects = Model.GetObjectCount();
        // The world position is taken after the zoom change, since the mapping from view to world
        // depends on the zoom.
        const TDMatPoint start = World(150, 150);
        Drag(Qt::LeftButton, 0, start, {start.X + c.length, start.Y});
        EXPECT_EQ(Model.GetObjectCount() - objects, c.added ? 1 : 0) << c.zoom << " " << c.length;
        EXPECT_EQ(Beeps() - beeps, c.added ? 0 : 1);
        // A refused line keeps its start point. The right press drops it, or the next round would
        // continue this line.
        if (!c.added)
            MouseDown(Qt::RightButton, 0, start.X, start.Y);
        MouseUp(Qt::RightButton, 0, start.X, start.Y);
    }
}

TEST_F(LineTool, RightPressRemovesTheRubberBandAndStaysReady) {
    MouseDown(Qt::LeftButton, 0, 10000, 10000);
    MouseMove(0, 30000, 30000);
    MouseMove(0, 40000, 30000);
    EXPECT_NE(Shown(), FreshRender());
    MouseDown(Qt::RightButton, platform::kStateShift, 40000, 30000);
    EXPECT_EQ(ToolState(), kOperationReady);
    EXPECT_EQ(Manager->GetOperationId(), kToolLine);
    EXPECT_EQ(View.GetCursorSlot(), 6);
    EXPECT_TRUE(SurfaceIsFreshRender());
    MouseUp(Qt::RightButton, 0, 40000, 30000);
    // The left button was pressed before the cancel, so its release still arrives afterwards. It
    // must neither add a line nor beep.
    MouseUp(Qt::LeftButton, 0, 40000, 30000);
    EXPECT_EQ(Model.GetObjectCount(), 0);
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(LineTool, TheCompanionHoldsThePointerAsTheLinesEnd) {
    MouseDown(Qt::LeftButton, 0, 10000, 20000);
    // Counted after the press, so that the comparison below covers the notice of the move alone.
    const int notices = Host.VariableNotices;
    MouseMove(0, 35000, 45000);
    EXPECT_EQ(Host.VariableNotices, notices + 1);
    EXPECT_DOUBLE_EQ(Line()->GetPoint().X, 35000);
    EXPECT_DOUBLE_EQ(Line()->GetPoint().Y, 45000);
    EXPECT_DOUBLE_EQ(Line()->GetLine().P1.X, 10000);
    EXPECT_DOUBLE_EQ(Line()->GetLine().P1.Y, 20000);
    EXPECT_DOUBLE_EQ(Line()->GetLine().P2.X, Line()->GetPoint().X);
    EXPECT_DOUBLE_EQ(Line()->GetLine().P2.Y, Line()->GetPoint().Y);
    MouseUp(Qt::LeftButton, 0, 35000, 45000);
    EXPECT_EQ(Model.GetObjectCount(), 1);
    // The clone belongs to the caller, hence the unique_ptr. It has to carry the pointer position
    // over.
    std::unique_ptr<TDVOPExternalVariables> copy(Line()->Clone());
    EXPECT_DOUBLE_EQ(static_cast<TDVocLineExtVar*>(copy.get())->GetPoint().Y, 45000);
}

TEST_F(LineTool, TheMiddleButtonOnlyStartsASequenceAndModifiersChangeNothing) {
    // A middle click puts the tool in progress but adds nothing, and the left drag that follows
    // still produces an ordinary line.
    Click(Qt::MiddleButton, 0, 10000, 10000);
    EXPECT_EQ(ToolState(), kOperationInProgress);
    EXPECT_EQ(Model.GetObjectCount(), 0);
    int added = 0;
    for (int shift : {platform::kStateShift, platform::kStateCtrl, platform::kStateAlt}) {
        Drag(Qt::LeftButton, shift, {10000, 10000}, {30000, 20000});
        ASSERT_EQ(Model.GetObjectCount(), ++added);
        ExpectLine(Added(added - 1), {10000, 10000}, {30000, 20000});
    }
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(LineTool, FinishingReturnsToTheChosenTool) {
    // This sets the tool to return to without activating it: the line tool handles the drag first,
    // and finishing it then switches to the zoom tool.
    Manager->SetSelectedToolId(kToolZoomInOut);
    Drag(Qt::LeftButton, 0, {10000, 10000}, {30000, 20000});
    EXPECT_EQ(Model.GetObjectCount(), 1);
    EXPECT_EQ(Manager->GetOperationId(), kToolZoomInOut);
}

} // namespace
