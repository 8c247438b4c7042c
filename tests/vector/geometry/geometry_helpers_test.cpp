/*
 * Pins the results of the geometry routines with tables of inputs and expected values: rounding,
 * region codes and clipping against one shared rectangle, line equations, ellipse outlines, Bezier
 * sampling and hit tests. Some rules carry over from test to test: clipped ends round as the edge
 * crossings do, and the golden outlines show the point merging that also has a test of its own. In
 * the rectangle y grows downwards. A change of rounding or merging shows as a difference of one
 * pixel or one point.
 */
#include "vector/geometry/geometry_helpers.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

const RECT kRect{10, 20, 110, 70}; // left, top, right, bottom

std::vector<POINT> PointsOf(const TDObjArray<POINT>& array) {
    std::vector<POINT> points;
    for (int i = 0; i < array.GetCount(); ++i)
        points.push_back(*array.GetItem(i));
    return points;
}

// Halves go up, not away from zero: -2.5 gives -2, where std::round gives -3. Values beyond the
// 32-bit range stop at its ends, and NaN gives 0.
TEST(GeometryHelpers, RoundToIntRoundsHalvesUpwardsAndClamps) {
    struct Case {
        double x;
        int32_t expected;
    };
    const Case cases[] = {
        {2.5, 3},
        {-2.5, -2},
        {-2.4, -2},
        {-2.6, -3},
        {2.49, 2},
        {0.0, 0},
        {-0.5, 0},
        {1e10, 2147483647},
        {-1e10, -2147483647 - 1},
        {2147483646.7, 2147483647},
        {2147483647.0, 2147483647},
        {NAN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundToInt(c.x), c.expected) << c.x;
}

TEST(GeometryHelpers, IsNearlyEqualComparesToTheDecimals) {
    struct Case {
        double a, b;
        bool equal;
    };
    // With 4 decimals, 1.00001 and 1.00002 count as equal and 1.0 and 1.0002 do not. Zero is the
    // exception: 0.00001 differs from it although the gap is below the fourth decimal.
    const Case cases[] = {
        {0, 0.00001, false}, // exactly one value is 0
        {0, 0, true},         {1.00001, 1.00002, true},   {-1, 1, false},
        {1.0, 1.0002, false}, {-2.00001, -2.00002, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNearlyEqual(c.a, c.b, 4), c.equal) << c.a << " " << c.b;
    EXPECT_EQ(Sign(-3), -1);
    EXPECT_EQ(Sign(0), 0);
    // A fraction keeps its sign instead of being cut to 0 first.
    EXPECT_EQ(Sign(0.1), 1);
}

TEST(GeometryHelpers, OutcodesOfTheNineRegions) {
    struct Case {
        POINT p;
        uint8_t code;
    };
    // The corners (10, 20) and (110, 70) are inside, and one pixel further, at 9, 19, 111 or 71, a
    // point is outside, so the four edges are inclusive.
    const Case cases[] = {
        {{5, 20}, kOutcodeLeft},         {{115, 70}, kOutcodeRight},
        {{10, 20}, kOutcodeInside},      {{110, 70}, kOutcodeInside},
        {{50, 19}, kOutcodeAbove},       {{111, 19}, kOutcodeAboveRight},
        {{111, 71}, kOutcodeBelowRight}, {{50, 71}, kOutcodeBelow},
        {{9, 71}, kOutcodeBelowLeft},    {{9, 19}, kOutcodeAboveLeft},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetOutcodeInRect(&kRect, &c.p), c.code) << c.p.x << "," << c.p.y;
    EXPECT_EQ(GetOutcodeInRect(nullptr, &cases[0].p), kOutcodeNone);
    EXPECT_EQ(GetOutcodeInRect(&kRect, nullptr), kOutcodeNone);
}

TEST(GeometryHelpers, EdgeCrossingsRoundLikeMulDiv) {
    const POINT p{0, 0};
    const POINT q{30, 90};
    const POINT top = CrossTop(&kRect, &p, &q);
    EXPECT_EQ(top.x, 7); // 20 * 30 / 90 = 6.67
    EXPECT_EQ(top.y, 20);
    const POINT leftFromEnd = CrossLeftFromEnd(&kRect, &p, &q);
    EXPECT_EQ(leftFromEnd.x, 10);
    EXPECT_EQ(leftFromEnd.y, 30);
    // (-1, -1) is the answer when there is no crossing to compute: here for a missing rectangle,
    // below for a region code that names no edge.
    const POINT none = CrossBottom(nullptr, &p, &q);
    EXPECT_EQ(none.x, -1);
    EXPECT_EQ(none.y, -1);
    const POINT bad = ClipEndToRegion(&kRect, &p, &q, kOutcodeInside);
    EXPECT_EQ(bad.x, -1);
}

TEST(GeometryHelpers, ClipSegmentToRect) {
    struct Case {
        const char* what;
        POINT a, b;
        bool visible;
        POINT outA, outB;
    };
    // From (0, 20) to (60, 100) the line meets x 10 at y 33.3 and y 70 at x 37.5, which gives (10,
    // 33) and (38, 70). A line along the top or left edge, or one touching just a corner, is not
    // visible, though single points on those edges count as inside. The last case passes y 20 at x
    // 120, right of the rectangle, so it is cut at x 110 instead, where y is 23.3.
    const Case cases[] = {
        {"inside", {20, 30}, {100, 60}, true, {20, 30}, {100, 60}},
        {"leaves right", {60, 40}, {160, 40}, true, {60, 40}, {110, 40}},
        {"enters from above", {60, 0}, {60, 40}, true, {60, 20}, {60, 40}},
        {"vertical through", {60, 0}, {60, 100}, true, {60, 20}, {60, 70}},
        {"left on the top row to below", {0, 20}, {60, 100}, true, {10, 33}, {38, 70}},
        {"along the top edge line", {0, 20}, {200, 20}, false, {}, {}},
        {"along the left edge line", {10, 0}, {10, 100}, false, {}, {}},
        {"both beyond the top", {0, 0}, {200, 10}, false, {}, {}},
        {"touches a corner only", {0, 30}, {30, 0}, false, {}, {}},
        {"corner to corner region", {0, 0}, {120, 90}, true, {27, 20}, {93, 70}},
        {"above right enters by the right edge", {150, 10}, {0, 60}, true, {110, 23}, {10, 57}},
    };
    for (const Case& c : cases) {
        POINT outA{}, outB{};
        EXPECT_EQ(ClipSegmentToRect(&c.a, &c.b, &kRect, &outA, &outB), c.visible) << c.what;
        if (c.visible) {
            EXPECT_EQ(outA.x, c.outA.x) << c.what;
            EXPECT_EQ(outA.y, c.outA.y) << c.what;
            EXPECT_EQ(outB.x, c.outB.x) << c.what;
            EXPECT_EQ(outB.y, c.outB.y) << c.what;
        }
    }
    POINT a{}, b{};
    EXPECT_FALSE(ClipSegmentToRect(nullptr, &a, &kRect, &a, &b));
}

TEST(GeometryHelpers, LinesAndFeet) {
    const TDMatLineEquation h = TDMatLine({0, 1}, {5, 1}).GetEquation();
    const TDMatLineEquation v = TDMatLine({2, 0}, {2, 5}).GetEquation();
    const TDMatLineEquation g1 = TDMatLine({0, 0}, {1, 1}).GetEquation();
    const TDMatLineEquation g2 = TDMatLine({0, 2}, {1, 1}).GetEquation();
    const TDMatLineEquation g3 = TDMatLine({0, 5}, {1, 6}).GetEquation();
    EXPECT_TRUE(AreLinesParallel(g1, g3));
    EXPECT_FALSE(AreLinesParallel(g1, g2));
    EXPECT_FALSE(AreLinesParallel(h, v));
    EXPECT_TRUE(AreEquationsPerpendicular(h, v));
    EXPECT_TRUE(AreEquationsPerpendicular(g1, g2));
    // A line between two equal points has no direction, so it is not perpendicular even to a
    // proper line.
    EXPECT_FALSE(AreLinesPerpendicular(TDMatLine({0, 0}, {0, 0}), TDMatLine({0, 0}, {1, 0})));

    // Flag tells whether the point can be used: 1 for a crossing, 0 for parallel lines. Check it
    // before reading X and Y.
    const TDMatVarPoint cross = IntersectLines(g1, g2);
    EXPECT_EQ(cross.Flag, 1);
    EXPECT_DOUBLE_EQ(cross.X, 1.0);
    EXPECT_DOUBLE_EQ(cross.Y, 1.0);
    EXPECT_EQ(IntersectLines(g1, g3).Flag, 0);

    EXPECT_EQ(PointOnLineAtX(h, 7).Y, 1.0);
    EXPECT_EQ(PointOnLineAtX(g3, 2).Y, 7.0);
    // A vertical line has no single y at an x, so there is no answer even at x 2, where the line
    // lies.
    EXPECT_EQ(PointOnLineAtX(v, 2).Flag, 0);

    // The first four arguments are two points of the line, the last two the point to project: (0,
    // 2) falls on y = x at (1, 1). For the horizontal and the vertical line below, the fixed
    // coordinate has to come back exactly.
    const TDMatPoint foot = FootOfPerpendicular(0, 0, 2, 2, 0, 2);
    EXPECT_DOUBLE_EQ(foot.X, 1.0);
    EXPECT_DOUBLE_EQ(foot.Y, 1.0);
    EXPECT_EQ(FootOfPerpendicular(0, 3, 5, 3, 2, 9).Y, 3.0);
    EXPECT_EQ(FootOfPerpendicular(4, 0, 4, 5, 2, 9).X, 4.0);
    EXPECT_DOUBLE_EQ(DistancePointToLine(TDMatLine({0, 0}, {1, 1}), TDMatPoint(0, 2)),
                     std::sqrt(2.0));
}

TEST(GeometryHelpers, EllipseOutlineOfACircle) {
    TDMatEllipse circle;
    circle.RadiusX = circle.RadiusY = 10;
    TDObjArray<POINT> points;
    points.Add(POINT{-7, -7}); // appended to, never cleared
    EllipseToPolyline(circle, &points);
    const std::vector<POINT> p = PointsOf(points);
    ASSERT_GT(p.size(), 9u);
    EXPECT_EQ(p[0].x, -7);
    EXPECT_EQ(p[1].x, 0);
    EXPECT_EQ(p[1].y, 10);
    EXPECT_EQ(p.back().x, 0);
    EXPECT_EQ(p.back().y, 10);
    // The four quarters have equally many points, so what is left after the seed divides by 4.
    // Neighbouring quarters both hold the point where they meet, which is why (10, 0) stands twice
    // in a row; dropping such doubles would break both checks.
    EXPECT_EQ((p.size() - 1) % 4, 0u);
    bool twice = false;
    for (size_t i = 1; i + 1 < p.size(); ++i)
        twice |= p[i].x == 10 && p[i].y == 0 && p[i + 1].x == 10 && p[i + 1].y == 0;
    EXPECT_TRUE(twice);
    for (const POINT& q : p) {
        if (&q == &p[0])
            continue;
        const double r = std::hypot(q.x, q.y);
        EXPECT_NEAR(r, 10.0, 1.5) << q.x << "," << q.y;
    }
}

TEST(GeometryHelpers, EllipseOutlineOfZeroRadiiIsFourCentres) {
    TDMatEllipse dot;
    dot.CenterX = 5;
    dot.CenterY = -3;
    TDObjArray<POINT> points;
    EllipseToPolyline(dot, &points);
    // Each quarter still gives one point, here the centre itself.
    ASSERT_EQ(points.GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(points.GetItem(i)->x, 5);
        EXPECT_EQ(points.GetItem(i)->y, -3);
    }
    // Without an array to fill, the call just has to return.
    EllipseToPolyline(dot, nullptr);
}

TEST(GeometryHelpers, EllipseOutlineIsTurnedByMinusTheAngle) {
    // Radii 20 and 5 at 90 degrees: the long axis lies along y.
    TDMatEllipse e;
    e.RadiusX = 20;
    e.RadiusY = 5;
    e.Angle = 90;
    TDObjArray<POINT> points;
    EllipseToPolyline(e, &points);
    int maxX = 0, maxY = 0;
    for (const POINT& p : PointsOf(points)) {
        maxX = std::max(maxX, std::abs(p.x));
        maxY = std::max(maxY, std::abs(p.y));
    }
    EXPECT_EQ(maxX, 5);
    EXPECT_EQ(maxY, 20);
}

TEST(GeometryHelpers, OutlineRunsAreMerged) {
    TDObjArray<POINT> points;
    // Eight points go in and five remain: (0, 0) (1, 0) (3, 0) (5, 2) (6, 4). Each point is judged
    // against those already kept, so the order of the calls matters.
    for (POINT p : {POINT{0, 0}, POINT{1, 0}, POINT{2, 0}, POINT{3, 0}, POINT{4, 1}, POINT{5, 2},
                    POINT{6, 3}, POINT{6, 4}})
        AppendOutlinePoint(&points, p.x, p.y);
    const std::vector<POINT> p = PointsOf(points);
    // The first three stay; the straight run ends in (3, 0); (5, 2) continues the step from
    // (3, 0) to (4, 1) and replaces it; (6, 3) is no unit step from the new last but one point
    // and is appended; (6, 4) then replaces it on its column.
    ASSERT_EQ(p.size(), 5u) << p.size();
    EXPECT_EQ(p[2].x, 3);
    EXPECT_EQ(p[3].x, 5);
    EXPECT_EQ(p[3].y, 2);
    EXPECT_EQ(p[4].x, 6);
    EXPECT_EQ(p[4].y, 4);
}

TEST(GeometryHelpers, EllipseAndCircleConstructions) {
    // The first point is the centre, the second ends one axis, and the third gives the other
    // radius by its distance from that axis: (3, 10) lies 3 from the line x = 0. An axis to either
    // side along y gives the same angle.
    const TDMatEllipse below = EllipseFromThreePoints(0, 0, 0, 10, 3, 10);
    const TDMatEllipse above = EllipseFromThreePoints(0, 0, 0, -10, 3, -10);
    EXPECT_EQ(below.Angle, 90.0);
    EXPECT_EQ(above.Angle, 90.0);
    EXPECT_EQ(below.RadiusX, 10.0);
    EXPECT_EQ(below.RadiusY, 3.0);
    const TDMatEllipse flat = EllipseFromThreePoints(1, 1, 11, 1, 5, -3);
    EXPECT_EQ(flat.Angle, 0.0);
    EXPECT_EQ(flat.RadiusY, 4.0);
    // The axis runs to (1, 1), down and to the right. Outlines are turned by minus the angle, so
    // that direction is -45 rather than 45.
    const TDMatEllipse slanted = EllipseFromThreePoints(0, 0, 1, 1, 0, 2);
    EXPECT_DOUBLE_EQ(slanted.Angle, -45.0);
    EXPECT_DOUBLE_EQ(slanted.RadiusY, std::sqrt(2.0));

    const TDMatCircle c1 = CircleFromCenterAndPoint(1, 1, 4, 5);
    EXPECT_EQ(c1.Radius, 5.0);
    const TDMatCircle c2 = CircleFromDiameter(0, 0, 6, 8);
    EXPECT_EQ(c2.X, 3.0);
    EXPECT_EQ(c2.Radius, 5.0);

    // The sevens are a marker: a refused call must leave the result alone, which is checked on the
    // radius after three refusals.
    TDMatCircle out{7, 7, 7};
    EXPECT_FALSE(CircleFromThreePoints(0, 0, 10, 0, 5, 5, &out));  // y1 = y2
    EXPECT_FALSE(CircleFromThreePoints(0, 0, 3, 1, 6, 1.5, &out)); // |y1 - y2| <= 1
    EXPECT_FALSE(CircleFromThreePoints(0, 0, 4, 4, 8, 8, &out));   // collinear
    EXPECT_EQ(out.Radius, 7.0);
    ASSERT_TRUE(CircleFromThreePoints(0, 10, 10, 0, 0, -10, &out));
    EXPECT_NEAR(out.X, 0.0, 1e-12);
    EXPECT_NEAR(out.Y, 0.0, 1e-12);
    EXPECT_NEAR(out.Radius, 10.0, 1e-12);
}

TEST(GeometryHelpers, EllipseOutlineGoldenPoints) {
    // Radii 2 and 3: the walk plots (0,3) (1,3) (2,2) (2,1) (2,0) and merging keeps (0,3) (1,3)
    // (2,0). Radii 3 and 2 take the same quadrant turned by 90 degrees, where the rounding of
    // values a hair beside a whole number decides.
    struct Case {
        double rx, ry, cx, cy;
        std::vector<POINT> expected;
    };
    // Each quarter gives three points, twelve in all. In the second case the points are those of
    // the first moved by (100, -50), the centre cut towards zero: (0, 3) becomes (100, -47), where
    // a rounded centre would give (101, -48). In the third, a point (x, y) of the first becomes
    // (-y, x), so (1, 3) gives (-3, 1).
    const Case cases[] = {
        {2,
         3,
         0,
         0,
         {{0, 3},
          {1, 3},
          {2, 0},
          {2, 0},
          {1, -3},
          {0, -3},
          {0, -3},
          {-1, -3},
          {-2, 0},
          {-2, 0},
          {-1, 3},
          {0, 3}}},
        {2,
         3,
         100.7,
         -50.7,
         {{100, -47},
          {101, -47},
          {102, -50},
          {102, -50},
          {101, -53},
          {100, -53},
          {100, -53},
          {99, -53},
          {98, -50},
          {98, -50},
          {99, -47},
          {100, -47}}},
        {3,
         2,
         0,
         0,
         {{-3, 0},
          {-3, 1},
          {0, 2},
          {0, 2},
          {3, 1},
          {3, 0},
          {3, 0},
          {3, -1},
          {0, -2},
          {0, -2},
          {-3, -1},
          {-3, 0}}},
    };
    for (const Case& c : cases) {
        TDMatEllipse e;
        e.CenterX = c.cx;
        e.CenterY = c.cy;
        e.RadiusX = c.rx;
        e.RadiusY = c.ry;
        TDObjArray<POINT> points;
        EllipseToPolyline(e, &points);
        const std::vector<POINT> p = PointsOf(points);
        ASSERT_EQ(p.size(), c.expected.size()) << c.rx << "x" << c.ry;
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_EQ(p[i].x, c.expected[i].x) << c.rx << "x" << c.ry << " point " << i;
            EXPECT_EQ(p[i].y, c.expected[i].y) << c.rx << "x" << c.ry << " point " << i;
        }
    }
}

TEST(GeometryHelpers, BezierSamplingUsesExactBinomials) {
    // Degree 20 has 21 coefficients, so the array holds one more than the degree.
    double values[21];
    BinomialCoefficients(20, values);
    EXPECT_EQ(values[0], 1.0);
    EXPECT_EQ(values[10], 184756.0);
    EXPECT_EQ(values[20], 1.0);

    TDObjArray<TDMatPoint> controls;
    for (TDMatPoint p :
         {TDMatPoint(0, 0), TDMatPoint(10, 20), TDMatPoint(20, 20), TDMatPoint(30, 0)})
        controls.Add(p);
    TDObjArray<TDMatPoint> out;
    // Twenty steps give 21 samples, both ends included. Sample 10 is the middle of the curve,
    // where the four points weigh 1, 3, 3 and 1 eighths: x (30 + 60 + 30) / 8 = 15 and y (60 + 60)
    // / 8 = 15.
    SampleBezier(&controls, 20, &out);
    ASSERT_EQ(out.GetCount(), 21);
    EXPECT_EQ(out.GetItem(0)->X, 0.0);
    EXPECT_EQ(out.GetItem(20)->X, 30.0);
    EXPECT_EQ(out.GetItem(20)->Y, 0.0);
    EXPECT_NEAR(out.GetItem(10)->X, 15.0, 1e-9);
    EXPECT_NEAR(out.GetItem(10)->Y, 15.0, 1e-9);

    // Fourteen control points on a line x = i: the weights sum to 1 and the curve stays on it.
    TDObjArray<TDMatPoint> many;
    for (int i = 0; i < 14; ++i)
        many.Add(TDMatPoint(i, 0));
    TDObjArray<TDMatPoint> sampled;
    SampleBezier(&many, 4, &sampled);
    ASSERT_EQ(sampled.GetCount(), 5);
    EXPECT_NEAR(sampled.GetItem(2)->X, 6.5, 1e-9);
    EXPECT_EQ(sampled.GetItem(4)->X, 13.0);

    TDObjArray<TDMatPoint> none;
    // Zero steps leave the output empty, without even the end points.
    SampleBezier(&controls, 0, &none);
    EXPECT_EQ(none.GetCount(), 0);
}

TEST(GeometryHelpers, NodeSquareHitsAlongBothDiagonals) {
    struct Case {
        int32_t px, py, tolerance;
        bool hit;
    };
    // The node reaches 3 to each side, and a hit depends on the distance to its diagonals, not on
    // its area. (103, 100), the middle of a side, is 3 / sqrt(2) = 2.12 from them, so tolerance 2
    // misses and 3 hits. (106, 106) is 4.24 beyond the corner (103, 103), so 4 misses and 5 hits.
    const Case cases[] = {
        {100, 100, 0, true},  {103, 103, 0, true},  {103, 97, 0, true},   {103, 100, 0, false},
        {103, 100, 2, false}, {103, 100, 3, true},  {106, 106, 4, false}, {106, 106, 5, true},
        {108, 108, 4, false}, {100, 106, 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitNodeSquare(100, 100, 3, c.px, c.py, c.tolerance), c.hit)
            << c.px << "," << c.py << " t=" << c.tolerance;
}

TEST(GeometryHelpers, SegmentRuleAndAlignment) {
    EXPECT_TRUE(HitSegmentRule(50, 3, 3, 0, 0, 100, 0));  // horizontal: the widened box
    EXPECT_TRUE(HitSegmentRule(103, 0, 3, 0, 0, 100, 0)); // beyond the end by the tolerance
    EXPECT_FALSE(HitSegmentRule(104, 0, 3, 0, 0, 100, 0));
    EXPECT_TRUE(HitSegmentRule(50, 53, 3, 0, 0, 100, 100)); // 2.1 px from the diagonal
    // (50, 56) is still inside the segment's box but 6 / sqrt(2) = 4.24 from the diagonal, so for
    // a slanted segment the distance decides.
    EXPECT_FALSE(HitSegmentRule(50, 56, 3, 0, 0, 100, 100));

    POINT a{1, 2}, b{3, 4};
    SwapPoints(&a, &b);
    EXPECT_EQ(a.x, 3);
    EXPECT_EQ(b.y, 2);
    // 1 and 3 change places; 2 and the two vertical values come back as they were.
    EXPECT_EQ(ReverseHorizontalAlign(1), 3);
    EXPECT_EQ(ReverseHorizontalAlign(3), 1);
    EXPECT_EQ(ReverseHorizontalAlign(2), 2);
    EXPECT_EQ(ReverseVerticalAlign(0), 0);
    EXPECT_EQ(ReverseVerticalAlign(-1), -1);
}

} // namespace
