/*
 * Exercises open curves and closed areas whose contours mix straight points with spline control
 * points. Small builders feed points in through AddPoint; the tests then draw into a recording
 * engine and compare its call texts, or probe, edit, transform and save the shape. A spline point
 * is the control point of a quadratic curve between its two neighbours, and this explains most of
 * the editing rules: it needs a Line point on either side. An area also repeats its first point at
 * the end, and with the rectangular lock it is handled through its frame instead of its points.
 */
#include "recording_engine.h"
#include "vector_test_support.h"

#include "vector/shapes/vec_polycurve.h"
#include "vector/shapes/vec_polycurve_area.h"

#include <gtest/gtest.h>
#include <initializer_list>

using test_support::BeepCounter;
using test_support::CountingEngine;
using test_support::RecordingEngine;

namespace {

// Joint is set on each point so that the record test can tell a flag that was read back from one
// that was left out.
TDMatConturPoint Point(double x, double y, uint8_t type = kConturPointLine) {
    TDMatConturPoint p;
    p.X = x;
    p.Y = y;
    p.Type = type;
    p.Joint = true;
    return p;
}
constexpr uint8_t L = kConturPointLine;
constexpr uint8_t Q = kConturPointQSpline;

template <typename Shape> Shape Make(std::initializer_list<TDMatConturPoint> points) {
    Shape shape;
    for (const TDMatConturPoint& p : points)
        shape.AddPoint(p);
    return shape;
}

// The rounded rectangle of the tool spanning (0, 0)-(100, 50) with corner radius 10.
TDVecPolyCurveArea RoundedRectangle() {
    // Thirteen points: the spline points at indexes 2, 5, 8 and 11 sit on the sharp corners, each
    // between the two ends of its arc, 10 units away. The last point repeats the first to close
    // the contour.
    TDVecPolyCurveArea area = Make<TDVecPolyCurveArea>({
        Point(10, 0),
        Point(90, 0),
        Point(100, 0, Q),
        Point(100, 10),
        Point(100, 40),
        Point(100, 50, Q),
        Point(90, 50),
        Point(10, 50),
        Point(0, 50, Q),
        Point(0, 40),
        Point(0, 10),
        Point(0, 0, Q),
        Point(10, 0),
    });
    // AddPoint is not relied on to set the lock, so it is set by hand. The scaling test then calls
    // Update and expects this shape to keep it.
    area.SetRectangularLock(true);
    return area;
}

TEST(VecPolyCurve, DrawsLinesAndSplineSteps) {
    RecordingEngine engine;
    TDVecPolyCurve curve =
        Make<TDVecPolyCurve>({Point(0, 0), Point(10, 0), Point(20, 10, Q), Point(30, 0)});
    // Two steps give one point between the ends. At t = 0.5 it is 0.25 * (10, 0) + 0.5 * (20, 10)
    // + 0.25 * (30, 0) = (20, 5), as in the polyline below. The xor polyline with (20, 10) itself
    // is the control polygon.
    curve.SetResolution(2);
    curve.SetShowPolygon(true);
    curve.Draw(&engine, false);
    const std::vector<std::string> expected = {
        "SetColor 0x000000",
        "DrawLine 0 0 10 0 xor=0 glyph=0 width=0",
        "DrawPolyline (10,0)(20,5)(30,0) xor=0",
        "DrawXorPolyline (10,0)(20,10)(30,0)",
    };
    EXPECT_EQ(engine.calls, expected);

    // A stored resolution of 0 draws the segment straight.
    std::vector<uint8_t> bytes = test_support::BinaryOf(curve, true);
    // The resolution is the first value after the 4-byte tag and the 16 shared bytes. Patching the
    // bytes is needed because SetResolution does not let a 0 through.
    std::memset(&bytes[4 + 16], 0, 4);
    auto zero = test_support::ReadTagged<TDVecPolyCurve>(bytes);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->GetResolution(), 0u);
    RecordingEngine straight;
    zero->Draw(&straight, false);
    EXPECT_EQ(straight.calls[2], "DrawPolyline (10,0)(30,0) xor=0");
    // One of 0xFFFFFFFF is kept but drawn in bounded steps.
    std::memset(&bytes[4 + 16], 0xFF, 4);
    auto huge = test_support::ReadTagged<TDVecPolyCurve>(bytes);
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(huge->GetResolution(), 0xFFFFFFFFu);
    RecordingEngine bounded;
    huge->Draw(&bounded, false);
    // Hit testing steps along the spline as well, so it too must come back in reasonable time with
    // this resolution.
    huge->HitTest(&bounded, 20, 6, 2);
    // Saving gives the same bytes again: the bound applies while drawing and must not be written
    // into the object.
    EXPECT_EQ(test_support::BinaryOf(*huge, true), bytes);

