/*
 * Drives the two rectangle tools with simulated mouse input and checks the polygon areas they add
 * to the model. A tool is chosen in SetUp, the test sends presses, moves and releases, and the
 * result is read back from the model, the editor's preview, the tool state, the cursor slot and
 * the beep count. The unrotated tool takes two opposite corners by a drag or two clicks; the
 * rotated one takes a corner, a direction point and an opposite corner. Refused input must beep,
 * add nothing and leave the sequence open, while a right press ends it.
 */
#include "view/tools/create_rectangle.h"

#include "creation_tool_fixture.h"
#include "platform/input/input_codes.h"
#include "vector/shapes/vec_polygon_area.h"
#include "view/operations/tool_ids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A null area gives an empty list, so the loop condition tests the pointer before it asks for the
// point count.
std::vector<TDMatPoint> CornersOf(const TDVecPolygonArea* area) {
    std::vector<TDMatPoint> corners;
    for (int i = 0; area && i < area->GetPointCount(); ++i)
        corners.push_back(*area->GetPoints().GetItem(i));
    return corners;
}

// The default tolerance of 0 demands exactly equal coordinates. The ASSERT macros leave just this
// helper, not the calling test, so a caller that goes on to dereference the area needs its own
// null check.
void ExpectCorners(const TDVecPolygonArea* area, const std::vector<TDMatPoint>& expected,
                   double tolerance = 0) {
    ASSERT_NE(area, nullptr);
    const std::vector<TDMatPoint> corners = CornersOf(area);
    ASSERT_EQ(corners.size(), expected.size());
    for (size_t i = 0; i < corners.size(); ++i) {
        // Adds the corner index to a failure message, since the point check itself knows nothing
        // of its place in the list.
        SCOPED_TRACE(i);
        ExpectPoint(corners[i], expected[i], tolerance);
    }
}

class RectangleTool : public CreationToolTest {
protected:
    // The base SetUp has to run first: it prepares the harness and the default colour before a
    // tool is chosen.
    void SetUp() override {
        CreationToolTest::SetUp();
        SetUpTool(kToolRectangleNotRotated);
    }
    // The index counts objects in the order they were added, starting at 0. The null check comes
    // after the corner comparison because a failed assertion in there does not stop this method.
    void ExpectCommitted(int index, const std::vector<TDMatPoint>& corners) {
        const auto* area = Added<TDVecPolygonArea>(index);
        ExpectCorners(area, corners);
        ASSERT_NE(area, nullptr);
        EXPECT_TRUE(area->GetRectangularLock());
        EXPECT_FALSE(area->IsSelected());
        EXPECT_EQ(area->GetColor(), kDrawColor);
    }
};

