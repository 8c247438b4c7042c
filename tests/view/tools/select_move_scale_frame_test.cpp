/*
 * Checks the tool that moves an object by its outline and resizes it by eight handles on its
 * selection frame. The handles are numbered clockwise from the top left corner, so even numbers
 * are corners and odd ones edge midpoints. Tests press on a handle or on the outline, drag, and
 * compare the line's end points, which are also opposite corners of its frame. Special cases are a
 * turned frame, a very small one, one without width and a locked object.
 */
#include "view/tools/select_move_scale_frame.h"

#include "tool_harness.h"
#include "tool_shapes.h"
#include "view/operations/operation_registry.h"
#include "view/operations/tool_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// A diagonal line whose frame runs from (40000, 30000) to (60000, 50000), selected, with the
// frame tool chosen.
class FrameTool : public ToolHarness {
protected:
    void SetUp() override {
        ToolHarness::SetUp();
        AddLine(Model, {40000, 30000}, {60000, 50000});
        Model.SelectOnly(0);
        UseTool(kToolSelectMoveObjectScaleFrame);
    }
    // Looks through all recorded cursors, so clear the record before the gesture in question.
    bool CursorShown(int slot) const {
        return std::find(Editor.CursorSlots.begin(), Editor.CursorSlots.end(), slot) !=
               Editor.CursorSlots.end();
    }
    // Repaints after the change so that the page shows the frame of the new selection before a
    // handle is pressed.
    void Reselect(int index) {
        Model.SelectOnly(index);
        Editor.InvalidateViews();
        ProcessPaint();
    }
};

TEST_F(FrameTool, ShowsTheFrameHandlesWhileCurrentAndTheNodesAfter) {
    EXPECT_TRUE(ViewOperationTools().IsRegistered(kToolSelectMoveObjectScaleFrame));
    EXPECT_EQ(Manager->GetOperationId(), kToolSelectMoveObjectScaleFrame);
    EXPECT_EQ(ToolState(), kOperationInProgress);
    EXPECT_TRUE(Editor.GetShowSelectionFrame());
    EXPECT_FALSE(Editor.GetShowSelectedNodes());
    // Kept to compare with the picture after the switch, where nodes replace the handles without
    // any mouse input.
    const QImage withHandles = Shown();
    UseTool(kToolSelectMoveNodeObject);
    EXPECT_FALSE(Editor.GetShowSelectionFrame());
    EXPECT_TRUE(Editor.GetShowSelectedNodes());
    EXPECT_NE(Shown(), withHandles) << "the views show the nodes at once";
}

TEST_F(FrameTool, AHandleDragResizesWithTheOppositeHandleFixed) {
    struct Case {
        TDMatPoint press; // on the handle
        double dx, dy;
        TDMatPoint p1, p2; // the line afterwards
    };
    // A corner follows the pointer on both axes: 60000 + 5000 and 50000 + 2000 for corner 3. An
    // edge follows it on one: the right edge ignores the 2000 in Y, and the top edge ignores the
    // 3000 in X.
    for (const Case& c : {
             Case{{60000, 50000}, 5000, 2000, {40000, 30000}, {65000, 52000}},  // 4: corner 3
             Case{{40000, 30000}, 5000, 2000, {45000, 32000}, {60000, 50000}},  // 0, on the line
             Case{{60000, 40000}, 5000, 2000, {40000, 30000}, {65000, 50000}},  // 3: right edge
             Case{{50000, 30000}, 3000, -2000, {40000, 28000}, {60000, 50000}}, // 1: top edge
         }) {
        Drag(Qt::LeftButton, 0, c.press, {c.press.X + c.dx, c.press.Y + c.dy});
        EXPECT_DOUBLE_EQ(LineOf(Model, 0).P1.X, c.p1.X) << c.press.X << ", " << c.press.Y;
        EXPECT_DOUBLE_EQ(LineOf(Model, 0).P1.Y, c.p1.Y) << c.press.X << ", " << c.press.Y;
        EXPECT_DOUBLE_EQ(LineOf(Model, 0).P2.X, c.p2.X) << c.press.X << ", " << c.press.Y;
        EXPECT_DOUBLE_EQ(LineOf(Model, 0).P2.Y, c.p2.Y) << c.press.X << ", " << c.press.Y;
        EXPECT_EQ(ToolState(), kOperationFinished);
        // Puts the line back, since each case presses at coordinates of the original frame.
        static_cast<TDVecLine*>(Model.GetObject(0))->SetPoints({40000, 30000}, {60000, 50000});
        Model.GetObject(0)->Update();
        Editor.InvalidateViews();
        ProcessPaint();
    }
}

