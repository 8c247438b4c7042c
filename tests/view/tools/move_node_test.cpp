/*
 * Tests dragging a node of one selected polygon. A press on a node starts the drag; with the left
 * button, moves show a preview while the polygon in the model stays untouched, and the release
 * moves the node and finishes the operation. Afterwards the tool stays current if it was the
 * chosen one and otherwise gives way to the chosen one. Presses off the nodes, a locked shape and
 * a selection of two objects cover the cases in which no node moves.
 */
#include "view/tools/move_node.h"

#include "shape_tool_harness.h"
#include "view/operations/tool_ids.h"
#include "view/operations/view_operation.h"

#include <gtest/gtest.h>

namespace {

using tool_shapes::PointNear;
using tool_shapes::PointsNear;
using tool_shapes::PointsOf;

// A selected open polygon and the node drag tool chosen.
class MoveNodeTool : public ShapeToolHarness {
protected:
    void SetUp() override {
        ShapeToolHarness::SetUp();
        Shape = Add(tool_shapes::Polygon({{10000, 20000}, {30000, 20000}, {30000, 40000}}));
    }
    // Builds the expectation from the points given in SetUp, so it fits a shape in which no other
    // node has moved.
    std::vector<TDMatPoint> With(int index, TDMatPoint p) const {
        std::vector<TDMatPoint> points = {{10000, 20000}, {30000, 20000}, {30000, 40000}};
        points[size_t(index)] = p;
        return points;
    }
    const TDVecPolygon* PreviewShown() const {
        return dynamic_cast<const TDVecPolygon*>(Editor.GetPreview());
    }

