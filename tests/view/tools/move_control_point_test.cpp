/*
 * Tests dragging one control point of a selected Bezier or B-spline curve. A left press near a
 * control point starts the drag, moves change a preview that is separate from the curve in the
 * model, and the release writes the new point to the curve and recomputes its drawn points. Other
 * tests abandon the drag or press where there is no control point, and check that the curve keeps
 * its points.
 */
#include "view/tools/move_control_point.h"

#include "shape_tool_harness.h"
#include "view/operations/tool_ids.h"
#include "view/operations/view_operation.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using tool_shapes::PointNear;
using tool_shapes::PointsNear;
using tool_shapes::PointsOf;

const std::vector<TDMatPoint> kControls = {
    {10000, 40000}, {20000, 10000}, {40000, 10000}, {50000, 40000}};

class MoveControlPointTool : public ShapeToolHarness {
protected:
    TDVecControlCurve* AddCurve(bool bezier) {
        TDVecControlCurve* curve;
        if (bezier)
            curve = tool_shapes::Bezier({kControls[0], kControls[1], kControls[2], kControls[3]});
        else
            curve = tool_shapes::BSpline({kControls[0], kControls[1], kControls[2], kControls[3]});
        return Add(curve);
    }
    // A point of the drawn curve away from every control point.
    static TDMatPoint OnCurve(const TDVecControlCurve& curve) {
        // The middle item stays clear of the two ends; of 101 points it would be item 50. The
        // array must not be empty.
        const TDMatPointArray& points = curve.GetCurvePoints();
        return *points.GetItem(points.GetCount() / 2);
    }
    static std::vector<TDMatPoint> With(int index, TDMatPoint p) {
        std::vector<TDMatPoint> points = kControls;
        points[size_t(index)] = p;
        return points;
    }
};

TEST_F(MoveControlPointTool, DragsAControlPointOfEitherCurveAndRecomputesIt) {
    for (bool bezier : {false, true}) {
        TDVecControlCurve* curve = AddCurve(bezier);
        const std::vector<TDMatPoint> before = PointsOf(curve->GetCurvePoints());
        UseTool(kToolMoveBSplineControlPoint);
        ASSERT_EQ(Manager->GetOperationId(), kToolMoveBSplineControlPoint);
        EXPECT_EQ(ToolState(), kOperationReady);
        EXPECT_EQ(Editor.CursorSlots.back(), 0);
        MouseDown(Qt::LeftButton, 0, 20000, 10000);
        MouseMove(0, 22000, 12000);
        MouseMove(0, 25000, 15000);
        const auto* preview = dynamic_cast<const TDVecControlCurve*>(Editor.GetPreview());
        ASSERT_NE(preview, nullptr);
        EXPECT_TRUE(PointsNear(PointsOf(preview->GetControlPoints()), With(1, {25000, 15000})));
        // The curve in the model keeps its points until the release.
        EXPECT_TRUE(PointsNear(PointsOf(curve->GetControlPoints()), kControls));
        MouseUp(Qt::LeftButton, 0, 25000, 15000);
        EXPECT_TRUE(PointsNear(PointsOf(curve->GetControlPoints()), With(1, {25000, 15000})))
            << (bezier ? "Bezier" : "B-spline");
        // The curve is the one its new control points give.
        std::unique_ptr<TDVecControlCurve> fresh(static_cast<TDVecControlCurve*>(curve->Clone()));
        fresh->CalculateCurve();
        EXPECT_TRUE(
            PointsNear(PointsOf(curve->GetCurvePoints()), PointsOf(fresh->GetCurvePoints())));
        EXPECT_FALSE(PointsNear(PointsOf(curve->GetCurvePoints()), before));
        EXPECT_EQ(ToolState(), kOperationFinished);
        EXPECT_TRUE(SurfaceIsFreshRender());
        // Both rounds place a curve on the same four points, so the first one is deselected to
        // leave the second round with one selected object.
        Model.DeselectAll();
        Repaint();
    }
}

TEST_F(MoveControlPointTool, TakesTheFirstControlPointWithinTheTolerance) {
    TDVecBSpline* curve =
        Add(tool_shapes::BSpline({{20000, 20000}, {20300, 20000}, {40000, 10000}, {50000, 40000}}));
    UseTool(kToolMoveBSplineControlPoint);
    // The press lies 200 from point 0 and 100 from point 1, yet point 0 is taken: the order
    // decides, not the distance. The point moves by the drag of (0, 10000) and keeps its offset
    // from the pointer, so it ends at (20000, 30000) and not at the release point.
    Drag(Qt::LeftButton, 0, {20200, 20000}, {20200, 30000});
    EXPECT_TRUE(PointNear(*curve->GetControlPoints().GetItem(0), {20000, 30000}));
    EXPECT_TRUE(PointNear(*curve->GetControlPoints().GetItem(1), {20300, 20000}));
}

TEST_F(MoveControlPointTool, ARightPressAbandonsTheDrag) {
    TDVecControlCurve* curve = AddCurve(false);
    UseTool(kToolMoveBSplineControlPoint);
    MouseDown(Qt::LeftButton, 0, 40000, 10000);
    MouseMove(0, 45000, 20000);
    MouseDown(Qt::RightButton, 0, 45000, 20000);
    EXPECT_EQ(ToolState(), kOperationReady);
    EXPECT_EQ(Editor.GetPreview(), nullptr);
    // The late releases of both buttons must not write the abandoned position to the curve.
    MouseUp(Qt::RightButton, 0, 45000, 20000);
    MouseUp(Qt::LeftButton, 0, 45000, 20000);
    EXPECT_TRUE(PointsNear(PointsOf(curve->GetControlPoints()), kControls));
    EXPECT_EQ(ToolState(), kOperationReady);
}

TEST_F(MoveControlPointTool, APressOnTheCurveWaitsOneBesideCancelsAndTheMiddleButtonIsIgnored) {
    TDVecControlCurve* curve = AddCurve(false);
    UseTool(kToolMoveBSplineControlPoint);
    ClickAt(OnCurve(*curve));
    EXPECT_EQ(ToolState(), kOperationReady);
    ClickAt({70000, 70000});
    EXPECT_EQ(ToolState(), kOperationCancelled);
    // The click hits control point 1, so the unchanged cancelled state shows that the button
    // itself is ignored.
    ClickAt({20000, 10000}, Qt::MiddleButton);
    EXPECT_EQ(ToolState(), kOperationCancelled);
    // A cancelled tool stays current and accepts the next press.
    Drag(Qt::LeftButton, 0, {50000, 40000}, {55000, 45000});
    EXPECT_TRUE(PointsNear(PointsOf(curve->GetControlPoints()), With(3, {55000, 45000})));
}

TEST_F(MoveControlPointTool, AnotherSelectionHandsOverToTheDefaultTool) {
    // The polygon is the one selected object, and it has no control points for the tool.
    Add(tool_shapes::Polygon({{10000, 10000}, {20000, 20000}}));
    UseTool(kToolMoveBSplineControlPoint);
    ExpectReplacedByDefault(kToolMoveBSplineControlPoint);
}

} // namespace
