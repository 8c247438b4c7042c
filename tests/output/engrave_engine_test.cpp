/*
 * Checks how an engine that takes drawing calls in micrometres fills a TDEngravePath with points
 * in machine steps, where a step is 10 micrometres at kScale100. A point's draw value is 0 for a
 * move with the tool raised and 1 for a stroke. The engine remembers the last line, which decides
 * whether the next one needs a raised move or is dropped as a repeat, so the order of DrawLine
 * calls within a test matters. Lines and ellipses are clipped, rectangles and polylines are not.
 */
#include "engrave_test_support.h"

#include "output/engrave_engine.h"
#include "vector/geometry/ellipse_walk.h"
#include "vector/geometry/geometry_helpers.h"
#include "vector/geometry/point_arrays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace test_support;

namespace {

TDMatLine Line(double x1, double y1, double x2, double y2) {
    return TDMatLine(TDMatPoint(x1, y1), TDMatPoint(x2, y2));
}

TDMatQuad Rect(double x1, double y1, double x2, double y2) {
    TDMatQuad quad;
    quad.SetRect(TDMatPoint(x1, y1), TDMatPoint(x2, y2));
    return quad;
}

// Centre and radii are micrometres when passed to the engine, and steps when passed straight to
// EllipseToPolyline. The angle is in degrees.
TDMatEllipse Ellipse(double cx, double cy, double rx, double ry, double angle) {
    TDMatEllipse ellipse;
    ellipse.CenterX = cx;
    ellipse.CenterY = cy;
    ellipse.RadiusX = rx;
    ellipse.RadiusY = ry;
    ellipse.Angle = angle;
    return ellipse;
}

TEST(EngraveEngine, ConvertsWithMulDivRounding) {
    TDEngravePath path;
    TDGraphicEngineEngrave engine(kScale100, &path);
    struct Case {
        int32_t world, offset, steps;
    } cases[] = {
        {1234, 0, 123}, {1235, 0, 124},   {-1235, 0, -124}, {-1234, 0, -123},
        {0, 1000, 100}, {235, 1000, 124}, {-1000, 1000, 0}, {195000, 0, 19500},
    };
    // Halves round away from zero: 1235 / 10 is 123.5 and gives 124, and -1235 gives -124. The
    // offset is added before scaling, so 235 + 1000 gives 124 as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world);
        engine.SetOffsetX(c.offset);
        engine.SetOffsetY(c.offset);
        EXPECT_EQ(engine.WorldToDeviceXi(c.world), c.steps);
        EXPECT_EQ(engine.WorldToDeviceYi(c.world), c.steps);
        // Reals are cut toward zero before scaling, not rounded.
        EXPECT_EQ(engine.WorldToDeviceX(c.world + (c.world < 0 ? -0.9 : 0.9)), c.steps);
    }
    engine.SetOffsetX(1000);
    EXPECT_EQ(engine.WorldLengthToDeviceXi(1235), 124); // lengths take no offset
    EXPECT_EQ(engine.WorldLengthToDeviceX(1235.9), 124);
    EXPECT_EQ(engine.WorldLengthToDeviceYi(-1235), -124);
    EXPECT_EQ(engine.DeviceToWorldX(124), 1240 - 1000);
    // Steps turn back into multiples of 10 only: the length 1235 went to 124 steps and returns as
    // 1240.
    EXPECT_EQ(engine.DeviceLengthToWorldX(124), 1240);
    EXPECT_EQ(engine.DeviceLengthToWorldY(-7), -70);
}

TEST(EngraveEngine, ConnectedLinesRaiseTheToolOnce) {
    TDEngravePath path;
    TDGraphicEngineEngrave engine(kScale100, &path);
    engine.DrawLine(Line(0, 0, 10000, 0), false, false, 0);
    // Starts where the last line ended, so only its end point is added, with the tool still down.
    engine.DrawLine(Line(10000, 0, 10000, 10000), false, false, 0);
    EXPECT_EQ(Points(path), (std::vector<Seg>{{0, 0, 0}, {1000, 0, 1}, {1000, 1000, 1}}));
    // World doubles round to whole micrometres first: 12.5 um is 13 um, 1 step.
    engine.DrawLine(Line(10000, 10000, 12.5, 10000), false, false, 0);
    EXPECT_EQ(Points(path).back(), (Seg{1, 1000, 1}));
}