    TDVecPolygon* Shape = nullptr;
};

TEST_F(MoveNodeTool, WaitsWithTheArrow) {
    UseTool(kToolMoveNode);
    ASSERT_EQ(Manager->GetOperationId(), kToolMoveNode);
    EXPECT_EQ(ToolState(), kOperationReady);
    ASSERT_FALSE(Editor.CursorSlots.empty());
    EXPECT_EQ(Editor.CursorSlots.back(), 0);
}

TEST_F(MoveNodeTool, DragsTheNodeWithAPreviewAndMovesItOnRelease) {
    UseTool(kToolMoveNode);
    MouseDown(Qt::LeftButton, 0, 30000, 20000);
    EXPECT_EQ(ToolState(), kOperationInProgress);
    MouseMove(0, 32000, 21000);
    MouseMove(0, 35000, 25000);
    ASSERT_NE(PreviewShown(), nullptr);
    EXPECT_TRUE(PointsNear(PointsOf(PreviewShown()->GetPoints()), With(1, {35000, 25000})));
    EXPECT_TRUE(PointsNear(PointsOf(Shape->GetPoints()), With(1, {30000, 20000})))
        << "the model changed before the release";
    EXPECT_FALSE(SurfaceIsFreshRender()) << "no preview on the page";
    // The release lies 1000 further both ways than the last move, so the result shows that the
    // release point counts and not the last preview.
    MouseUp(Qt::LeftButton, 0, 36000, 26000);
    EXPECT_TRUE(PointsNear(PointsOf(Shape->GetPoints()), With(1, {36000, 26000})));
    EXPECT_EQ(ToolState(), kOperationFinished);
    EXPECT_EQ(Editor.GetPreview(), nullptr);
}

TEST_F(MoveNodeTool, EveryButtonMovesTheNodeButOnlyTheLeftPreviews) {
    struct Case {
        Qt::MouseButton button;
        bool preview;
    };
    for (const Case& c : {Case{Qt::LeftButton, true}, Case{Qt::RightButton, false},
                          Case{Qt::MiddleButton, false}}) {
        // Read again in each round because the node moves on: it starts at (30000, 40000), then
        // (32000, 41000), then (34000, 42000).
        const TDMatPoint from = *Shape->GetPoints().GetItem(2);
        UseTool(kToolMoveNode);
        MouseDown(c.button, 0, from.X, from.Y);
        MouseMove(0, from.X + 2000, from.Y + 1000);
        EXPECT_EQ(Editor.GetPreview() != nullptr, c.preview) << int(c.button);
        MouseUp(c.button, 0, from.X + 2000, from.Y + 1000);
        EXPECT_TRUE(PointNear(*Shape->GetPoints().GetItem(2), {from.X + 2000, from.Y + 1000}))
            << int(c.button);
        EXPECT_EQ(ToolState(), kOperationFinished);
        EXPECT_TRUE(SurfaceIsFreshRender());
    }
}

TEST_F(MoveNodeTool, AReleaseWithoutMovesFinishesWithTheNodeInPlace) {
    UseTool(kToolMoveNode);
    const int invalidations = Invalidations;
    Click(Qt::LeftButton, 0, 10000, 20000);
    EXPECT_EQ(ToolState(), kOperationFinished);
    EXPECT_TRUE(PointsNear(PointsOf(Shape->GetPoints()), With(0, {10000, 20000})));
    // The release invalidates the view even though the node stayed where it was.
    EXPECT_GT(Invalidations, invalidations);
}

TEST_F(MoveNodeTool, APressOnTheOutlineWaitsAndOneBesideCancels) {
    UseTool(kToolMoveNode);
    // This point is halfway between the first two nodes, so it lies on the outline but on no node.
    Click(Qt::LeftButton, 0, 20000, 20000);
    EXPECT_EQ(ToolState(), kOperationReady);
    Click(Qt::LeftButton, 0, 60000, 60000);
    EXPECT_EQ(ToolState(), kOperationCancelled);
    ASSERT_EQ(Manager->GetOperationId(), kToolMoveNode) << "a cancel keeps the tool";
    Drag(Qt::LeftButton, 0, {30000, 40000}, {20000, 50000});
    EXPECT_TRUE(PointsNear(PointsOf(Shape->GetPoints()), With(2, {20000, 50000})));
}

TEST_F(MoveNodeTool, ASecondDragStartsFromTheMovedShape) {
    UseTool(kToolMoveNode);
    // The node is then at (35000, 20000), where the second press must find it; a tool still
    // working with the old shape would look for it at (30000, 20000).
    Drag(Qt::LeftButton, 0, {30000, 20000}, {35000, 20000});
    MouseDown(Qt::LeftButton, 0, 35000, 20000);
    MouseMove(0, 35000, 25000);
    ASSERT_NE(PreviewShown(), nullptr);
    EXPECT_TRUE(PointsNear(PointsOf(PreviewShown()->GetPoints()), With(1, {35000, 25000})));
    MouseUp(Qt::LeftButton, 0, 35000, 25000);
    EXPECT_TRUE(PointsNear(PointsOf(Shape->GetPoints()), With(1, {35000, 25000})));
}

TEST_F(MoveNodeTool, ReturnsToTheChosenToolAfterADrag) {
    // The chosen tool and the current one differ here, so the end of the drag leads back to the
    // chosen one.
    Manager->SetSelectedToolId(kToolZoomInOut);
    Manager->SetOperation(kToolMoveNode);
    Drag(Qt::LeftButton, 0, {10000, 20000}, {15000, 15000});
    EXPECT_EQ(Manager->GetOperationId(), kToolZoomInOut);
    EXPECT_TRUE(PointsNear(PointsOf(Shape->GetPoints()), With(0, {15000, 15000})));
}

TEST_F(MoveNodeTool, ALockedObjectRefusesTheMoveAndTheToolStillFinishes) {
    Shape->SetLockResize(true);
    Repaint();
    UseTool(kToolMoveNode);
    // The lock holds back the change to the polygon but not the course of the drag, so the state
    // still reaches finished.
    Drag(Qt::LeftButton, 0, {30000, 20000}, {40000, 30000});
    EXPECT_TRUE(PointsNear(PointsOf(Shape->GetPoints()), With(1, {30000, 20000})));
    EXPECT_EQ(ToolState(), kOperationFinished);
}

TEST_F(MoveNodeTool, WithoutOneSelectedObjectTheDefaultToolTakesOver) {
    // Together with the polygon from SetUp this makes two selected objects, while the tool works
    // on one.
    Add(tool_shapes::Polygon({{50000, 50000}, {60000, 60000}}));
    UseTool(kToolMoveNode);
    ExpectReplacedByDefault(kToolMoveNode);
}

} // namespace