    // The value was 2 before, so 5 shows that a 0 selects the default and does not simply leave
    // the old value.
    curve.SetResolution(0);
    EXPECT_EQ(curve.GetResolution(), 5u);
}

TEST(VecPolyCurve, GlyphDrawing) {
    RecordingEngine engine;
    TDVecPolyCurve curve = Make<TDVecPolyCurve>({Point(0, 0), Point(10, 10, Q), Point(20, 0)});
    curve.SetShowControls(true);
    // With glyph drawing each spline step is a DrawLine of its own, because the width of 0.5 has
    // to be passed along. The control point gets its mark since the controls are shown.
    curve.DrawWithResolution(&engine, false, 2, true, 0.5);
    const std::vector<std::string> expected = {
        "SetColor 0x000000",
        "DrawLine 0 0 10 5 xor=0 glyph=1 width=0.5",
        "DrawLine 10 5 20 0 xor=0 glyph=1 width=0.5",
        "Node 10 10 kind=5 locked=0",
    };
    EXPECT_EQ(engine.calls, expected);
    RecordingEngine rubber;
    curve.SetSelected(true);
    // In xor mode the selected curve is not stepped: the line runs straight to the control point
    // (10, 10), and marks are set at all three points. The first and last points carry other kinds
    // than the one between.
    curve.DrawWithResolution(&rubber, true, 2, true, 0);
    const std::vector<std::string> band = {
        "SetColor 0x000000",
        "Node 0 0 kind=7 locked=0",
        "DrawLine 0 0 10 10 xor=1 glyph=1 width=0",
        "Node 10 10 kind=1 locked=0",
        "Node 20 0 kind=9 locked=0",
    };
    EXPECT_EQ(rubber.calls, band);
}

TEST(VecPolyCurve, PointEditingRules) {
    TDVecPolyCurve two = Make<TDVecPolyCurve>({Point(0, 0), Point(10, 0)});
    EXPECT_FALSE(two.DeletePoint(0));
    // A spline point cannot become the first or last point, which is why indexes 0 and 2 are
    // refused while 1 works. A second one at index 1 would push the first to index 2 and leave two
    // control points side by side.
    EXPECT_EQ(two.InsertPoint(0, Point(5, 5, Q)), 0);
    EXPECT_EQ(two.InsertPoint(2, Point(5, 5, Q)), 0);
    EXPECT_EQ(two.InsertPoint(-1, Point(5, 5)), 0);
    EXPECT_EQ(two.InsertPoint(1, Point(5, 5, Q)), 1);
    EXPECT_EQ(two.InsertPoint(1, Point(2, 2, Q)), 0); // beside another spline point
    EXPECT_EQ(two.InsertPoint(3, Point(12, 0)), 1);   // a Line point anywhere

    BeepCounter beeps;
    TDVecPolyCurve curve =
        Make<TDVecPolyCurve>({Point(0, 0), Point(5, 5, Q), Point(10, 0), Point(20, 0)});
    // End points must stay Line points, so toggling them returns false. The result true means that
    // the index was handled, not that the type changed: point 2 is refused with a beep and still
    // gives true.
    EXPECT_FALSE(curve.ToggleRoundNode(0));
    EXPECT_FALSE(curve.ToggleRoundNode(3));
    EXPECT_TRUE(curve.ToggleRoundNode(2)); // beside a spline point: beeps, no change
    EXPECT_EQ(beeps.Count(), 1);
    EXPECT_EQ(curve.GetPoint(2)->Type, L);
    // Turning point 1 back into a Line point has to come first; it removes the spline neighbour
    // that blocked point 2.
    EXPECT_TRUE(curve.ToggleRoundNode(1));
    EXPECT_EQ(curve.GetPoint(1)->Type, L);
    EXPECT_TRUE(curve.ToggleRoundNode(2));
    EXPECT_EQ(curve.GetPoint(2)->Type, Q);
    EXPECT_EQ(curve.GetPoint(4), nullptr);

    TDVecPolyCurve del = Make<TDVecPolyCurve>(
        {Point(0, 0), Point(5, 5, Q), Point(10, 0), Point(15, 5, Q), Point(20, 0)});
    EXPECT_FALSE(del.DeletePoint(2)); // both neighbours are spline points
    EXPECT_FALSE(del.DeletePoint(0)); // would leave a spline point first
    EXPECT_FALSE(del.DeletePoint(4));
    // This leaves the types Line, spline, Line, Line. Index 4 is now past the end, and index 3 can
    // go because the point before it may serve as the last one.
    EXPECT_TRUE(del.DeletePoint(3)); // a spline point: its segment becomes straight
    EXPECT_FALSE(del.DeletePoint(4));
    EXPECT_TRUE(del.DeletePoint(3)); // the last point after a Line point
    EXPECT_EQ(del.GetPointCount(), 3);
}