TEST(EngraveEngine, DropsALineThatRepeatsTheLastOne) {
    TDEngravePath path;
    TDGraphicEngineEngrave engine(kScale100, &path);
    engine.DrawLine(Line(0, 0, 5000, 5000), false, false, 0);
    // Has the same ends in the same order as the last line, so no point is added.
    engine.DrawLine(Line(0, 0, 5000, 5000), false, false, 0);
    EXPECT_EQ(path.GetCount(), 2);
    // The reversed line is not a repeat, and neither is the first line drawn again after it,
    // because only the line directly before is compared.
    engine.DrawLine(Line(5000, 5000, 0, 0), false, false, 0);
    engine.DrawLine(Line(0, 0, 5000, 5000), false, false, 0);
    EXPECT_EQ(Points(path), (std::vector<Seg>{{0, 0, 0}, {500, 500, 1}, {0, 0, 1}, {500, 500, 1}}));
}

TEST(EngraveEngine, ClipsLinesAndLeavesTheLastLineAloneWhenNothingIsVisible) {
    TDEngravePath path;
    TDGraphicEngineEngrave engine(kScale100, &path);
    const TDRect clip(100, 100, 800, 800); // steps 100..900
    engine.SetClipRect(&clip);
    engine.DrawLine(Line(0, 5000, 5000, 5000), false, false, 0); // enters at the left edge
    // The raised move goes to the cut point at step 100, not to the line's own start at 0.
    EXPECT_EQ(Points(path), (std::vector<Seg>{{100, 500, 0}, {500, 500, 1}}));
    engine.DrawLine(Line(0, 0, 500, 0), false, false, 0); // wholly outside
    EXPECT_EQ(path.GetCount(), 2);
    // The last end is still (500, 500): a line from there needs no raised move.
    engine.DrawLine(Line(5000, 5000, 5000, 20000), false, false, 0);
    // The end at 20000 micrometres would be step 2000 and is cut to 900.
    EXPECT_EQ(Points(path), (std::vector<Seg>{{100, 500, 0}, {500, 500, 1}, {500, 900, 1}}));
}

TEST(EngraveEngine, SkipsGlyphStrokesAndTextFramesOnlyWhenAsked) {
    TDEngravePath path;
    TDGraphicEngineEngrave engine(kScale100, &path);
    engine.SetSkipGlyphLines(true);
    engine.SetSkipTextFrames(true);
    // The third argument marks a glyph stroke, as the last argument of DrawRectangle marks a text
    // frame. A call is left out only if both its mark and the matching switch are set.
    engine.DrawLine(Line(0, 0, 1000, 0), false, true, 0);
    engine.DrawRectangle(Rect(0, 0, 1000, 1000), false, 0, true);
    EXPECT_EQ(path.GetCount(), 0);
    engine.DrawLine(Line(0, 0, 1000, 0), false, false, 0);
    engine.DrawRectangle(Rect(0, 0, 1000, 1000), false, 0, false);
    // The line gives a raised start and one stroke, the rectangle a raised start and four strokes.
    EXPECT_EQ(path.GetCount(), 2 + 5);
    engine.SetSkipGlyphLines(false);
    engine.SetSkipTextFrames(false);
    // Ends at 2000 and not at 1000, so it is no repeat of the last line and adds both of its
    // points.
    engine.DrawLine(Line(0, 0, 2000, 0), false, true, 0);
    engine.DrawRectangle(Rect(0, 0, 1000, 1000), false, 0, true);
    EXPECT_EQ(path.GetCount(), 2 + 5 + 2 + 5);
}

