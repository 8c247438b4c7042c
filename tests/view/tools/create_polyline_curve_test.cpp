/*
 * Places points by clicks with the polygon, Bezier, B-spline and poly-curve tools and ends the
 * figures with a right click, then compares the points and settings of the added object. A figure
 * needs a minimum of points, and the rubber band trails the pointer by one event. Shift and Ctrl
 * change what a click does, differently for each tool. The B-spline and poly-curve tools also have
 * companion variables; those of the B-spline need Apply before the tool uses them, while the
 * poly-curve reads its own directly.
 */
#include "view/tools/create_polyline_curve.h"

#include "creation_tool_fixture.h"
#include "platform/input/input_codes.h"
#include "vector/shapes/vec_bezier_curve.h"
#include "vector/shapes/vec_bspline.h"
#include "vector/shapes/vec_line.h"
#include "vector/shapes/vec_polycurve.h"
#include "vector/shapes/vec_polygon.h"
#include "view/operations/tool_ids.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using platform::kStateCtrl;
using platform::kStateShift;

// Copies the points by value, so that they can be compared with a plain list.
std::vector<TDMatPoint> PointsOf(const TDMatPointArray& array) {
    std::vector<TDMatPoint> points;
    for (int i = 0; i < array.GetCount(); ++i)
        points.push_back(*array.GetItem(i));
    return points;
}

// The size check has to stop the helper before the loop, which indexes both lists with the same i.
// The trace adds the index of the failing point to the message.
void ExpectPoints(const std::vector<TDMatPoint>& actual, const std::vector<TDMatPoint>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectPoint(actual[i], expected[i]);
    }
}

const std::vector<TDMatPoint> kThree = {{10000, 10000}, {40000, 15000}, {30000, 40000}};

class SequenceTools : public CreationToolTest {
protected:
    // Left clicks at the points, each after a move there.
    void Place(const std::vector<TDMatPoint>& points, int shift = 0) {
        for (const TDMatPoint& p : points) {
            MouseMove(shift, p.X, p.Y);
            Click(Qt::LeftButton, shift, p.X, p.Y);
        }
    }
    // The click position does not become a point of the figure, so the default only has to be some
    // place on the view.
    void RightClick(int shift = 0, double x = 50000, double y = 50000) {
        Click(Qt::RightButton, shift, x, y);
    }
    void ExpectCommitted(const TDVecObject* object) const {
        ASSERT_NE(object, nullptr);
        EXPECT_FALSE(object->IsSelected());
        EXPECT_EQ(object->GetColor(), kDrawColor);
    }
};

TEST_F(SequenceTools, PolygonOfThreeClicksOpenOrClosedWithShift) {
    UseTool(kToolPolygonSmartline);
    EXPECT_EQ(View.GetCursorSlot(), 14);
    Place({kThree[0]});
    EXPECT_EQ(View.GetCursorSlot(), 14);
    Place({kThree[1], kThree[2]});
    EXPECT_EQ(View.GetCursorSlot(), 15);
    RightClick();
    const auto* open = Added<TDVecPolygon>(0);
    ExpectCommitted(open);
    ExpectPoints(PointsOf(open->GetPoints()), kThree);
    EXPECT_EQ(ToolState(), kOperationFinished);
    EXPECT_EQ(View.GetCursorSlot(), 14);
    Place(kThree);
    // Shift on the closing click appends a copy of the first point, which is why three placed
    // points give four.
    RightClick(kStateShift);
    const auto* closed = Added<TDVecPolygon>(1);
    ASSERT_NE(closed, nullptr);
    ExpectPoints(PointsOf(closed->GetPoints()), {kThree[0], kThree[1], kThree[2], kThree[0]});
}

TEST_F(SequenceTools, PolygonShiftClickClosesAtThePressAndAgainAtTheRelease) {
    UseTool(kToolPolygonSmartline);
    Place(kThree);
    MouseMove(0, 45000, 45000);
    // Shift+left adds the first point instead of the clicked position, once at the press and once
    // at the release. The polygon below therefore ends with kThree[0] twice, and (45000, 45000)
    // appears nowhere.
    Click(Qt::LeftButton, kStateShift, 45000, 45000);
    // The rubber band starts again at the first point.
    MouseMove(0, 20000, 30000);
    // The second move makes the band show the first one, so its end is expected at (20000, 30000)
    // and not at (25000, 30000).
    MouseMove(0, 25000, 30000);
    const auto* band = Preview<TDVecLine>();
    ASSERT_NE(band, nullptr);
    ExpectPoint(band->GetLine().P1, kThree[0]);
    ExpectPoint(band->GetLine().P2, {20000, 30000});
    RightClick();
    const auto* polygon = Added<TDVecPolygon>();
    ASSERT_NE(polygon, nullptr);
    ExpectPoints(PointsOf(polygon->GetPoints()),
                 {kThree[0], kThree[1], kThree[2], kThree[0], kThree[0]});
}

