/*
 * Checks the B-spline and Bezier curve shapes: sampling, editing, hit tests, resizing, and storage
 * in binary and XML. Most tests build a curve from a short list of control points, compute it, and
 * compare sampled points with values worked out by hand. Storage tests write a record, in some
 * cases overwrite numbers at fixed byte offsets, read it back and check that stored values survive
 * while the computation stays within limits. Drawing is checked through the text log of the
 * recording engine, whose default scale makes drawing units equal to pixels.
 */
#include "recording_engine.h"
#include "vector_test_support.h"

#include "foundation/persistence/not_implemented.h"
#include "vector/shapes/vec_bezier_curve.h"
#include "vector/shapes/vec_bspline.h"

#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>
#include <type_traits>

using test_support::BeepCounter;
using test_support::Put;
using test_support::RecordingEngine;

namespace {

// Only adds the points; knots and curve samples are left to the caller, so a test can check each
// step by itself.
template <typename Curve> Curve MakeCurve(std::initializer_list<TDMatPoint> points) {
    Curve curve;
    for (const TDMatPoint& p : points)
        curve.AddControlPoint(p);
    return curve;
}

// The order matters: sampling evaluates the spline over its knots, so they are built first, and
// Update comes last, when the points and the curve are in place.
TDVecBSpline MakeSpline(std::initializer_list<TDMatPoint> points) {
    TDVecBSpline spline = MakeCurve<TDVecBSpline>(points);
    spline.BuildKnotVector();
    spline.CalculateCurve();
    spline.Update();
    return spline;
}

TEST(VecBSpline, KnotsAndCurveOfTheDefaults) {
    TDVecBSpline spline = MakeSpline({{0, 0}, {100, 200}, {200, 200}, {300, 0}});
    // Four points of degree 2 take 4 + 2 + 1 = 7 knots. The end knots occur three times, which
    // makes the curve start and end at the end control points.
    EXPECT_EQ(spline.GetKnots(), (std::vector<double>{0, 0, 0, 1, 2, 2, 2}));
    EXPECT_EQ(spline.GetLastKnot(), 2.0);
    const TDMatPointArray& curve = spline.GetCurvePoints();
    // The two ends are stored beside 50 samples, so sample s is item s + 1. With a step of 2 / 50
    // = 0.04, t = 1 is sample 25 and thus item 26.
    ASSERT_EQ(curve.GetCount(), 52);
    EXPECT_EQ(curve.GetItem(0)->X, 0.0);
    EXPECT_EQ(curve.GetItem(1)->X, 0.0); // the first end twice
    EXPECT_EQ(curve.GetItem(51)->X, 300.0);
    // At t = 1 (sample 25) the curve passes the middle of the inner control points.
    EXPECT_NEAR(curve.GetItem(26)->X, 150.0, 1e-9);
    EXPECT_NEAR(curve.GetItem(26)->Y, 200.0, 1e-9);
}

TEST(VecBSpline, DegreePlusOnePointsGiveTheBezierCurve) {
    TDVecBSpline spline = MakeCurve<TDVecBSpline>({{0, 0}, {10, 20}, {20, 0}});
    spline.BuildKnotVector();
    EXPECT_EQ(spline.GetKnots(), (std::vector<double>{0, 0, 0, 1, 1, 1}));
    // The weights at 0.5 are 1/4, 1/2 and 1/4: X is 5 + 5 = 10 and Y is 20 / 2 = 10. Evaluate
    // needs the knots but no sampled curve.
    const TDMatPoint mid = spline.Evaluate(0.5);
    EXPECT_NEAR(mid.X, 10.0, 1e-12);
    EXPECT_NEAR(mid.Y, 10.0, 1e-12);
    EXPECT_EQ(spline.Evaluate(1.5).X, 20.0); // beyond the last knot: the last point
}

TEST(VecBSpline, TooFewPointsDrawOnlyControls) {
    RecordingEngine engine;
    // Degree 2 needs three points, so two give no curve. The polyline is still drawn, with an
    // empty array, hence the two spaces in the expected line.
    TDVecBSpline spline = MakeSpline({{0, 0}, {10, 0}});
    spline.SetShowPolygon(true);
    spline.SetShowControls(true);
    spline.Draw(&engine, false);
    const std::vector<std::string> expected = {
        "SetColor 0x000000",        "DrawXorPolyline (0,0)(10,0)", "DrawPolyline  xor=0",
        "Node 0 0 kind=5 locked=0", "Node 10 0 kind=5 locked=0",
    };
    EXPECT_EQ(engine.calls, expected);
    // The list starts as null to show that a refused outline allocates nothing the caller would
    // have to delete.
    TDMatVarPointArrayList* list = nullptr;
    EXPECT_FALSE(spline.GetOutline(list));
    EXPECT_EQ(list, nullptr);
}

TEST(VecBSpline, SettersAndPointEditing) {
    TDVecBSpline spline;
    // Zero is not taken as a degree or a resolution: the defaults 2 and 50 still stand afterwards.
    spline.SetDegree(0);
    spline.SetResolution(0);
    EXPECT_EQ(spline.GetDegree(), 2);
    EXPECT_EQ(spline.GetResolution(), 50);
    spline.SetDegree(3);
    EXPECT_EQ(spline.GetDegree(), 3);
    for (TDMatPoint p : {TDMatPoint(0, 0), TDMatPoint(1, 1), TDMatPoint(2, 0)})
        spline.AddControlPoint(p);
    // Deletion is refused with three points. After the insertion there are four, so the same call
    // on index 1 succeeds and leaves three.
    EXPECT_FALSE(spline.DeleteControlPoint(0));
    EXPECT_FALSE(spline.InsertControlPoint(-1, TDMatPoint()));
    EXPECT_TRUE(spline.InsertControlPoint(1, TDMatPoint(5, 5)));
    EXPECT_TRUE(spline.DeleteControlPoint(1));
    spline.MoveControlPoint(2, 1, 1);
    // Index 3 is one past the end and -1 lies before the start; both moves are ignored. Only the
    // move of point 2 counts, from X = 2 to 3.
    spline.MoveControlPoint(3, 1, 1);
    spline.MoveControlPoint(-1, 1, 1);
    EXPECT_EQ(spline.GetControlPoints().GetItem(2)->X, 3.0);
    EXPECT_EQ(spline.GetControlPointCount(), 3);
}

TEST(VecBSpline, StoredDegreeAndResolutionAreKeptButBounded) {
    // A stored degree and resolution of 0xFFFFFFFF, and of 0: drawn within bounds, written back
    // as stored.
    for (int32_t stored : {int32_t(-1), int32_t(0), int32_t(0x7FFFFFFF)}) {
        TDVecBSpline spline = MakeSpline({{0, 0}, {10, 10}, {20, 0}, {30, 10}});
        std::vector<uint8_t> bytes = test_support::BinaryOf(spline, true);
        // Resolution and Degree follow the tag, the shared part and the two flags.
        std::memcpy(&bytes[4 + 16 + 2], &stored, 4);
        // The tag takes 4 bytes, the shared part 16 and the flags 2, so Resolution starts at byte
        // 22 and Degree at byte 26. A field added before them in the record shifts both offsets.
        std::memcpy(&bytes[4 + 16 + 6], &stored, 4);
        auto back = test_support::ReadTagged<TDVecBSpline>(bytes);
        ASSERT_NE(back, nullptr) << stored;
        EXPECT_EQ(back->GetResolution(), stored);
        EXPECT_EQ(back->GetDegree(), stored);
        // A resolution of n gives at most n + 1 samples, and the two stored ends make n + 3.
        EXPECT_LE(back->GetCurvePoints().GetCount(), TDVecBSpline::kMaxResolution + 3) << stored;
        // Byte equality shows that the limits apply only to the computation and never leak into
        // what is saved.
        EXPECT_EQ(test_support::BinaryOf(*back, true), bytes);
        // No result is compared here: drawing and hit testing only have to finish with these
        // extreme values.
        RecordingEngine engine;
        back->Draw(&engine, false);
        back->HitTest(&engine, 5, 5, 5);
    }
}

// A record of count control points along a zigzag with the degree and resolution given.
template <typename Curve>
std::vector<uint8_t> CurveRecord(int count, int32_t resolution, int32_t degree = 0) {
    Curve curve;
    for (int i = 0; i < count; ++i)
        curve.AddControlPoint(TDMatPoint(10.0 * i, i % 2 == 0 ? 0.0 : 10.0));
    curve.SetResolution(resolution);
    // The branch is dropped at compile time for other curve types, so they need no SetDegree; for
    // them the degree argument has no effect.
    if constexpr (std::is_same_v<Curve, TDVecBSpline>)
        curve.SetDegree(degree);
    return test_support::BinaryOf(curve, true);
}

TEST(VecBSpline, HighDegreesFromAFileAreSampledWithinTheWorkBound) {
    struct Case {
        int points;
        int32_t degree;
        int32_t used; // the degree the computation takes
    };
    // Degree 39 is the highest that 40 points allow and is used as it is. Degree 299 also fits its
    // 300 points, but the computation takes kMaxCurveDegree instead.
    for (const Case c : {Case{40, 39, 39}, Case{300, 299, TDVecBSpline::kMaxCurveDegree}}) {
        auto back = test_support::ReadTagged<TDVecBSpline>(
            CurveRecord<TDVecBSpline>(c.points, TDVecBSpline::kMaxResolution, c.degree));
        ASSERT_NE(back, nullptr) << c.points;
        EXPECT_EQ(back->GetDegree(), c.degree);
        // The cost of one sample is counted as (degree + 1) squared, 40 * 40 = 1600 for the first
        // case. The number of samples is then bounded by kMaxCurveWork divided by this cost.
        const int64_t terms = int64_t(c.used + 1) * (c.used + 1);
        const int count = back->GetCurvePoints().GetCount();
        EXPECT_GT(count, 2) << c.points;
        EXPECT_LE(count, TDVecControlCurve::kMaxCurveWork / terms + 3) << c.points;
        // Still the clamped curve: it starts and ends at the end control points.
        EXPECT_EQ(back->GetCurvePoints().GetItem(1)->X, 0.0);
        // Item 0 and the last item are the stored ends, so items 1 and count - 2 are the first and
        // last computed samples. The last one must reach X = 390 for 40 points and 2990 for 300.
        EXPECT_NEAR(back->GetCurvePoints().GetItem(count - 2)->X, 10.0 * (c.points - 1), 1e-6);
    }
}

TEST(VecBSpline, BothFormsRoundTripAndAreCurrent) {
    TDVecBSpline spline = MakeSpline({{0, 0}, {100, 200}, {200, 200}, {300, 0}});
    spline.SetShowControls(true);
    spline.SetResolution(10);
    // The knots were built for degree 2, which takes 7 of them. Degree 3 takes 4 + 3 + 1 = 8, the
    // number expected of the copies below.
    spline.SetDegree(3);
    std::unique_ptr<TDVecBSpline> copies[] = {test_support::BinaryRoundTrip(spline),
                                              test_support::XmlRoundTrip(spline)};
    for (const auto& back : copies) {
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->GetShowControls());
        EXPECT_EQ(back->GetResolution(), 10);
        EXPECT_EQ(back->GetDegree(), 3);
        EXPECT_EQ(back->GetControlPointCount(), 4);
        // Drawn right away: the curve was computed by the reader.
        EXPECT_GE(back->GetCurvePoints().GetCount(), 12);
        EXPECT_EQ(back->GetKnots().size(), 8u);
    }
    const std::string text = test_support::XmlOf(spline);
    // Pins the order of the elements and their indentation as well as the values: Resolution, then
    // Degree, then Points.
    EXPECT_NE(text.find("<Resolution>10</Resolution>\n    <Degree>3</Degree>\n    <Points>"),
              std::string::npos)
        << text;
    // Resolution, Degree and every Y are left out to show that an incomplete element still gives a
    // curve.
    auto sparse = test_support::ReadXml<TDVecBSpline>(
        "<VectorBSpline><Points><Point><X>1</X></Point><Point><X>2</X></Point>"
        "<Point><X>3</X></Point></Points></VectorBSpline>");
    ASSERT_NE(sparse, nullptr);
    EXPECT_EQ(sparse->GetResolution(), 0); // kept as read
    // Degree and resolution as 2 and 50: the sample at t = 1 falls away by rounding.
    EXPECT_EQ(sparse->GetCurvePoints().GetCount(), 2 + 50);
}