TEST(EngraveEngine, RectangleWithoutRadiusIsFiveUnclippedPoints) {
    TDEngravePath path;
    TDGraphicEngineEngrave engine(kScale100, &path);
    const TDRect clip(0, 0, 10, 10);
    // The clip covers 10 by 10 steps, while the rectangle has its first corner at step (100, 200).
    // Clipping would leave nothing of it.
    engine.SetClipRect(&clip);
    TDMatQuad quad = Rect(1000, 2000, 5000, 3000);
    quad.RotateAbout(TDMatPoint(1000, 2000), 30); // a turned quad stays turned
    engine.DrawRectangle(quad, false, 0, false);
    // Expected corners are rounded to whole micrometres before the engine converts them, since
    // turning the quad leaves fractions.
    auto at = [&](const TDMatPoint& p, int draw) {
        return Seg{engine.WorldToDeviceXi(RoundToInt(p.X)), engine.WorldToDeviceYi(RoundToInt(p.Y)),
                   draw};
    };
    EXPECT_EQ(Points(path), (std::vector<Seg>{at(quad.P1, 0), at(quad.P2, 1), at(quad.P3, 1),
                                              at(quad.P4, 1), at(quad.P1, 1)}));
}

TEST(EngraveEngine, RoundedRectangleLimitsItsRadiiToHalfTheSides) {
    TDEngravePath path;
    TDGraphicEngineEngrave engine(kScale100, &path);
    // 4 x 30 mm with a radius of 10 mm: rx = 2 mm, ry = 10 mm.
    engine.DrawRectangle(Rect(0, 0, 4000, 30000), false, 10000, false);
    const std::vector<Seg> points = Points(path);
    ASSERT_GE(points.size(), 2u);
    // The outline begins on the top edge, rx = 200 steps from the left corner.
    EXPECT_EQ(points[0], (Seg{200, 0, 0}));
    EXPECT_EQ(points[1], (Seg{200, 0, 1})); // (p1.x - rx, p1.y): the top edge has no length
    // The first arc ends at (p1.x, p1.y + ry), the outline back at its first point.
    const auto right = std::find(points.begin(), points.end(), Seg{400, 1000, 1});
    EXPECT_NE(right, points.end());
    EXPECT_EQ(points.back(), (Seg{200, 0, 1}));
    // The tool goes down once and stays down, so only the first point is a raised move.
    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_EQ(points[i].draw, 1);
}

TEST(EngraveEngine, RoundedCornersAreChordsOfAboutOneAndAHalfMillimetres) {
    struct Case {
        double radius;
        size_t perQuarter;
    } cases[] = {
        {5000, 6}, // step 2 asin(0.15) = 17.25 degrees: 90 degrees in 6 chords
        {500, 1},  // rx + ry = 1 mm: one chord a quarter
        {750, 1},  // rx + ry = 1.5 mm still one chord
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        TDEngravePath path;
        TDGraphicEngineEngrave engine(kScale100, &path);
        engine.DrawRectangle(Rect(0, 0, 50000, 40000), false, c.radius, false);
        const std::vector<Seg> points = Points(path);
        // The first point, then per corner one straight point and the arc.
        ASSERT_EQ(points.size(), 1 + 4 * (1 + c.perQuarter));
        // With n chords a quarter, index 0 is the first point and each corner takes 1 + n more.
        // The arcs therefore end at 1 + n, 2 + 2n, 3 + 3n and 4 + 4n; for n = 6 these are 7, 14,
        // 21 and 28, the last index of 29 points.
        const int32_t r = int32_t(c.radius / 10);
        // Each arc ends exactly at its end angle.
        EXPECT_EQ(points[1 + c.perQuarter], (Seg{5000, r, 1}));
        EXPECT_EQ(points[2 + 2 * c.perQuarter], (Seg{5000 - r, 4000, 1}));
        EXPECT_EQ(points[3 + 3 * c.perQuarter], (Seg{0, 4000 - r, 1}));
        EXPECT_EQ(points.back(), (Seg{r, 0, 1}));
    }
    // The first chord of a 5 mm corner: at 270 + 17.25 degrees about (45 mm, 5 mm).
    TDEngravePath path;
    TDGraphicEngineEngrave engine(kScale100, &path);
    engine.DrawRectangle(Rect(0, 0, 50000, 40000), false, 5000, false);
    // A chord of 1.5 mm on a radius of 5 mm spans twice the angle whose sine is 0.75 / 5 = 0.15.
    // Since 90 / 17.25 is about 5.2, a quarter takes five such chords and a shorter sixth. The two
    // long factors turn radians into degrees and back.
    const double t = (270 + 2 * std::asin(0.15) * 57.29577951308232) * 0.017453292519943295;
    const Seg chord{engine.WorldToDeviceXi(RoundToInt(45000 + 5000 * std::cos(t))),
                    engine.WorldToDeviceYi(RoundToInt(5000 + 5000 * std::sin(t))), 1};
    // Index 2, because the first point and the end of the top edge come before the arc.
    EXPECT_EQ(Points(path)[2], chord);
}