// The corners are not sorted into a normal form. For the drag from (40000, 30000) to (10000,
// 10000) the expected order is (40000, 30000), (10000, 30000), (10000, 10000), (40000, 10000), so
// the first corner stays first and the direction of travel may turn round.
TEST_F(RectangleTool, DragAddsTheCornersInTheOrderTheyWereGiven) {
    struct Case {
        TDMatPoint from, to;
    };
    int added = 0;
    for (const Case& c :
         {Case{{10000, 10000}, {40000, 30000}}, Case{{40000, 30000}, {10000, 10000}},
          Case{{50000, 10000}, {20000, 60000}}}) {
        // The tool is not chosen again between the drags: a finished rectangle leaves it ready to
        // take the next first corner.
        Drag(Qt::LeftButton, 0, c.from, c.to);
        ASSERT_EQ(Model.GetObjectCount(), ++added);
        ExpectCommitted(
            added - 1,
            {{c.from.X, c.from.Y}, {c.to.X, c.from.Y}, {c.to.X, c.to.Y}, {c.from.X, c.to.Y}});
        EXPECT_EQ(ToolState(), kOperationFinished);
        EXPECT_EQ(View.GetCursorSlot(), 20);
    }
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(RectangleTool, ThePreviewTrailsThePointerByOneEvent) {
    MouseDown(Qt::LeftButton, 0, 10000, 10000);
    MouseMove(0, 30000, 20000);
    MouseMove(0, 40000, 35000);
    // After moves to (30000, 20000) and (40000, 35000) the preview still ends at (30000, 20000),
    // the position of the earlier move.
    ExpectCorners(Preview<TDVecPolygonArea>(),
                  {{10000, 10000}, {30000, 10000}, {30000, 20000}, {10000, 20000}});
    EXPECT_EQ(View.GetCursorSlot(), 21);
    MouseUp(Qt::LeftButton, 0, 40000, 35000);
    // The release takes the pointer of the last move.
    ExpectCommitted(0, {{10000, 10000}, {40000, 10000}, {40000, 35000}, {10000, 35000}});
}

// A drag without height is refused at the release, but the sequence stays open. The later click at
// (45000, 30000) therefore completes a rectangle that still starts at (10000, 10000).
TEST_F(RectangleTool, AHorizontalDragBeepsAndKeepsTheFirstCorner) {
    Drag(Qt::LeftButton, 0, {10000, 10000}, {40000, 10000});
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(Model.GetObjectCount(), 0);
    EXPECT_EQ(View.GetCursorSlot(), 20);
    MouseMove(0, 40000, 30000);
    Click(Qt::LeftButton, 0, 45000, 30000);
    ExpectCommitted(0, {{10000, 10000}, {45000, 10000}, {45000, 30000}, {10000, 30000}});
}

TEST_F(RectangleTool, ASecondClickOnTheSameColumnOrRowBeeps) {
    // The second point differs from the row of the first by just 0.00001 and must still count as
    // the same row, so the tool's comparison has to allow a small tolerance.
    for (const TDMatPoint second : {TDMatPoint(10000, 40000), TDMatPoint(40000, 10000.00001)}) {
        Click(Qt::LeftButton, 0, 10000, 10000);
        MouseMove(0, second.X, second.Y);
        // Beeps add up over the loop, so the count is taken right before the click and compared as
        // a difference.
        const int beeps = Beeps();
        Click(Qt::LeftButton, 0, second.X, second.Y);
        EXPECT_EQ(Beeps(), beeps + 1);
        EXPECT_EQ(Model.GetObjectCount(), 0);
        // The refused click leaves the first corner pending. Without the cancel, the first click
        // of the next round would be taken as a second corner.
        CancelWithRightButton();
    }
}

TEST_F(RectangleTool, ClickClickAddsTheRectangleToTheSecondClick) {
    Click(Qt::LeftButton, 0, 10000, 10000);
    MouseMove(0, 20000, 20000);
    // The click lands away from the last move at (20000, 20000), which shows that the committed
    // corner comes from the click and not from the preview.
    Click(Qt::LeftButton, 0, 30000, 25000);
    ExpectCommitted(0, {{10000, 10000}, {30000, 10000}, {30000, 25000}, {10000, 25000}});
    // A third click starts the next rectangle.
    Click(Qt::LeftButton, 0, 60000, 60000);
    EXPECT_EQ(ToolState(), kOperationInProgress);
    MouseMove(0, 70000, 70000);
    Click(Qt::LeftButton, 0, 70000, 70000);
    ExpectCommitted(1, {{60000, 60000}, {70000, 60000}, {70000, 70000}, {60000, 70000}});
}

TEST_F(RectangleTool, RightPressClearsTheBandAndFinishes) {
    MouseDown(Qt::LeftButton, 0, 10000, 10000);
    MouseMove(0, 30000, 20000);
    MouseMove(0, 40000, 30000);
    // The right press arrives while the left button is still held, and with Ctrl down. The two
    // releases that follow belong to a sequence already ended and must neither add an object nor
    // beep.
    MouseDown(Qt::RightButton, platform::kStateCtrl, 40000, 30000);
    EXPECT_EQ(ToolState(), kOperationFinished);
    EXPECT_EQ(Editor.GetPreview(), nullptr);
    EXPECT_TRUE(SurfaceIsFreshRender());
    MouseUp(Qt::RightButton, 0, 40000, 30000);
    MouseUp(Qt::LeftButton, 0, 40000, 30000);
    EXPECT_EQ(Model.GetObjectCount(), 0);
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(RectangleTool, RightPressReturnsToTheChosenTool) {
    // Changes the chosen tool while the rectangle tool is still the running operation. The right
    // press then hands over to the chosen tool.
    Manager->SetSelectedToolId(kToolZoomInOut);
    MouseDown(Qt::LeftButton, 0, 10000, 10000);
    MouseMove(0, 30000, 20000);
    MouseDown(Qt::RightButton, 0, 30000, 20000);
    EXPECT_EQ(Manager->GetOperationId(), kToolZoomInOut);
    MouseUp(Qt::RightButton, 0, 30000, 20000);
    MouseUp(Qt::LeftButton, 0, 30000, 20000);
    EXPECT_EQ(Model.GetObjectCount(), 0);
}

class RotatedRectangleTool : public CreationToolTest {
protected:
    void SetUp() override {
        CreationToolTest::SetUp();
        SetUpTool(kToolRectangleRotated);
    }
    // First corner and direction point by two clicks, the opposite corner by two moves (the
    // rectangle follows the pointer's previous position) and a click.
    void Draw(TDMatPoint first, TDMatPoint direction, TDMatPoint opposite) {
        Click(Qt::LeftButton, 0, first.X, first.Y);
        MouseMove(0, direction.X, direction.Y);
        Click(Qt::LeftButton, 0, direction.X, direction.Y);
        MouseMove(0, opposite.X, opposite.Y);
        MouseMove(0, opposite.X, opposite.Y);
        Click(Qt::LeftButton, 0, opposite.X, opposite.Y);
    }
};

// The direction point fixes just the angle of the first edge, not its length. It lies 20000 along
// the edge, but the opposite corner lies 15000 along and 5000 across, so the second corner is the
// foot at 15000, about (32990.4, 27500). The trigonometry rounds, hence the tolerance of 1e-6.
TEST_F(RotatedRectangleTool, ThirtyDegreeEdgeGivesTheRectangleOfThePerpendicularFoot) {
    EXPECT_EQ(View.GetCursorSlot(), 18);
    const double a = 30 * kDegreesToRadians;
    const TDMatPoint u(std::cos(a), std::sin(a)), n(-std::sin(a), std::cos(a));
    const TDMatPoint p1(20000, 20000);
    const TDMatPoint direction(p1.X + 20000 * u.X, p1.Y + 20000 * u.Y);
    const TDMatPoint p3(p1.X + 15000 * u.X + 5000 * n.X, p1.Y + 15000 * u.Y + 5000 * n.Y);
    Draw(p1, direction, p3);
    ASSERT_EQ(Model.GetObjectCount(), 1);
    const auto* area = Added<TDVecPolygonArea>();
    ExpectCorners(
        area,
        {p1, {p1.X + 15000 * u.X, p1.Y + 15000 * u.Y}, p3, {p1.X + 5000 * n.X, p1.Y + 5000 * n.Y}},
        1e-6);
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->GetRectangularLock());
    EXPECT_FALSE(area->IsSelected());
    EXPECT_EQ(area->GetColor(), kDrawColor);
    EXPECT_EQ(ToolState(), kOperationFinished);
    EXPECT_EQ(View.GetCursorSlot(), 20);
    EXPECT_EQ(Beeps(), 0);
}

// For a first edge along an axis, either horizontal within 0.00001 or vertical, the result is the
// upright box between the first corner and the pointer. Both cases give the same corner order,
// with the horizontal side first.
TEST_F(RotatedRectangleTool, AnAxisParallelFirstEdgeSpansTheFirstCornerAndThePointer) {
    struct Case {
        TDMatPoint direction;
    };
    int added = 0;
    for (const Case& c : {Case{{50000, 20000.00001}}, Case{{20000, 50000}}}) {
        Click(Qt::LeftButton, 0, 20000, 20000);
        MouseMove(0, c.direction.X, c.direction.Y);
        Click(Qt::LeftButton, 0, c.direction.X, c.direction.Y);
        MouseMove(0, 35000, 45000);
        MouseMove(0, 36000, 46000);
        EXPECT_EQ(View.GetCursorSlot(), 21);
        // The click at (36000, 46000) commits the box to (35000, 45000), since the rectangle in
        // use trails the pointer by one move and the press does not bring it up to date.
        Click(Qt::LeftButton, 0, 36000, 46000);
        ASSERT_EQ(Model.GetObjectCount(), ++added);
        ExpectCorners(Added<TDVecPolygonArea>(added - 1),
                      {{20000, 20000}, {35000, 20000}, {35000, 45000}, {20000, 45000}});
    }
}

TEST_F(RotatedRectangleTool, AThirdPressWithoutAMoveBeepsAndAReleaseAfterTheSecondDoesNothing) {
    Click(Qt::LeftButton, 0, 20000, 20000);
    MouseMove(0, 40000, 30000);
    Click(Qt::LeftButton, 0, 40000, 30000);
    EXPECT_EQ(Model.GetObjectCount(), 0);
    EXPECT_EQ(Beeps(), 0);
    // Without a move after the second click there is no rectangle to commit yet, so this press is
    // refused.
    Click(Qt::LeftButton, 0, 40000, 30000);
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(Model.GetObjectCount(), 0);
    // The first edge stays: moving away and clicking adds the rectangle.
    MouseMove(0, 30000, 40000);
    // Repeating the move lets the trailing rectangle catch up with the pointer before the click.
    MouseMove(0, 30000, 40000);
    Click(Qt::LeftButton, 0, 30000, 40000);
    EXPECT_EQ(Model.GetObjectCount(), 1);
}

// The edge runs along (20000, 10000) and the pointer lies at (-5000, 10000) from the first corner.
// Their dot product is -100000000 + 100000000 = 0, so the foot falls on the first corner and the
// rectangle would have no width.
TEST_F(RotatedRectangleTool, APointerOnThePerpendicularThroughTheFirstCornerIsRefused) {
    Click(Qt::LeftButton, 0, 20000, 20000);
    MouseMove(0, 40000, 30000);
    Click(Qt::LeftButton, 0, 40000, 30000);
    // (15000, 30000) lies on the perpendicular to the edge through (20000, 20000).
    MouseMove(0, 15000, 30000);
    MouseMove(0, 15000, 30000);
    EXPECT_EQ(View.GetCursorSlot(), 20);
    Click(Qt::LeftButton, 0, 15000, 30000);
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(Model.GetObjectCount(), 0);
    CancelWithRightButton();
}

// Cancels after the first click alone, before a direction is fixed. The page must hold no trace of
// the band, and the cursor returns to slot 18, the one shown when the tool is chosen.
TEST_F(RotatedRectangleTool, RightPressClearsTheBandAndFinishes) {
    Click(Qt::LeftButton, 0, 20000, 20000);
    MouseMove(0, 40000, 30000);
    MouseMove(0, 45000, 30000);
    MouseDown(Qt::RightButton, 0, 45000, 30000);
    EXPECT_EQ(ToolState(), kOperationFinished);
    EXPECT_TRUE(SurfaceIsFreshRender());
    MouseUp(Qt::RightButton, 0, 45000, 30000);
    EXPECT_EQ(View.GetCursorSlot(), 18);
    EXPECT_EQ(Model.GetObjectCount(), 0);
}

} // namespace