TEST(VecPolyCurve, HitsNodesAndFrame) {
    RecordingEngine engine;
    const TDVecPolyCurve curve =
        Make<TDVecPolyCurve>({Point(0, 0), Point(50, 100, Q), Point(100, 0)});
    // At x = 25 the spline is at y = 37.5, well beyond the tolerance of 3, so this hit can come
    // from the control leg alone. The apex is at y = 50, half the height of the control point.
    EXPECT_TRUE(curve.HitTest(&engine, 25, 50, 3));  // on a control leg, far from the spline
    EXPECT_TRUE(curve.HitTest(&engine, 50, 50, 3));  // the spline's apex
    EXPECT_FALSE(curve.HitTest(&engine, 50, 20, 3)); // inside, near neither
    EXPECT_FALSE(curve.HitTest(&engine, 500, 500, 3));
    EXPECT_EQ(curve.HitSegment(&engine, 75, 50, 3), 1);
    EXPECT_EQ(curve.HitNode(&engine, 99, 1, 3), 2); // unselected curves too
    const TDMatQuad box = curve.GetBoundingCorners();
    EXPECT_EQ(box.P3.Y, 100.0); // control points included
    EXPECT_EQ(curve.GetCenter().Y, 50.0);

    RecordingEngine nodes;
    TDVecPolyCurve marked = curve;
    marked.SetLockResize(true);
    // The control point at (50, 100) gets no mark because the controls are not shown.
    marked.DrawNodes(&nodes);
    EXPECT_EQ(nodes.calls,
              (std::vector<std::string>{"Node 0 0 kind=7 locked=1", "Node 100 0 kind=9 locked=1"}));

    // GetOutline creates the list and leaves it to the caller to delete. The flag of each item
    // carries the point type, so the spline survives the conversion.
    TDMatVarPointArrayList* outline = nullptr;
    ASSERT_TRUE(curve.GetOutline(outline));
    EXPECT_EQ(outline->GetItem(0)->GetItem(1)->Flag, Q);
    delete outline;
}

TEST(VecPolyCurve, LocksAndRecords) {
    TDVecPolyCurve curve = Make<TDVecPolyCurve>({Point(0, 0), Point(5, 5, Q), Point(10, 0)});
    // The size lock stops Move and Rotate but not TranslateFromOrigin, and Scale further down
    // works while it is still set. MoveNode and Scale answer to the resize lock.
    curve.SetLockSize(true);
    curve.Move(1, 1);
    curve.Rotate(0, 0, 90);
    EXPECT_EQ(curve.GetPoint(2)->X, 10.0);
    curve.TranslateFromOrigin(1, 1);
    EXPECT_EQ(curve.GetPoint(2)->X, 11.0);
    curve.SetLockResize(true);
    curve.MoveNode(0, 5, 5, TDMatPoint());
    curve.Scale(0, 0, 2, 2);
    EXPECT_EQ(curve.GetPoint(0)->X, 1.0);
    curve.SetLockResize(false);
    // Scaling keeps (1, 1) in place: 1 + (11 - 1) * 2 = 21.
    curve.Scale(1, 1, 2, 2);
    EXPECT_EQ(curve.GetPoint(2)->X, 21.0);

    curve.SetShowControls(true);
    // That is 16 shared bytes, 4 for the resolution, 2 single bytes, 4 for the point count and 21
    // per point, 89 in total. X and Y take 16 of the 21.
    EXPECT_EQ(test_support::BinaryOf(curve).size(), 16u + 4 + 2 + 4 + 3 * 21);
    std::unique_ptr<TDVecPolyCurve> copies[] = {test_support::BinaryRoundTrip(curve),
                                                test_support::XmlRoundTrip(curve)};
    for (const auto& back : copies) {
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->GetShowControls());
        EXPECT_EQ(back->GetResolution(), 5u);
        ASSERT_EQ(back->GetPointCount(), 3);
        EXPECT_EQ(back->GetPoint(1)->Type, Q);
        EXPECT_TRUE(back->GetPoint(1)->Joint);
        EXPECT_EQ(back->GetPoint(2)->X, 21.0);
    }
}