TEST(EngraveEngine, AnEllipseFarLargerThanTheClipKeepsItsOwnPointsInsideAndIsCutAtTheEdge) {
    // Radii of 4000 x 2500 steps through a clip of 1600 x 1200 steps, upright and turned.
    const TDRect clip(1000, 2000, 1600, 1200);
    const RECT field = clip.GetRECT();
    // Strictly inside, because a point on the edge may come from the outline or from a cut, and
    // only the outline's own points are compared.
    auto inside = [&](int32_t x, int32_t y) {
        return x > field.left && x < field.right && y > field.top && y < field.bottom;
    };
    for (const double angle : {0.0, 30.0, 180.0}) {
        SCOPED_TRACE(angle);
        TDEngravePath path;
        TDGraphicEngineEngrave engine(kScale100, &path);
        engine.SetClipRect(&clip);
        // The centre is at y = 4700 steps, and the upright ellipse reaches up 2500 to step 2200,
        // within the clip's 2000 to 3200.
        engine.DrawEllipse(Ellipse(18000, 22000 + 25000, 40000, 25000, angle), false);
        TDObjArray<POINT> outline;
        // The whole outline in steps, made without a clip, is the reference: clipping must not
        // move, drop or reorder the points inside.
        EllipseToPolyline(Ellipse(1800, 2200 + 2500, 4000, 2500, angle), &outline);
        std::vector<Seg> expected;
        for (int i = 0; i < outline.GetCount(); ++i)
            if (inside(outline.GetItem(i)->x, outline.GetItem(i)->y))
                expected.push_back(Seg{outline.GetItem(i)->x, outline.GetItem(i)->y, 1});
        // With hardly any points inside, the comparison at the end would prove little.
        ASSERT_GT(expected.size(), 10u);
        std::vector<Seg> kept;
        for (const Seg& p : Points(path)) {
            EXPECT_TRUE(p.x >= field.left && p.x <= field.right && p.y >= field.top &&
                        p.y <= field.bottom);
            if (inside(p.x, p.y)) {
                EXPECT_EQ(p.draw, 1); // the moves go to the edge only
                kept.push_back(p);
            }
        }
        EXPECT_EQ(kept, expected);
        EXPECT_EQ(Points(path).front().draw, 0);
    }
}

TEST(EngraveEngine, AHugeEllipseGivesOnlyThePathInTheMachinesField) {
    // A circle of 2 km (200 million steps) whose top crosses the machine's field.
    TDEngravePath path;
    TDGraphicEngineEngrave engine(kScale100, &path);
    // The centre lies one radius below y = 50000, so the top of the circle is at step 5000 and no
    // point may come out above it.
    engine.DrawEllipse(Ellipse(90000, 50000 + 2e9, 2e9, 2e9, 0), false);
    ASSERT_GT(path.GetCount(), 2);
    EXPECT_LT(path.GetCount(), 20000);
    for (const Seg& p : Points(path)) {
        // No clip rectangle is set, so the bounds that hold here are those of the machine's field,
        // 19500 by 19300 steps.
        EXPECT_TRUE(p.x >= 0 && p.x <= 19500 && p.y >= 0 && p.y <= 19300);
        EXPECT_GE(p.y, 5000);
    }
}