TEST_F(SequenceTools, TheRubberLineEndsAtThePointersPreviousPosition) {
    UseTool(kToolPolygonSmartline);
    Place({kThree[0]});
    MouseMove(0, 30000, 20000);
    MouseMove(0, 35000, 25000);
    const auto* band = Preview<TDVecLine>();
    ASSERT_NE(band, nullptr);
    ExpectPoint(band->GetLine().P1, kThree[0]);
    ExpectPoint(band->GetLine().P2, {30000, 20000});
    // Only one point was placed, so this ends the figure and adds nothing.
    RightClick();
    EXPECT_EQ(Model.GetObjectCount(), 0);
}

TEST_F(SequenceTools, ARightClickWithTooFewPointsEndsTheFigureWithoutAnObject) {
    struct Case {
        uint16_t tool;
        size_t points;
    };
    for (const Case& c :
         {Case{kToolPolygonSmartline, 0}, Case{kToolPolygonSmartline, 1},
          Case{kToolBezierCurveControlPoint, 0}, Case{kToolBezierCurveControlPoint, 2},
          Case{kToolBSplineControlPoint, 0}, Case{kToolBSplineControlPoint, 2}}) {
        UseTool(c.tool);
        // Takes the first c.points entries of kThree. With 0 the list is empty and the right click
        // is the only input of the round.
        Place(std::vector<TDMatPoint>(kThree.begin(), kThree.begin() + long(c.points)));
        RightClick();
        EXPECT_EQ(ToolState(), kOperationFinished) << c.tool << " " << c.points;
        EXPECT_EQ(Model.GetObjectCount(), 0);
        EXPECT_EQ(Editor.GetPreview(), nullptr);
    }
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(SequenceTools, BezierCurveOfThreePointsShowsItsControls) {
    UseTool(kToolBezierCurveControlPoint);
    EXPECT_EQ(View.GetCursorSlot(), 22);
    Place({kThree[0], kThree[1]});
    // The second cursor appears once the figure has enough points to be finished, for a Bezier
    // curve with the third.
    EXPECT_EQ(View.GetCursorSlot(), 22);
    Place({kThree[2]});
    EXPECT_EQ(View.GetCursorSlot(), 23);
    RightClick();
    const auto* curve = Added<TDVecBezierCurve>();
    ExpectCommitted(curve);
    ExpectPoints(PointsOf(curve->GetControlPoints()), kThree);
    EXPECT_TRUE(curve->GetShowControls());
    EXPECT_TRUE(curve->GetShowPolygon());
    EXPECT_EQ(curve->GetResolution(), TDVecBezierCurve::kDefaultResolution);
    // The resolution counts the pieces of the curve, so there is one more curve point than pieces.
    EXPECT_EQ(curve->GetCurvePoints().GetCount(), TDVecBezierCurve::kDefaultResolution + 1);
    // A Shift+right release does not end a Bezier figure.
    Place(kThree);
    RightClick(kStateShift);
    EXPECT_EQ(Model.GetObjectCount(), 1);
    EXPECT_EQ(ToolState(), kOperationInProgress);
    // The three points survived the Shift+right click, so this plain one can still complete them
    // into the second curve.
    RightClick();
    EXPECT_EQ(Model.GetObjectCount(), 2);
}

class BSplineTool : public SequenceTools {
protected:
    TDVOCBSPLineControlPtExtVar* Spline() const {
        // The cast is unchecked and holds only while the B-spline tool is active.
        return static_cast<TDVOCBSPLineControlPtExtVar*>(Variables());
    }
};

TEST_F(BSplineTool, DefaultOrderTwoNeedsThreePoints) {
    UseTool(kToolBSplineControlPoint);
    // Activating the tool announces its companion to the host once.
    EXPECT_EQ(Host.VariableNotices, 1);
    Place({kThree[0], kThree[1]});
    EXPECT_EQ(View.GetCursorSlot(), 22);
    Place({kThree[2]});
    EXPECT_EQ(View.GetCursorSlot(), 23);
    RightClick();
    const auto* spline = Added<TDVecBSpline>();
    ExpectCommitted(spline);
    ExpectPoints(PointsOf(spline->GetControlPoints()), kThree);
    // The companion's order is passed on as the degree unchanged. A spline needs more points than
    // that number, so order 2 takes at least three.
    EXPECT_EQ(spline->GetDegree(), 2);
    EXPECT_EQ(spline->GetResolution(), 50);
    EXPECT_TRUE(spline->GetShowControls());
    EXPECT_TRUE(spline->GetShowPolygon());
    EXPECT_GT(spline->GetCurvePoints().GetCount(), 0);
}

TEST_F(BSplineTool, HostValuesReachTheToolOnlyThroughApply) {
    UseTool(kToolBSplineControlPoint);
    Spline()->SetOrder(4);
    // Zero stands for the default, so the getter returns 50 at once, before Apply.
    Spline()->SetResolution(0);
    EXPECT_EQ(Spline()->GetResolution(), 50);
    Spline()->SetShowControls(false);
    // Not applied yet: four points are more than the order 2 in force.
    Place({kThree[0], kThree[1], kThree[2], {60000, 20000}});
    RightClick();
    ASSERT_EQ(Model.GetObjectCount(), 1);
    EXPECT_EQ(Added<TDVecBSpline>(0)->GetDegree(), 2);
    // From here on order 4 is in force. The same four points that made a spline above now end
    // without an object, because 4 is not greater than 4; the fifth point makes the difference.
    Spline()->Apply();
    Place({kThree[0], kThree[1], kThree[2], {60000, 20000}});
    RightClick();
    EXPECT_EQ(Model.GetObjectCount(), 1) << "four points are not more than the order 4";
    Place({kThree[0], kThree[1], kThree[2], {60000, 20000}});
    EXPECT_EQ(View.GetCursorSlot(), 22);
    Place({{70000, 50000}});
    EXPECT_EQ(View.GetCursorSlot(), 23);
    // With more points than the order a Shift+right release does nothing.
    RightClick(kStateShift);
    EXPECT_EQ(Model.GetObjectCount(), 1);
    RightClick();
    const auto* spline = Added<TDVecBSpline>(1);
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(spline->GetDegree(), 4);
    EXPECT_FALSE(spline->GetShowControls());
    EXPECT_TRUE(spline->GetShowPolygon());
}

TEST_F(BSplineTool, ThePreviewAppendsThePointersPreviousPosition) {
    UseTool(kToolBSplineControlPoint);
    Place({kThree[0], kThree[1]});
    MouseMove(0, 30000, 40000);
    // The preview uses the placed points plus the pointer position of the move before this one,
    // (30000, 40000).
    MouseMove(0, 35000, 45000);
    const auto* band = Preview<TDVecBSpline>();
    ASSERT_NE(band, nullptr);
    ExpectPoints(PointsOf(band->GetControlPoints()), {kThree[0], kThree[1], {30000, 40000}});
    RightClick();
}

TEST(BSplineCompanion, MapsZeroToTheDefaultsAndClones) {
    // The companion is built without a tool, so the defaults and the mapping of zero come from the
    // class itself.
    TDVOCBSPLineControlPtExtVar v(nullptr);
    EXPECT_EQ(v.GetOrder(), 2);
    EXPECT_EQ(v.GetResolution(), 50);
    EXPECT_TRUE(v.GetShowControls());
    EXPECT_TRUE(v.GetShowPolygon());
    v.SetOrder(5);
    v.SetResolution(7);
    v.SetShowPolygon(false);
    std::unique_ptr<TDVOPExternalVariables> copy(v.Clone());
    const auto* c = static_cast<const TDVOCBSPLineControlPtExtVar*>(copy.get());
    EXPECT_EQ(c->GetOrder(), 5);
    EXPECT_EQ(c->GetResolution(), 7);
    EXPECT_FALSE(c->GetShowPolygon());
    // Zero brings back the default even though 5 was set before.
    v.SetOrder(0);
    EXPECT_EQ(v.GetOrder(), 2);
}

class PolyCurveTool : public SequenceTools {
protected:
    void SetUp() override {
        SequenceTools::SetUp();
        UseTool(kToolPolyCurve);
    }
    TDVOCPolyCurveExtVar* Curve() const { return static_cast<TDVOCPolyCurveExtVar*>(Variables()); }
    // Compares position and type point by point and also expects each point to be a joint. The
    // count is asserted first because the loop indexes the expected list by it.
    void ExpectContour(const TDVecPolyCurve* curve,
                       const std::vector<std::pair<TDMatPoint, uint8_t>>& expected) {
        ASSERT_NE(curve, nullptr);
        ASSERT_EQ(curve->GetPointCount(), int(expected.size()));
        for (int i = 0; i < curve->GetPointCount(); ++i) {
            SCOPED_TRACE(i);
            const TDMatConturPoint* p = curve->GetPoint(i);
            ExpectPoint(TDMatPoint(p->X, p->Y), expected[i].first);
            EXPECT_EQ(p->Type, expected[i].second);
            EXPECT_TRUE(p->Joint);
        }
    }
    static constexpr uint8_t L = kConturPointLine, Q = kConturPointQSpline;
};

TEST_F(PolyCurveTool, LineSplineLineEndsWithTheRightClick) {
    EXPECT_EQ(Host.VariableNotices, 1);
    EXPECT_EQ(View.GetCursorSlot(), 16);
    Place({kThree[0]});
    // Ctrl+left places a spline control point instead of a line point. The cursor stays at 16
    // after it, since a figure cannot end there; the line point that follows changes it to 17.
    Place({kThree[1]}, kStateCtrl);
    EXPECT_EQ(View.GetCursorSlot(), 16);
    Place({kThree[2]});
    EXPECT_EQ(View.GetCursorSlot(), 17);
    RightClick();
    const auto* curve = Added<TDVecPolyCurve>();
    ExpectCommitted(curve);
    ExpectContour(curve, {{kThree[0], L}, {kThree[1], Q}, {kThree[2], L}});
    EXPECT_EQ(curve->GetResolution(), 5u);
    EXPECT_TRUE(curve->GetShowControls());
    EXPECT_TRUE(curve->GetShowPolygon());
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(PolyCurveTool, AFigureCannotEndOnAControlPointButShiftClosesIt) {
    Place({kThree[0]});
    Place({kThree[1]}, kStateCtrl);
    // The last point is a control point, so the right click beeps and the figure stays in progress
    // with both points.
    RightClick();
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(Model.GetObjectCount(), 0);
    EXPECT_EQ(ToolState(), kOperationInProgress);
    // The values change in the middle of the figure and without Apply, and the finished curve
    // below still has them.
    Curve()->SetResolution(0);
    Curve()->SetShowControls(false);
    // Shift appends the first point as a line point. The control point then lies between two line
    // points, and the figure may end.
    RightClick(kStateShift);
    const auto* curve = Added<TDVecPolyCurve>();
    ExpectContour(curve, {{kThree[0], L}, {kThree[1], Q}, {kThree[0], L}});
    // The companion is read at the end of the figure; a resolution 0 is the object's default.
    EXPECT_EQ(curve->GetResolution(), 5u);
    EXPECT_FALSE(curve->GetShowControls());
}

TEST_F(PolyCurveTool, RefusedControlPointsPlaceNothing) {
    // Ctrl+left as the first press, and two control points in a row.
    Place({kThree[0]}, kStateCtrl);
    EXPECT_EQ(Beeps(), 1);
    // The refused press placed nothing, so this behaves like a right click on an empty figure and
    // leaves the tool in progress.
    RightClick();
    EXPECT_EQ(ToolState(), kOperationInProgress) << "a right click after a refused press";
    Place({kThree[0]});
    Place({kThree[1]}, kStateCtrl);
    Place({kThree[2]}, kStateCtrl);
    EXPECT_EQ(Beeps(), 2);
    // The figure still ends on the control point kThree[1], so nothing is added. The points are
    // kept, and the line point placed next completes the curve; the refused kThree[2] is not in
    // it.
    RightClick();
    EXPECT_EQ(Model.GetObjectCount(), 0);
    Place({{60000, 20000}});
    RightClick();
    ExpectContour(Added<TDVecPolyCurve>(), {{kThree[0], L}, {kThree[1], Q}, {{60000, 20000}, L}});
}

TEST_F(PolyCurveTool, ARightClickWithNothingPlacedDoesNothing) {
    // The polygon tool finishes on a right click without points, whereas this tool stays in
    // progress and silent.
    RightClick();
    EXPECT_EQ(ToolState(), kOperationInProgress);
    EXPECT_EQ(Model.GetObjectCount(), 0);
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(PolyCurveTool, ThePreviewUsesTheCompanionsCurrentValues) {
    Place({kThree[0]});
    Curve()->SetShowPolygon(false);
    Curve()->SetResolution(9);
    MouseMove(0, 30000, 20000);
    // The band's last point is the position of the previous move, shown as a line point because
    // Ctrl is not held.
    MouseMove(0, 35000, 25000);
    const auto* band = Preview<TDVecPolyCurve>();
    ExpectContour(band, {{kThree[0], L}, {{30000, 20000}, L}});
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->GetResolution(), 9u);
    EXPECT_FALSE(band->GetShowPolygon());
    Place({{40000, 30000}});
    RightClick();
    // The resolution set while drawing holds for the finished curve as well as for the preview.
    EXPECT_EQ(Added<TDVecPolyCurve>()->GetResolution(), 9u);
}

} // namespace