TEST(VecBSpline, HitTestsNodesAndSegments) {
    RecordingEngine engine;
    TDVecBSpline spline = MakeSpline({{0, 0}, {100, 0}, {100, 100}});
    // Segment 1 runs from (100,0) to (100,100). The tested point is 2 pixels beside it, within the
    // tolerance of 5.
    EXPECT_EQ(spline.HitSegment(&engine, 102, 50, 5), 1);
    EXPECT_EQ(spline.HitSegment(&engine, 500, 500, 5), -1);
    EXPECT_EQ(spline.HitControlPoint(&engine, 99, 98, 5), 2);
    // The curve cuts the corner: its middle is away from the control polygon's corner.
    EXPECT_FALSE(spline.HitTest(&engine, 100, 0, 5));
    // Showing the control polygon makes its lines hittable too, so the corner that was missed
    // before now hits. The point (75,25) lies on the curve itself: at t = 0.5 the weights 1/4,
    // 1/2, 1/4 give X = 50 + 25 and Y = 25.
    spline.SetShowPolygon(true);
    EXPECT_TRUE(spline.HitTest(&engine, 100, 0, 5));
    EXPECT_TRUE(spline.HitTest(&engine, 75, 25, 5));

    // The frame nodes answer only while the shape is selected; before that even an exact hit gives
    // -1.
    EXPECT_EQ(spline.HitNode(&engine, 0, 0, 5), -1);
    spline.SetSelected(true);
    EXPECT_EQ(spline.HitNode(&engine, 0, 0, 5), 0);
    // Nodes are numbered clockwise from the top left corner, so 5 is the middle of the bottom
    // edge, here (50,100).
    EXPECT_EQ(spline.HitNode(&engine, 50, 100, 5), 5);

    const TDMatQuad curveBox = spline.GetCurveBoundingCorners();
    EXPECT_EQ(curveBox.P1.X, 0.0);
    EXPECT_LT(curveBox.P3.X, 100.0 + 1e-9);
}