// An ellipse 2 km long and a micrometre to a few steps high costs what the machine's field
// holds, across the field or short beside it: the walk of its outline does not go along it.
TEST(EngraveEngine, AFlatEllipseCostsWhatTheFieldHolds) {
    for (const double length : {1e9, 5000.0}) {
        // These are radii in micrometres. A radius of 1 is a tenth of a step, so the outline
        // nearly collapses into a line, yet a path still has to come out.
        for (const double height : {1.0, 10.0, 40.0}) {
            for (const double angle : {0.0, 30.0, 90.0}) {
                SCOPED_TRACE(std::to_string(length) + " x " + std::to_string(height) + " at " +
                             std::to_string(angle));
                TDEngravePath path;
                TDGraphicEngineEngrave engine(kScale100, &path);
                // The counter keeps running from one ellipse to the next, so the cost of a single
                // one is a difference.
                const uint64_t before = ellipse_walk::stepsTaken;
                engine.DrawEllipse(Ellipse(90000, 90000, length, height, angle), false);
                // Bounds the work of the walk and not just the points kept, since a long stretch
                // outside the field could cost time without leaving any point.
                EXPECT_LT(ellipse_walk::stepsTaken - before, 20000u);
                EXPECT_GT(path.GetCount(), 1);
                EXPECT_LT(path.GetCount(), 20000);
            }
        }
    }
}

TEST(EngraveEngine, EllipseAndPolylineAreRunsOfPointsFromARaisedStart) {
    TDEngravePath path;
    TDGraphicEngineEngrave engine(kScale100, &path);
    engine.DrawEllipse(Ellipse(20000, 10000, 5000, 3000, 30), false);
    TDObjArray<POINT> expected;
    // The same ellipse with its lengths divided by 10. It lies wholly within the field, so the
    // points must agree one for one.
    EllipseToPolyline(Ellipse(2000, 1000, 500, 300, 30), &expected);
    ASSERT_EQ(path.GetCount(), expected.GetCount());
    ASSERT_GT(path.GetCount(), 8);
    for (int i = 0; i < path.GetCount(); ++i) {
        EXPECT_EQ(path.GetItem(i)->X, expected.GetItem(i)->x);
        EXPECT_EQ(path.GetItem(i)->Y, expected.GetItem(i)->y);
        EXPECT_EQ(path.GetItem(i)->Draw, i == 0 ? 0 : 1);
    }

    TDEngravePath polyline;
    TDGraphicEngineEngrave second(kScale100, &polyline);
    const TDRect clip(0, 0, 10, 10); // polylines are not clipped
    second.SetClipRect(&clip);
    TDMatPointArray points;
    points.Add(TDMatPoint(1000, 1000));
    // A single point makes no stroke, so not even a raised start is written.
    second.DrawPolyline(&points, false);
    EXPECT_EQ(polyline.GetCount(), 0);
    points.Add(TDMatPoint(2000, 1000));
    points.Add(TDMatPoint(2000, 2000));
    second.DrawPolyline(&points, false);
    second.DrawPolyline(&points, false); // no repeat test either
    EXPECT_EQ(Points(polyline), (std::vector<Seg>{{100, 100, 0},
                                                  {200, 100, 1},
                                                  {200, 200, 1},
                                                  {100, 100, 0},
                                                  {200, 100, 1},
                                                  {200, 200, 1}}));
}

TEST(EngraveEngine, ScreenOperationsLeaveThePathAlone) {
    TDEngravePath path;
    TDGraphicEngineEngrave engine(kScale100, &path);
    // Neither setter has an effect that can be read back: both getters go on returning 0.
    engine.SetColor(0x123456);
    engine.SetNodeSize(7);
    EXPECT_EQ(engine.GetColor(), 0);
    EXPECT_EQ(engine.GetNodeSize(), 0);
    TDMatPointArray points;
    points.Add(TDMatPoint(0, 0));
    points.Add(TDMatPoint(1000, 1000));
    // The shapes below have some extent, so an empty path shows that these calls write nothing,
    // not that there was nothing to draw.
    engine.DrawXorLine(Line(0, 0, 10, 10));
    engine.DrawXorPolyline(&points);
    engine.DrawXorRectangle(0, 0, 1000, 1000);
    engine.DrawNodeImage(0, 0, 1, false);
    engine.DrawXorFrame(Rect(0, 0, 1000, 1000));
    EXPECT_EQ(path.GetCount(), 0);
}

} // namespace