TEST(VecPolyCurveArea, RoundedRectangleScalesAsAWhole) {
    TDVecPolyCurveArea area = RoundedRectangle();
    area.Update();
    EXPECT_TRUE(area.GetRectangularLock());
    // Under the lock, 4 is the frame handle at (100, 50), not contour point 4 at (100, 40). The
    // frame doubles from 100 by 50 to 200 by 100 with (0, 0) fixed, so the first point goes from X
    // = 10 to 20.
    area.MoveNode(4, 100, 50, TDMatPoint());
    EXPECT_EQ(area.GetPoint(2)->X, 200.0); // the corner arcs too
    EXPECT_EQ(area.GetPoint(5)->Y, 100.0);
    EXPECT_EQ(area.GetPoint(0)->X, 20.0);
    EXPECT_EQ(area.GetPoint(11)->Y, 0.0);

    TDVecPolyCurveArea inserted = RoundedRectangle();
    // The new point lies on a straight edge and leaves the outline as it was, yet Update must drop
    // the lock because the point pattern no longer fits.
    inserted.InsertPoint(1, Point(50, 0));
    inserted.Update();
    EXPECT_FALSE(inserted.GetRectangularLock());

    RecordingEngine engine;
    TDVecPolyCurveArea rect = RoundedRectangle();
    rect.DrawNodes(&engine);
    ASSERT_EQ(engine.calls.size(), 8u); // the frame nodes, no centre
    EXPECT_EQ(engine.calls[7], "Node 0 25 kind=1 locked=0");
    // Frame handles need a selected object, so the same probe misses here and finds handle 4 after
    // SetSelected.
    EXPECT_EQ(rect.HitNode(&engine, 100, 50, 2), -1);
    rect.SetSelected(true);
    EXPECT_EQ(rect.HitNode(&engine, 100, 50, 2), 4);
}

TEST(VecPolyCurveArea, DrawsCornersAsPolylines) {
    RecordingEngine engine;
    TDVecPolyCurveArea area = RoundedRectangle();
    area.Draw(&engine, false);
    // One colour call, four straight edges and four corners. In the first corner, t = 0.2 gives X
    // = 0.64 * 90 + 0.32 * 100 + 0.04 * 100 = 93.6 and Y = 0.04 * 10 = 0.4.
    ASSERT_EQ(engine.calls.size(), 1u + 4 + 4);
    EXPECT_EQ(engine.calls[1], "DrawLine 10 0 90 0 xor=0 glyph=0 width=0");
    // A corner with resolution 5: P0 twice, four inner points and P2.
    EXPECT_EQ(engine.calls[2],
              "DrawPolyline (90,0)(90,0)(93.6,0.4)(96.4,1.6)(98.4,3.6)(99.6,6.4)(100,10) xor=0");
}