TEST_F(FrameTool, ATurnedFrameIsDraggedByItsOwnHandles) {
    Model.DeleteObject(0);
    // Packing after the deletion lets the ellipse become object 0, which Reselect relies on.
    Model.Pack();
    TDVecEllipse* ellipse = AddEllipse(Model, 50000, 40000, 12000, 6000, 30);
    Reselect(0);
    const TDMatQuad frame = ellipse->GetBoundingCorners();
    // The second edge midpoint is the right edge's handle, number 3, which the turn has moved off
    // the horizontal.
    const TDMatPoint handle3 = frame.GetEdgeMidpoints().P2;
    // The copy must be taken before the drag. It is scaled directly with the same offset, and the
    // dragged ellipse has to match it corner by corner.
    std::unique_ptr<TDVecObject> expected(ellipse->Clone());
    expected->ScaleByHandle(3, 4000, 3000, handle3);
    Drag(Qt::LeftButton, 0, handle3, {handle3.X + 4000, handle3.Y + 3000});
    const TDMatQuad after = ellipse->GetBoundingCorners();
    EXPECT_NE(after.P2.X, frame.P2.X) << "the frame changed";
    for (int corner = 1; corner <= 4; ++corner) {
        EXPECT_NEAR(after.GetCorner(corner).X, expected->GetBoundingCorners().GetCorner(corner).X,
                    1e-6);
        EXPECT_NEAR(after.GetCorner(corner).Y, expected->GetBoundingCorners().GetCorner(corner).Y,
                    1e-6);
    }
}

TEST_F(FrameTool, OnASmallFrameACornerWinsOverTheEdgeBesideIt) {
    // Corner 2 lies two pixels from corner 3 and from the midpoint of the right edge.
    static_cast<TDVecLine*>(Model.GetObject(0))->SetPoints({40000, 30000}, {44000, 30500});
    Model.GetObject(0)->Update();
    Editor.InvalidateViews();
    ProcessPaint();
    // Had the right edge been taken, the drag would change the width alone and P1.Y would stay at
    // 30000.
    Drag(Qt::LeftButton, 0, {44000, 30000}, {48000, 28000});
    // Corner 2 moved to (48000, 28000) about corner 4 (40000, 30500).
    EXPECT_DOUBLE_EQ(LineOf(Model, 0).P1.X, 40000);
    EXPECT_DOUBLE_EQ(LineOf(Model, 0).P1.Y, 28000);
    EXPECT_DOUBLE_EQ(LineOf(Model, 0).P2.X, 48000);
    EXPECT_DOUBLE_EQ(LineOf(Model, 0).P2.Y, 30500);
}

TEST_F(FrameTool, AFrameWithoutWidthKeepsItsWidth) {
    AddLine(Model, {80000, 10000}, {80000, 30000});
    Reselect(1);
    // Left and right edge coincide at X 80000. A width of 0 has no ratio to the new width, so the
    // drag of 5000 must leave both ends where they are.
    Drag(Qt::LeftButton, 0, {80000, 20000}, {85000, 20000}); // the right edge's handle
    EXPECT_DOUBLE_EQ(LineOf(Model, 1).P1.X, 80000);
    EXPECT_DOUBLE_EQ(LineOf(Model, 1).P2.X, 80000);
    EXPECT_DOUBLE_EQ(LineOf(Model, 1).P2.Y, 30000);
}

TEST_F(FrameTool, AResizeLockedObjectShowsTheNoEntryCursorAndKeepsItsSize) {
    Model.GetObject(0)->SetLockResize(true);
    Editor.InvalidateViews();
    ProcessPaint();
    Editor.CursorSlots.clear();
    // This corner, top right, lies off the diagonal line, so the press can only mean the handle
    // and not a move of the object.
    Drag(Qt::LeftButton, 0, {60000, 30000}, {66000, 25000}); // handle 2
    EXPECT_TRUE(CursorShown(5));
    EXPECT_EQ(Editor.CursorSlots.back(), 0);
    EXPECT_DOUBLE_EQ(LineOf(Model, 0).P2.X, 60000);
    EXPECT_DOUBLE_EQ(LineOf(Model, 0).P1.Y, 30000);
}

TEST_F(FrameTool, TheOutlineAwayFromTheHandlesMovesTheObject) {
    // The middle of the line is 10000 from the nearest handle, so the whole line shifts by (3000,
    // 4000) and keeps its size.
    Drag(Qt::LeftButton, 0, {50000, 40000}, {53000, 44000});
    EXPECT_DOUBLE_EQ(LineOf(Model, 0).P1.X, 43000);
    EXPECT_DOUBLE_EQ(LineOf(Model, 0).P1.Y, 34000);
    EXPECT_DOUBLE_EQ(LineOf(Model, 0).P2.X, 63000);
    EXPECT_DOUBLE_EQ(LineOf(Model, 0).P2.Y, 54000);
}

} // namespace
