/*
 * Inserts nodes by pressing on a segment, dragging and releasing, and compares the whole point
 * list so that both the position and the index of the new node count. The left press chooses the
 * segment, the moves show the result in a preview object, and the model changes on the release. A
 * press on a node, beside the shape, on another object or with the right button inserts nothing.
 * For poly-curves, Ctrl asks for a rounded point, which is refused with a beep next to a corner
 * that is already rounded.
 */
#include "view/tools/insert_node.h"

#include "platform/input/input_codes.h"
#include "shape_tool_harness.h"
#include "vector/shapes/vec_line.h"
#include "view/operations/tool_ids.h"
#include "view/operations/view_operation.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using tool_shapes::Contour;
using tool_shapes::ContourOf;
using tool_shapes::PointNear;
using tool_shapes::PointsNear;
using tool_shapes::PointsOf;

class InsertNodeTool : public ShapeToolHarness {};

TEST_F(InsertNodeTool, InsertsIntoAPolygonSegmentWhereThePreviewShowedTheNode) {
    auto* shape = Add(tool_shapes::Polygon({{10000, 20000}, {30000, 20000}, {30000, 40000}}));
    UseTool(kToolInsertNode);
    ASSERT_EQ(Manager->GetOperationId(), kToolInsertNode);
    EXPECT_EQ(ToolState(), kOperationReady);
    EXPECT_EQ(Editor.CursorSlots.back(), 0);
    // The middle of the first side, so the new node belongs between the points 0 and 1.
    MouseDown(Qt::LeftButton, 0, 20000, 20000);
    EXPECT_EQ(ToolState(), kOperationInProgress);
    MouseMove(0, 20000, 17000);
    // The preview has to follow the latest move: the node is expected here and not at the first
    // stop.
    MouseMove(0, 22000, 15000);
    // Fetched before the release, because the editor has no preview afterwards.
    const auto* preview = dynamic_cast<const TDVecPolygon*>(Editor.GetPreview());
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(PointsNear(PointsOf(preview->GetPoints()),
                           {{10000, 20000}, {22000, 15000}, {30000, 20000}, {30000, 40000}}));
    EXPECT_EQ(shape->GetPointCount(), 3) << "the model changed before the release";
    MouseUp(Qt::LeftButton, 0, 22000, 15000);
    EXPECT_TRUE(PointsNear(PointsOf(shape->GetPoints()),
                           {{10000, 20000}, {22000, 15000}, {30000, 20000}, {30000, 40000}}));
    EXPECT_EQ(ToolState(), kOperationFinished);
    EXPECT_EQ(Editor.GetPreview(), nullptr);
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(InsertNodeTool, APressOnANodeInsertsNothingAndWaitsOneBesideCancels) {
    auto* shape = Add(tool_shapes::Polygon({{10000, 20000}, {30000, 20000}, {30000, 40000}}));
    UseTool(kToolInsertNode);
    // A node lies here already, so no segment is chosen and the tool keeps waiting instead of
    // cancelling.
    Click(Qt::LeftButton, 0, 30000, 20000);
    EXPECT_EQ(ToolState(), kOperationReady);
    Click(Qt::LeftButton, 0, 60000, 60000);
    EXPECT_EQ(ToolState(), kOperationCancelled);
    Click(Qt::RightButton, 0, 20000, 20000);
    EXPECT_EQ(ToolState(), kOperationCancelled);
    EXPECT_EQ(shape->GetPointCount(), 3);
    // The tool stays and takes the next press.
    Click(Qt::LeftButton, 0, 30000, 30000);
    // The press was on the second side, between the points 1 and 2, so the new point takes index
    // 2. The cancelled state before it did not stop the tool.
    EXPECT_TRUE(PointsNear(PointsOf(shape->GetPoints()),
                           {{10000, 20000}, {30000, 20000}, {30000, 30000}, {30000, 40000}}));
}

TEST_F(InsertNodeTool, APressOnAnotherObjectCancels) {
    auto* shape = Add(tool_shapes::Polygon({{10000, 20000}, {50000, 20000}}));
    // This polygon crosses the first one at (30000, 20000). The press there cancels, although a
    // segment of the first polygon runs through the same place.
    Add(tool_shapes::Polygon({{30000, 10000}, {30000, 30000}}), false);
    UseTool(kToolInsertNode);
    Click(Qt::LeftButton, 0, 30000, 20000);
    EXPECT_EQ(ToolState(), kOperationCancelled);
    EXPECT_EQ(shape->GetPointCount(), 2);
}

TEST_F(InsertNodeTool, InsertsIntoTheClosingSegmentOfAPolygonArea) {
    auto* area = Add(tool_shapes::PolygonArea({{10000, 10000}, {30000, 10000}, {30000, 30000}}));
    UseTool(kToolInsertNode);
    // Halfway between the last point and the first. The closing side has no entry of its own in
    // the list, so the new point is appended at index 3.
    Click(Qt::LeftButton, 0, 20000, 20000);
    EXPECT_TRUE(PointsNear(PointsOf(area->GetPoints()),
                           {{10000, 10000}, {30000, 10000}, {30000, 30000}, {20000, 20000}}));
}

TEST_F(InsertNodeTool, InsertsABSplineControlPointAndRebuildsTheCurve) {
    auto* curve = Add(
        tool_shapes::BSpline({{10000, 40000}, {20000, 10000}, {40000, 10000}, {50000, 40000}}, 2));
    // The press will be on the middle side of the control polygon, halfway between the second and
    // third control points.
    curve->SetShowPolygon(true);
    Repaint();
    UseTool(kToolInsertNode);
    Drag(Qt::LeftButton, 0, {30000, 10000}, {30000, 5000});
    EXPECT_TRUE(PointsNear(
        PointsOf(curve->GetControlPoints()),
        {{10000, 40000}, {20000, 10000}, {30000, 5000}, {40000, 10000}, {50000, 40000}}));
    // Five control points at degree 2 need 5 + 2 + 1 = 8 knots, one more than before.
    EXPECT_EQ(curve->GetKnots().size(), size_t(5 + 2 + 1));
    // A clone of the edited curve, rebuilt from its control points, gives the expected result
    // without computed numbers in the test. The knots come first because the curve points depend
    // on them.
    std::unique_ptr<TDVecBSpline> fresh(static_cast<TDVecBSpline*>(curve->Clone()));
    fresh->BuildKnotVector();
    fresh->CalculateCurve();
    EXPECT_TRUE(PointsNear(PointsOf(curve->GetCurvePoints()), PointsOf(fresh->GetCurvePoints())));
}

// An open poly-curve: a straight run, a rounded corner at (50000, 20000), a straight end.
TDVecPolyCurve* CornerCurve() {
    // The side from index 0 to 1 has sharp points at both ends, while the side from 1 to 2 ends at
    // the rounded corner. The cases below choose between the two by where they press.
    return tool_shapes::PolyCurve({Contour(10000, 20000), Contour(30000, 20000),
                                   Contour(50000, 20000, true), Contour(50000, 40000)});
}

TEST_F(InsertNodeTool, PolyCurvePointsAreSharpOrWithCtrlRoundedBetweenSharpNeighbours) {
    struct Case {
        const char* what;
        TDMatPoint press;
        // The first goes with the press and the move, the second with the release. The two refused
        // cases differ only in this.
        int pressShift, releaseShift;
        int index; // where the new point lands, -1 for none
        uint8_t type;
        int beeps;
        uint8_t stateAfter;
    };
    const int ctrl = platform::kStateCtrl;
    // X 20000 lies on the side between two sharp points, so either type is accepted at index 1. X
    // 40000 lies beside the rounded corner, so only a sharp point is accepted, at index 2. A
    // refusal on the press cancels the operation at once; a refusal on the release still ends it
    // as finished.
    for (const Case& c : {
             Case{"sharp between sharp",
                  {20000, 20000},
                  0,
                  0,
                  1,
                  kConturPointLine,
                  0,
                  kOperationFinished},
             Case{"rounded between sharp",
                  {20000, 20000},
                  ctrl,
                  ctrl,
                  1,
                  kConturPointQSpline,
                  0,
                  kOperationFinished},
             Case{"sharp beside a rounded corner",
                  {40000, 20000},
                  0,
                  0,
                  2,
                  kConturPointLine,
                  0,
                  kOperationFinished},
             Case{"rounded beside a rounded corner, refused on the press",
                  {40000, 20000},
                  ctrl,
                  ctrl,
                  -1,
                  0,
                  1,
                  kOperationCancelled},
             Case{"rounded beside a rounded corner, refused on the release",
                  {40000, 20000},
                  0,
                  ctrl,
                  -1,
                  0,
                  1,
                  kOperationFinished},
         }) {
        // Curves of earlier cases stay in the model, so their selection is cleared and the new
        // curve is the one being edited.
        Model.DeselectAll();
        auto* curve = Add(CornerCurve());
        // Taken before the mouse events, because the tool changes this same object.
        const auto before = ContourOf(curve->GetPoints());
        const int beeps = Beeps();
        UseTool(kToolInsertNode);
        MouseDown(Qt::LeftButton, c.pressShift, c.press.X, c.press.Y);
        // Dragging 2000 off the segment makes the expected position differ from the pressed one.
        MouseMove(c.pressShift, c.press.X, c.press.Y + 2000);
        MouseUp(Qt::LeftButton, c.releaseShift, c.press.X, c.press.Y + 2000);
        EXPECT_EQ(Beeps() - beeps, c.beeps) << c.what;
        EXPECT_EQ(ToolState(), c.stateAfter) << c.what;
        const auto after = ContourOf(curve->GetPoints());
        // A refused point has no index or type to look up, so the unchanged number of points
        // settles the case.
        if (c.index < 0) {
            EXPECT_EQ(after.size(), before.size()) << c.what;
            continue;
        }
        ASSERT_EQ(after.size(), before.size() + 1) << c.what;
        EXPECT_TRUE(PointNear(after[size_t(c.index)].first, {c.press.X, c.press.Y + 2000}));
        EXPECT_EQ(after[size_t(c.index)].second, c.type) << c.what;
        EXPECT_TRUE(SurfaceIsFreshRender()) << c.what;
    }
}

TEST_F(InsertNodeTool, InsertsIntoAPolyCurveArea) {
    auto* area = Add(tool_shapes::PolyCurveArea({Contour(10000, 10000), Contour(30000, 10000),
                                                 Contour(30000, 30000), Contour(10000, 30000),
                                                 Contour(10000, 10000)}));
    UseTool(kToolInsertNode);
    // On the second side, between the indexes 1 and 2. The five points, with the start repeated at
    // the end, become six.
    Click(Qt::LeftButton, 0, 30000, 20000);
    ASSERT_EQ(area->GetPointCount(), 6);
    EXPECT_TRUE(PointNear(TDMatPoint(area->GetPoint(2)->X, area->GetPoint(2)->Y), {30000, 20000}));
    EXPECT_EQ(area->GetPoint(2)->Type, kConturPointLine);
}

TEST_F(InsertNodeTool, ReturnsToTheChosenToolAfterAnInsertion) {
    Add(tool_shapes::Polygon({{10000, 20000}, {30000, 20000}}));
    // The chosen tool and the running one are set apart from each other here, so the test can see
    // the manager return to the chosen one.
    Manager->SetSelectedToolId(kToolZoomInOut);
    Manager->SetOperation(kToolInsertNode);
    Click(Qt::LeftButton, 0, 20000, 20000);
    EXPECT_EQ(Manager->GetOperationId(), kToolZoomInOut);
}

TEST_F(InsertNodeTool, AnotherSelectionHandsOverToTheDefaultTool) {
    auto* line = new TDVecLine;
    line->SetPoints(TDMatPoint(10000, 10000), TDMatPoint(20000, 20000));
    Add(line);
    UseTool(kToolInsertNode);
    ExpectReplacedByDefault(kToolInsertNode);
}

} // namespace