TEST(VecBSpline, FrameResizeKeepsTheOppositeSide) {
    TDVecBSpline spline = MakeSpline({{0, 0}, {50, 20}, {100, 40}});
    // The coordinates are an offset, not a target: the box is 100 by 40, so moving the corner by
    // (100,40) gives a factor of 2 on both axes, with the top left corner fixed.
    spline.MoveNode(4, 100, 40, TDMatPoint()); // bottom-right corner: twice the size
    // The reference stays bound to the spline's own array, so the checks after the second move
    // read the new values through it.
    const TDMatPointArray& p = spline.GetControlPoints();
    EXPECT_EQ(p.GetItem(0)->X, 0.0);
    EXPECT_EQ(p.GetItem(0)->Y, 0.0);
    EXPECT_EQ(p.GetItem(1)->X, 100.0);
    EXPECT_EQ(p.GetItem(1)->Y, 40.0);
    EXPECT_EQ(p.GetItem(2)->X, 200.0);
    EXPECT_EQ(p.GetItem(2)->Y, 80.0);
    spline.Update();
    // The box is now 80 high. Moving its top by 40 leaves a factor of 1/2 about the bottom at Y =
    // 80, so 0 becomes 40, 40 becomes 60 and 80 stays. X must not change.
    spline.MoveNode(1, 0, 40, TDMatPoint()); // top edge down by half
    EXPECT_EQ(p.GetItem(0)->Y, 40.0);
    EXPECT_EQ(p.GetItem(1)->Y, 60.0);
    EXPECT_EQ(p.GetItem(2)->Y, 80.0);
    EXPECT_EQ(p.GetItem(2)->X, 200.0);

    // With a height of zero there is no vertical factor to compute. The whole resize is then
    // dropped, the horizontal part included, so X stays at 100.
    TDVecBSpline flat = MakeSpline({{0, 5}, {50, 5}, {100, 5}});
    flat.MoveNode(4, 10, 10, TDMatPoint());
    EXPECT_EQ(flat.GetControlPoints().GetItem(2)->X, 100.0);
    EXPECT_EQ(flat.GetControlPoints().GetItem(2)->Y, 5.0);
}