TEST(VecPolyCurveArea, PointRulesAndMoves) {
    TDVecPolyCurveArea area = Make<TDVecPolyCurveArea>(
        {Point(0, 0), Point(10, 0, Q), Point(10, 10), Point(0, 10, Q), Point(0, 0)});
    // Points 0 and 4 are the same corner stored twice to close the contour, so neither may be
    // deleted alone. Once point 3 is gone four entries remain, three corners and the closing
    // point, and this is the minimum.
    EXPECT_FALSE(area.DeletePoint(0));
    EXPECT_FALSE(area.DeletePoint(4));
    EXPECT_FALSE(area.DeletePoint(2)); // between two spline points
    EXPECT_FALSE(area.InsertPoint(0, Point(1, 1, Q)));
    EXPECT_TRUE(area.DeletePoint(3));
    EXPECT_FALSE(area.DeletePoint(1)); // four points left

    BeepCounter beeps;
    EXPECT_FALSE(area.ToggleRoundNode(0));
    EXPECT_TRUE(area.ToggleRoundNode(2));
    EXPECT_EQ(beeps.Count(), 1);
    EXPECT_EQ(area.GetPoint(2)->Type, L);

    // The closing point has moved to index 3 after the deletion. Were it left behind, the contour
    // would open.
    area.MoveNode(0, 3, 4, TDMatPoint()); // the closing point follows
    EXPECT_EQ(area.GetPoint(3)->X, 3.0);
    EXPECT_EQ(area.GetPoint(3)->Y, 4.0);

    RecordingEngine engine;
    EXPECT_EQ(area.HitSegment(&engine, 500, 500, 3), -1);
    EXPECT_EQ(area.HitSegment(&engine, 10, 5, 2), 1);
    EXPECT_TRUE(area.HitTest(&engine, 10, 5, 2));

    TDMatVarPointArrayList* outline = nullptr;
    ASSERT_TRUE(area.GetOutline(outline));
    EXPECT_EQ(outline->GetItem(0)->GetCount(), 5);
    delete outline;
}

TEST(VecPolyCurveArea, Records) {
    TDVecPolyCurveArea area = RoundedRectangle();
    area.SetShowPolygon(true);
    area.SetResolution(8);
    std::unique_ptr<TDVecPolyCurveArea> copies[] = {test_support::BinaryRoundTrip(area),
                                                    test_support::XmlRoundTrip(area)};
    for (const auto& back : copies) {
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->GetRectangularLock());
        EXPECT_TRUE(back->GetShowPolygon());
        EXPECT_EQ(back->GetResolution(), 8);
        EXPECT_EQ(back->GetPointCount(), 13);
        EXPECT_EQ(back->GetType(), kVecPolycurveArea);
    }
    // An element without children still loads. Its resolution is 0 and not the default of 5, and
    // it has no points, so drawing and hit testing must cope with both.
    auto sparse = test_support::ReadXml<TDVecPolyCurveArea>("<VectorPolycurveArea/>");
    ASSERT_NE(sparse, nullptr);
    EXPECT_EQ(sparse->GetResolution(), 0);
    RecordingEngine engine;
    sparse->Draw(&engine, false);
    EXPECT_FALSE(sparse->HitTest(&engine, 0, 0, 3));
}

} // namespace

namespace {

// Far from its box, a contour of many rounded corners answers without computing any corner.
TEST(VecPolyCurve, FarProbeStopsAtTheBoxTest) {
    TDVecPolyCurve curve;
    TDVecPolyCurveArea area;
    for (int i = 0; i < 1000; ++i) {
        // Even points are Line points on y = 0; odd ones are spline points, at y = 10 for i = 1,
        // 5, 9 and on the axis for i = 3, 7. The box is thus 0 to 9990 by 0 to 10.
        const TDMatConturPoint p = Point(10.0 * i, i % 4 == 1 ? 10.0 : 0.0, i % 2 == 1 ? Q : L);
        curve.AddPoint(p);
        area.AddPoint(p);
    }
    area.AddPoint(Point(0, 0));
    for (const TDVecObject* shape :
         {static_cast<const TDVecObject*>(&curve), static_cast<const TDVecObject*>(&area)}) {
        CountingEngine engine;
        // X = 5000 lies within the box, so Y has to rule the probe out. The limit of 8 conversions
        // leaves room for the box but not for a walk over a thousand points.
        EXPECT_FALSE(shape->HitTest(&engine, 5000, 5000, 5));
        EXPECT_LE(engine.conversions, 8);
        // Near the first rounded corner it is still hit.
        EXPECT_TRUE(shape->HitTest(&engine, 10, 5, 5));
    }
}

} // namespace