TEST(VecBSpline, ResizeThatWouldOverflowBeeps) {
    BeepCounter beeps;
    // The width is 1.7e308, just within the range of a double. Adding 5e307 would give 2.2e308,
    // which is infinite, so the points must stay as they were.
    TDVecBSpline spline = MakeSpline({{-5e307, 0}, {1e308, 1}, {1.2e308, 2}});
    spline.MoveNode(3, 5e307, 0, TDMatPoint()); // the factor overflows
    EXPECT_EQ(beeps.Count(), 1);
    EXPECT_EQ(spline.GetControlPoints().GetItem(1)->X, 1e308);
    EXPECT_EQ(spline.GetControlPoints().GetItem(0)->X, -5e307);
}

TEST(VecBezierCurve, CurveExamples) {
    TDVecBezierCurve curve = MakeCurve<TDVecBezierCurve>({{0, 0}, {10, 20}, {20, 20}, {30, 0}});
    curve.CalculateCurve();
    const TDMatPointArray& p = curve.GetCurvePoints();
    // Resolution 20 gives 21 samples, both ends included; unlike the B-spline, the ends are not
    // stored a second time.
    ASSERT_EQ(p.GetCount(), 21);
    EXPECT_EQ(p.GetItem(0)->X, 0.0);
    EXPECT_EQ(p.GetItem(20)->X, 30.0);

    // A single point yields the full number of samples, all at that point, and no points at all
    // yield samples at zero, so the count does not depend on the control points here.
    TDVecBezierCurve single = MakeCurve<TDVecBezierCurve>({{4, 5}});
    single.CalculateCurve();
    ASSERT_EQ(single.GetCurvePoints().GetCount(), 21);
    EXPECT_EQ(single.GetCurvePoints().GetItem(13)->Y, 5.0);
    TDVecBezierCurve none;
    none.CalculateCurve();
    ASSERT_EQ(none.GetCurvePoints().GetCount(), 21);
    EXPECT_EQ(none.GetCurvePoints().GetItem(20)->X, 0.0);

    TDVecBezierCurve fourteen;
    for (int i = 0; i < 14; ++i)
        fourteen.AddControlPoint(TDMatPoint(i, i % 2));
    fourteen.CalculateCurve();
    // X rises evenly with the index, so the curve has X = 13 * t. Item 10 of 0 to 20 is t = 0.5,
    // which gives 6.5.
    EXPECT_NEAR(fourteen.GetCurvePoints().GetItem(10)->X, 6.5, 1e-9);

    curve.SetResolution(0);
    EXPECT_EQ(curve.GetResolution(), 20);
    // Four points have the indices 0 to 3, so the first two moves do nothing and the third takes X
    // from 30 to 31.
    curve.MoveControlPoint(4, 1, 1);
    curve.MoveControlPoint(-1, 1, 1);
    curve.MoveControlPoint(3, 1, 1);
    EXPECT_EQ(curve.GetControlPoints().GetItem(3)->X, 31.0);
}

TEST(VecBezierCurve, BinaryOnly) {
    TDVecBezierCurve curve = MakeCurve<TDVecBezierCurve>({{0, 0}, {10, 20}, {30, 0}});
    curve.SetShowPolygon(true);
    auto back = test_support::BinaryRoundTrip(curve);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->GetShowPolygon());
    EXPECT_EQ(back->GetControlPointCount(), 3);
    // Without the tag: 16 bytes of shared part, 2 flags, two 4-byte integers, and three points of
    // two doubles, 3 * 16 = 48.
    EXPECT_EQ(test_support::BinaryOf(curve).size(), 16u + 2 + 4 + 4 + 48);

    TDXmlWriter writer;
    EXPECT_THROW(curve.WriteXml(writer), TDNotImplementedException);
    EXPECT_THROW(test_support::ReadXml<TDVecBezierCurve>("<VectorBezierCurve/>"),
                 TDNotImplementedException);
    // The element name is known to the factory even so, which is why reading it ends in the
    // not-implemented exception.
    EXPECT_EQ(TDPtlObjectFactory::GetInstance()->GetKindOfElement("VectorBezierCurve"),
              MakeClassTag("bezr"));
}

TEST(VecBezierCurve, StoredResolutionIsKeptButBounded) {
    for (int32_t stored : {int32_t(-1), int32_t(0), int32_t(0x7FFFFFFF)}) {
        TDVecBezierCurve curve = MakeCurve<TDVecBezierCurve>({{0, 0}, {10, 20}, {30, 0}});
        std::vector<uint8_t> bytes = test_support::BinaryOf(curve, true);
        std::memcpy(&bytes[4 + 16 + 2], &stored, 4);
        auto back = test_support::ReadTagged<TDVecBezierCurve>(bytes);
        ASSERT_NE(back, nullptr) << stored;
        EXPECT_EQ(back->GetResolution(), stored);
        back->CalculateCurve();
        // Values below 1 fall back to resolution 20, and the largest is cut to kMaxResolution;
        // each adds one sample for the end. GetResolution still returns the stored number.
        const int expected = stored < 1 ? 21 : TDVecBezierCurve::kMaxResolution + 1;
        EXPECT_EQ(back->GetCurvePoints().GetCount(), expected) << stored;
        EXPECT_EQ(test_support::BinaryOf(*back, true), bytes);
    }
}

TEST(VecBezierCurve, ManyControlPointsFromAFileAreSampledWithinTheWorkBound) {
    auto back = test_support::ReadTagged<TDVecBezierCurve>(
        CurveRecord<TDVecBezierCurve>(200, TDVecBezierCurve::kMaxResolution));
    ASSERT_NE(back, nullptr);
    RecordingEngine engine;
    // Draw comes before the curve points are read, so the count is that of the curve actually
    // drawn.
    back->Draw(&engine, false);
    const int count = back->GetCurvePoints().GetCount();
    EXPECT_GT(count, 1000);
    // One sample costs one term per control point, here 200, so the work bound divided by 200
    // limits the steps and the end adds one sample.
    EXPECT_LE(count, TDVecControlCurve::kMaxCurveWork / 200 + 1);
    EXPECT_EQ(back->GetCurvePoints().GetItem(count - 1)->X, 1990.0);

    // Beyond the points whose weights doubles hold, no curve is computed, and nothing fails.
    auto huge = test_support::ReadTagged<TDVecBezierCurve>(CurveRecord<TDVecBezierCurve>(
        TDVecBezierCurve::kMaxControlPoints + 1, TDVecBezierCurve::kMaxResolution));
    ASSERT_NE(huge, nullptr);
    huge->Draw(&engine, false);
    // An empty curve with its control points still present must make the hit test answer false,
    // not fail.
    EXPECT_EQ(huge->GetCurvePoints().GetCount(), 0);
    EXPECT_FALSE(huge->HitTest(&engine, 10, 10, 5));
}

TEST(VecBezierCurve, DrawAndTransforms) {
    RecordingEngine engine;
    TDVecBezierCurve curve = MakeCurve<TDVecBezierCurve>({{0, 0}, {10, 0}});
    curve.SetResolution(2);
    curve.SetShowControls(true);
    curve.SetLockResize(true);
    curve.Draw(&engine, true); // no control marks in XOR mode
    // Resolution 2 samples t = 0, 0.5 and 1, which on this straight line gives X = 0, 5 and 10.
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"SetColor 0x000000",
                                                      "DrawPolyline (0,0)(5,0)(10,0) xor=1"}));
    curve.Move(1, 1);
    // Moving shifts the computed samples along with the control points, with no new call of
    // CalculateCurve: the middle sample goes from 5 to 6.
    EXPECT_EQ(curve.GetCurvePoints().GetItem(1)->X, 6.0);
    curve.TranslateToOrigin(1, 1);
    EXPECT_EQ(curve.GetCurvePoints().GetItem(1)->X, 5.0);
    EXPECT_EQ(curve.GetControlPoints().GetItem(1)->X, 10.0);
    curve.Scale(0, 0, 2, 2); // refused: LockResize
    EXPECT_EQ(curve.GetControlPoints().GetItem(1)->X, 10.0);
    curve.SetLockResize(false);
    curve.Scale(0, 0, 2, 2);
    EXPECT_EQ(curve.GetControlPoints().GetItem(1)->X, 20.0);
    // Scaling changes the samples as well, so the middle one doubles from 5 to 10 and still lies
    // halfway to the control point at 20.
    EXPECT_EQ(curve.GetCurvePoints().GetItem(1)->X, 10.0);
    curve.Rotate(0, 0, 90);
    EXPECT_NEAR(curve.GetControlPoints().GetItem(1)->Y, 20.0, 1e-9);

    test_support::CountingObserver observer;
    TDVecModel model;
    model.SetInterface(&observer);
    curve.SetOwner(&model);
    curve.Update();
    // Update travels from the curve through its owning model to the observer, and one call must be
    // reported exactly once.
    EXPECT_EQ(observer.changed, 1);
}

} // namespace
