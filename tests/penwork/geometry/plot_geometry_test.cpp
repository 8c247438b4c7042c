/*
 * Drives the plot engine through a PlotRig and checks the positions it keeps and the HP-GL it
 * writes. A user move is mapped by a transform, added to the exact position in fine units,
 * clipped, split into dashes and rounded to output units of 256 fine units, 100 to the millimetre.
 * Take hands over the text since the last call, so tests call it early to drop what the setup
 * wrote; TraceHpgl turns the text back into strokes. Pen mode 0 lifts the pen, modes 2 and 3 lower
 * it. Arcs, polar conversion, segment clipping and line type tables are checked here as well.
 */
#include "penwork/geometry/plot_geometry.h"

#include "plot_rig.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace penwork;

// Moves with the pen up are gathered and not written. Pen mode 3 writes their sum as one position:
// (10 + 5, 5 + 5) mm becomes PA1500,1000.
TEST(PlotGeometry, HeldMoveThenPenMode3WritesOneAbsolutePosition) {
    PlotRig rig;
    rig.engine.SetPenMode(0);
    rig.engine.MoveRelative(PlotRig::Mm(10, 5));
    rig.engine.MoveRelative(PlotRig::Mm(5, 5));
    EXPECT_EQ(rig.Take(), "");
    EXPECT_EQ(rig.engine.SetPenMode(3), 3);
    rig.engine.MoveRelative(PlotRig::Mm(1, 0));
    rig.engine.MoveRelative(PlotRig::Mm(0, 1));
    EXPECT_EQ(rig.Take(), "PA1500,1000;\n\n;PDPR100,0,0,100");
}

// Mode 2 differs from mode 3 in how the held move is written: as a relative PR with the pen still
// up, followed by pen down.
TEST(PlotGeometry, HeldMoveWithPenMode2IsARelativePenUpMove) {
    PlotRig rig;
    rig.engine.SetPenMode(0);
    rig.engine.MoveRelative(PlotRig::Mm(10, 5));
    rig.engine.SetPenMode(2);
    rig.engine.MoveRelative(PlotRig::Mm(1, 0));
    EXPECT_EQ(rig.Take(), "PR1000,500;\n;PDPR100,0");
}

TEST(PlotGeometry, HeldAbsoluteMoveIsWrittenOnceWhereTheDeviceIs) {
    PlotRig rig;
    rig.engine.SetPenMode(0);
    rig.engine.MoveAbsolute(PlotRig::Mm(20, 10));
    rig.engine.SetPenMode(2);
    rig.engine.MoveRelative(PlotRig::Mm(1, 0));
    rig.engine.FlushPlot();
    HpglTrace t = TraceHpgl(rig.Take());
    ASSERT_FALSE(t.strokes.empty());
    // 20 mm and then 1 mm must end at 2100. A held position written both as PA and as a relative
    // move would end further out.
    EXPECT_EQ(t.strokes.back().x1, 2100);
    EXPECT_EQ(t.strokes.back().y1, 1000);
    EXPECT_TRUE(t.strokes.back().down);
}

TEST(PlotGeometry, RoundingNeverAddsUp) {
    PlotRig rig;
    rig.engine.SetPenMode(3);
    rig.Take();
    // 100 fine units are less than half an output unit, so nothing is written. The next 100 make
    // 200, which rounds to one unit. Rounding each move by itself would give 0 twice and lose the
    // distance.
    rig.engine.MoveRelative({100, 0});
    EXPECT_EQ(rig.engine.GetEmittedPosition(), (PlotPoint{0, 0}));
    rig.engine.MoveRelative({100, 0});
    EXPECT_EQ(rig.engine.GetEmittedPosition(), (PlotPoint{256, 0}));
    EXPECT_EQ(rig.Take(), "PR1,0");

    struct Case {
        int32_t fine;
        int32_t units;
    };
    // Halves round away from zero on both sides: 128 gives 1 and -128 gives -1, while 384, one and
    // a half units, gives 2.
    const Case cases[] = {{127, 0},  {128, 1},   {383, 1},   {384, 2},
                          {-127, 0}, {-128, -1}, {-384, -2}, {25600, 100}};
    for (const Case& c : cases) {
        PlotRig r;
        r.engine.SetPenMode(3);
        r.Take();
        r.engine.MoveRelative({c.fine, -c.fine});
        EXPECT_EQ(r.engine.GetEmittedPosition(), (PlotPoint{c.units * 256, -c.units * 256}))
            << c.fine;
    }
}

// The engine follows the exact position outside the window while the device waits at the edge.
// From (15, 7) the line back crosses the edge at (10, 7), so the device, left at (10, 5), first
// moves up 2 mm with the pen raised and only then draws.
TEST(PlotGeometry, ClippingLiftsThePenAtTheEdgeAndReenters) {
    PlotRig rig;
    PlotRect window{0, 0, PlotRig::Mm(10, 10).x, PlotRig::Mm(10, 10).y};
    rig.engine.SetWindow(&window);
    rig.engine.SetPenMode(0);
    rig.engine.MoveRelative(PlotRig::Mm(5, 5));
    rig.engine.SetPenMode(3);
    rig.Take();
    rig.engine.MoveRelative(PlotRig::Mm(10, 0)); // leaves at x = 10
    EXPECT_TRUE(rig.engine.IsOutside());
    EXPECT_EQ(rig.Take(), "PR500,0;\nPU");
    rig.engine.MoveRelative(PlotRig::Mm(0, 2)); // wholly outside: nothing
    EXPECT_EQ(rig.Take(), "");
    rig.engine.MoveRelative(PlotRig::Mm(-10, 0)); // enters at x = 10, y = 7
    EXPECT_FALSE(rig.engine.IsOutside());
    EXPECT_EQ(rig.Take(), "PR0,200;\n;PDPR-500,0");
    EXPECT_EQ(rig.engine.GetPosition(), PlotRig::Mm(5, 7));
}

TEST(PlotGeometry, AbsoluteMovesWithThePenDownAndOutside) {
    PlotRig rig;
    // The offset is subtracted from what is written: 1 - (-5) = 6 mm gives PA600. The window is
    // compared with positions before the offset, so x = 0.5 mm lies inside it although 550 is
    // written.
    rig.engine.SetOriginOffset({-5 * 25600, 0});
    rig.engine.SetPenMode(3);
    rig.Take();
    rig.engine.MoveAbsolute(PlotRig::Mm(1, 2));
    EXPECT_EQ(rig.Take(), "PA600,200;\n");
    PlotRect window{0, 0, 25600, 25600};
    rig.engine.SetWindow(&window);
    rig.engine.MoveAbsolute(PlotRig::Mm(3, 0.5));
    // Wholly outside the window: no pen change, the absolute position all the same.
    EXPECT_EQ(rig.Take(), "PA800,50;\n");
    rig.engine.MoveAbsolute(PlotRig::Mm(0.5, 0.5)); // enters: the pen is down again at once
    EXPECT_EQ(rig.Take(), "PA550,50;\n");
}

TEST(PlotGeometry, SuppressedMovesOnlyTrackTheVirtualPosition) {
    PlotRig rig;
    rig.engine.SetPenMode(3);
    rig.Take();
    // SetSuppressed answers the former state, which lets a caller restore it.
    EXPECT_FALSE(rig.engine.SetSuppressed(true));
    rig.engine.MoveRelative(PlotRig::Mm(5, 0));
    rig.engine.MoveAbsolute({0x20000000, 0});
    EXPECT_TRUE(rig.engine.IsOutside());
    EXPECT_EQ(rig.engine.GetVirtualPosition(), (PlotPoint{0x20000000, 0}));
    rig.engine.FlushPlot();
    EXPECT_TRUE(rig.engine.SetSuppressed(false));
    EXPECT_FALSE(rig.engine.IsOutside());
    // The virtual position is dropped when suppression ends, and the engine goes on from the real
    // position it had before.
    EXPECT_EQ(rig.engine.GetPosition(), (PlotPoint{0, 0}));
    EXPECT_EQ(rig.Take(), "\nPU"); // the pen was lifted for the suppressed stretch only
}

TEST(PlotGeometry, OutOfRangeMovesAreRefusedAndChangeNothing) {
    PlotRig rig;
    PlotRect all{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    rig.engine.SetWindow(&all);
    rig.engine.SetPenMode(3);
    // 0x7FFFFF00 is the largest multiple of 256 in an int32_t. The allowed range is the same on
    // both sides, so INT32_MIN is refused while -0x7FFFFF00 is accepted below.
    rig.engine.MoveRelative({0x7FFFFF00, 0});
    rig.Take();
    EXPECT_EQ(rig.engine.MoveRelative({1, 0}), kBadArgument);
    EXPECT_EQ(rig.engine.MoveRelative({INT32_MAX, INT32_MIN}), kBadArgument);
    EXPECT_EQ(rig.engine.GetPosition(), (PlotPoint{0x7FFFFF00, 0}));
    EXPECT_EQ(rig.engine.MoveAbsolute({INT32_MIN, 0}), kBadArgument);
    // 1e6 mm would be 25600000000 fine units, far beyond 32 bits. NaN is refused too, before it
    // can reach an integer conversion.
    EXPECT_EQ(rig.engine.MoveUser({1e6, 0}, &rig.records.size), kBadArgument);
    EXPECT_EQ(rig.engine.MoveUser({NAN, 0}, nullptr), kBadArgument);
    EXPECT_EQ(rig.Take(), "");
    EXPECT_EQ(rig.engine.MoveRelative({-0x7FFFFF00, 0}), 0);
    EXPECT_EQ(rig.engine.MoveRelative({-0x7FFFFF00, 0}), 0);
    EXPECT_EQ(rig.engine.GetEmittedPosition(), (PlotPoint{-0x7FFFFF00, 0}));
}

// The low four bits describe the end point and the high four the start point: left 1, right 2,
// below 4, above 8. So 0x12 is a line that starts left of the window and ends right of it. 256 is
// added when no part is visible, and ClipSegment's points are then not compared.
TEST(PlotGeometry, ClipSegmentOutcodes) {
    const PlotRect w{0, 0, 100, 100};
    struct Case {
        PlotSegment in;
        int outcode;
        PlotSegment out;
    };
    // The last case has no side in common between its ends, so the outcodes alone cannot reject
    // it. Its line is y = x + 110, which is already at 110 where x reaches 0, above the corner.
    const Case cases[] = {
        {{10, 10, 90, 90}, 0, {10, 10, 90, 90}},
        {{50, 50, 150, 50}, 0x02, {50, 50, 100, 50}},
        {{50, 50, -50, 50}, 0x01, {50, 50, 0, 50}},
        {{50, 50, 50, 200}, 0x08, {50, 50, 50, 100}},
        {{-50, 50, 50, 50}, 0x10, {0, 50, 50, 50}},
        {{50, 150, 50, 50}, 0x80, {50, 100, 50, 50}},
        {{-100, 50, 200, 50}, 0x12, {0, 50, 100, 50}},
        {{50, 50, 150, 150}, 0x0A, {50, 50, 100, 100}},
        {{-10, -10, -20, 50}, 0x51 + 256, {-10, -10, -20, 50}},
        {{200, 10, 300, 90}, 0x22 + 256, {200, 10, 300, 90}},
        {{-50, 120, 120, 200}, 0x88 + 256 + 0x10 + 0x02, {-50, 120, 120, 200}},
        {{-60, 50, 60, 170}, 0x18 + 256, {-60, 50, 60, 170}}, // passes the corner outside
    };
    for (const Case& c : cases) {
        PlotSegment s = c.in;
        EXPECT_EQ(ClipSegment(w, s), c.outcode) << c.in.x0 << "," << c.in.y0;
        if (c.outcode < 256) {
            EXPECT_EQ(s.x0, c.out.x0);
            EXPECT_EQ(s.y0, c.out.y0);
            EXPECT_EQ(s.x1, c.out.x1);
            EXPECT_EQ(s.y1, c.out.y1);
        }
    }
}

TEST(PlotGeometry, PolarForm) {
    struct Case {
        int32_t x, y;
        int32_t angle, length;
    };
    // Angles are in 1/65536 degree, so 53.13 degrees is about 3481935. The positive x axis gives a
    // full turn, not 0; angle 0 is kept for the vector without length.
    const Case cases[] = {
        {0, 0, 0, 0},
        {1000, 0, kFullTurn, 1000},
        {0, 1000, kQuarterTurn, 1000},
        {-1000, 0, kHalfTurn, 1000},
        {0, -1000, kThreeQuarterTurn, 1000},
        {1000, 1000, 45 * kAngleUnit, 1414},
        {-1000, 1000, 135 * kAngleUnit, 1414},
        {-1000, -1000, 225 * kAngleUnit, 1414},
        {1000, -1000, 315 * kAngleUnit, 1414},
        {3000, 4000, 3481935, 4999}, // 53.13 degrees
    };
    for (const Case& c : cases) {
        Polar p = ToPolar(c.x, c.y);
        EXPECT_NEAR(p.angle, c.angle, 1) << c.x << "," << c.y;
        EXPECT_NEAR(p.length, c.length, 1) << c.x << "," << c.y;
    }
}

namespace {

// Draws a full circle about a centre at the given offset and answers the pen-down chords.
HpglTrace DrawCircle(PlotRig& rig, double cx, double cy) {
    rig.engine.SetPenMode(3);
    rig.Take();
    rig.engine.SetArcCenter({cx, cy});
    // An end point equal to the start asks for a full circle.
    rig.engine.SetArcEnd({0, 0});
    rig.engine.DrawArc(1, &rig.records.size);
    return TraceHpgl(rig.Take());
}

} // namespace

TEST(PlotGeometry, CircleStepsAndClosing) {
    struct Case {
        double radiusMm;
        size_t chords;
    };
    // Full turn / step, started at the first quarter degree after the start angle.
    const Case cases[] = {{25.0, 720}, {10.0, 240}, {0.1, 12}, {0.5, 36}, {1.0, 120}, {4.0, 120}};
    for (const Case& c : cases) {
        PlotRig rig;
        HpglTrace t = DrawCircle(rig, -c.radiusMm, 0);
        EXPECT_EQ(t.strokes.size(), c.chords) << c.radiusMm;
        // The circle has to end exactly on its start; a rounding error left here would shift
        // whatever is drawn next.
        EXPECT_EQ(t.x, 0) << c.radiusMm;
        EXPECT_EQ(t.y, 0) << c.radiusMm;
        EXPECT_EQ(rig.engine.Arc().absoluteCenter, PlotRig::Mm(-c.radiusMm, 0));
        // The start lies at the origin and the centre at x = -r, so adding r gives the distance
        // from the centre. One output unit is allowed for rounding.
        double r = c.radiusMm * 100;
        for (const HpglStroke& s : t.strokes)
            EXPECT_NEAR(std::hypot(s.x1 + r, double(s.y1)), r, 1.0);
    }
}

// Direction 1 runs counterclockwise and -1 clockwise in user coordinates. Starting at the right
// end of the circle, counterclockwise goes up first; mirroring reverses what the device sees.
TEST(PlotGeometry, ArcDirectionsAndMirroring) {
    struct Case {
        uint8_t mirror;
        int16_t direction;
        int firstDySign;
    };
    const Case cases[] = {{0, 1, 1}, {0, -1, -1}, {1, 1, -1}, {1, -1, 1}};
    for (const Case& c : cases) {
        PlotRig rig;
        CoordinateRecord coord;
        coord.mirror = c.mirror;
        rig.Setup(coord, {}, {});
        rig.engine.SetPenMode(3);
        rig.Take();
        // Centre 10 mm to the left on the device: -10 mm unmirrored, +10 mm mirrored.
        rig.engine.SetArcCenter({c.mirror ? 10.0 : -10.0, 0});
        rig.engine.SetArcSweep(90);
        rig.engine.DrawArc(c.direction, &rig.records.size);
        HpglTrace t = TraceHpgl(rig.Take());
        ASSERT_FALSE(t.strokes.empty());
        int64_t dy = t.strokes.front().y1 - t.strokes.front().y0;
        EXPECT_EQ(dy > 0 ? 1 : -1, c.firstDySign) << int(c.mirror) << " " << c.direction;
        // A quarter circle ends a radius across and a radius up or down.
        EXPECT_EQ(t.x, -1000);
        EXPECT_EQ(t.y, 1000 * c.firstDySign);
    }
}

// Sweeps are reduced to a positive angle below 360, so -90 becomes 270 and 450 becomes 90. A
// remainder of 0 means a full circle, not an empty arc.
TEST(PlotGeometry, ArcToAnEndPointAndSweepsTakenModulo360) {
    PlotRig rig;
    rig.engine.SetArcSweep(-90);
    EXPECT_EQ(rig.engine.Arc().sweep, 270 * kAngleUnit);
    rig.engine.SetArcSweep(450);
    EXPECT_EQ(rig.engine.Arc().sweep, 90 * kAngleUnit);
    rig.engine.SetArcSweep(0);
    EXPECT_EQ(rig.engine.Arc().mode, ArcMode::FullCircle);

    rig.engine.SetPenMode(3);
    rig.Take();
    rig.engine.SetArcCenter({0, 5});
    rig.engine.SetArcEnd({0, 10});
    rig.engine.DrawArc(-1, nullptr); // half circle clockwise through (-5, 5)... on the left
    HpglTrace t = TraceHpgl(rig.Take());
    EXPECT_EQ(t.x, 0);
    EXPECT_EQ(t.y, 1000);
    int64_t minX = 0, maxX = 0;
    for (const HpglStroke& s : t.strokes) {
        minX = std::min(minX, s.x1);
        maxX = std::max(maxX, s.x1);
    }
    EXPECT_EQ(minX, -500);
    EXPECT_EQ(maxX, 0);

    // A second arc after the pen moved stays about the same centre.
    rig.engine.SetArcSweep(180);
    rig.engine.DrawArc(-1, nullptr);
    t = TraceHpgl(rig.Take());
    EXPECT_EQ(t.x, 0);
    EXPECT_EQ(t.y, -1000);
}

// With the centre on the pen there is no radius and no direction to start from, so the arc ends
// before it writes or moves.
TEST(PlotGeometry, ZeroRadiusArcDrawsNothing) {
    PlotRig rig;
    rig.engine.SetPenMode(3);
    rig.Take();
    rig.engine.SetArcCenter({0, 0});
    rig.engine.DrawArc(1, nullptr);
    EXPECT_EQ(rig.Take(), "");
    EXPECT_EQ(rig.engine.GetPosition(), (PlotPoint{0, 0}));
}

TEST(PlotGeometry, EllipseThroughUnequalScaling) {
    PlotRig rig;
    CoordinateRecord coord;
    coord.factorX = 2.0;
    rig.Setup(coord, {}, {});
    HpglTrace t = DrawCircle(rig, 0, 10);
    int64_t minX = 0, maxX = 0, maxY = 0;
    for (const HpglStroke& s : t.strokes) {
        minX = std::min(minX, s.x1);
        maxX = std::max(maxX, s.x1);
        maxY = std::max(maxY, s.y1);
    }
    // The centre is 10 mm above the start. In x the radius is doubled to 20 mm, giving 2000 either
    // way; in y the circle spans 0 to 20 mm.
    EXPECT_NEAR(minX, -2000, 2);
    EXPECT_NEAR(maxX, 2000, 2);
    EXPECT_NEAR(maxY, 2000, 2);
    EXPECT_EQ(t.x, 0);
    EXPECT_EQ(t.y, 0);
    EXPECT_EQ(t.strokes.size(), 240u); // step by the smaller size factor: radius 10 mm
}

namespace {

// Pen-down runs of a straight dashed line along x, in output units.
std::vector<int64_t> DashRuns(int16_t type, double lengthMm) {
    PlotRig rig;
    LineTypeRecord lt;
    lt.type = type;
    rig.Setup({}, {}, lt);
    rig.engine.SetPenMode(0);
    rig.engine.SetPenMode(3);
    rig.engine.MoveUser({lengthMm, 0}, &rig.records.size);
    rig.engine.FlushPlot();
    HpglTrace t = TraceHpgl(rig.Take());
    std::vector<int64_t> runs;
    // Neighbouring strokes with the pen down belong to one dash and are added up. Starting from
    // false guarantees that a first run exists before back() is used.
    bool last = false;
    for (const HpglStroke& s : t.strokes) {
        if (s.down && last)
            runs.back() += s.x1 - s.x0;
        else if (s.down)
            runs.push_back(s.x1 - s.x0);
        last = s.down;
    }
    return runs;
}

} // namespace

TEST(PlotGeometry, LineTypes) {
    // Height 3.5 mm: A = P = 89600 fine units (3.5 mm).
    EXPECT_EQ(DashRuns(1, 10), (std::vector<int64_t>{1000}));
    // The dash is 0.9 and the gap 0.3 of 350 units, so dashes start at 0, 420 and 840. The line
    // ends at 1000 and cuts the third to 160.
    EXPECT_EQ(DashRuns(2, 10), (std::vector<int64_t>{315, 315, 160}));
    // A long dash, a gap and one dot per pattern of 7 mm.
    EXPECT_EQ(DashRuns(3, 14), (std::vector<int64_t>{490, 2, 490, 2}));
    std::vector<int64_t> sixteen = DashRuns(16, 26);
    // The count below reads up to the fifteenth run and the last check the sixteenth, so a shorter
    // result has to stop the test here. The 14 dots lie between two long dashes.
    ASSERT_GE(sixteen.size(), 16u);
    EXPECT_EQ(sixteen[0], 490);
    EXPECT_EQ(std::count(sixteen.begin() + 1, sixteen.begin() + 15, 2), 14);
    EXPECT_EQ(sixteen[15], 490);
    // Dots start at 0, 350 and 700; the next would be at 1050, past the end of the line.
    EXPECT_EQ(DashRuns(257, 10), (std::vector<int64_t>{2, 2, 2}));
    EXPECT_EQ(DashRuns(258, 7), (std::vector<int64_t>{175, 175}));
    EXPECT_EQ(DashRuns(260, 3.5), (std::vector<int64_t>{280, 2}));
    EXPECT_EQ(DashRuns(999, 10), (std::vector<int64_t>{1000}));
}

TEST(PlotGeometry, VertexDotsMarkEverySegmentStart) {
    PlotRig rig;
    LineTypeRecord lt;
    lt.type = 256;
    rig.Setup({}, {}, lt);
    rig.engine.SetPenMode(0);
    rig.engine.SetPenMode(3);
    rig.engine.MoveUser({5, 0}, &rig.records.size);
    rig.engine.MoveUser({0, 5}, &rig.records.size);
    rig.engine.FlushPlot();
    HpglTrace t = TraceHpgl(rig.Take());
    std::vector<HpglStroke> down;
    for (const HpglStroke& s : t.strokes)
        if (s.down)
            down.push_back(s);
    ASSERT_EQ(down.size(), 2u);
    // Each dot is two output units long and runs along x even where the segment goes up, as the
    // second does. The dot must not shift the path, so the end is still at (500, 500).
    EXPECT_EQ(down[0].x0, 0);
    EXPECT_EQ(down[0].x1, 2);
    EXPECT_EQ(down[1].x0, 500);
    EXPECT_EQ(down[1].y0, 0);
    EXPECT_EQ(down[1].x1, 502);
    EXPECT_EQ(t.x, 500);
    EXPECT_EQ(t.y, 500);
}

TEST(PlotGeometry, DashPhaseRunsOnOutsideTheWindow) {
    // The same line drawn with a window cutting its middle keeps the pattern where it shows.
    std::vector<int64_t> whole = DashRuns(2, 20);
    PlotRig rig;
    LineTypeRecord lt;
    lt.type = 2;
    rig.Setup({}, {}, lt);
    PlotRect window{0, -25600, 5 * 25600, 25600};
    rig.engine.SetWindow(&window);
    rig.engine.SetPenMode(0);
    rig.engine.SetPenMode(3);
    rig.engine.MoveUser({20, 0}, &rig.records.size);
    HpglTrace t = TraceHpgl(rig.Take());
    std::vector<int64_t> runs;
    bool last = false;
    for (const HpglStroke& s : t.strokes) {
        if (s.down && last)
            runs.back() += s.x1 - s.x0;
        else if (s.down)
            runs.push_back(s.x1 - s.x0);
        last = s.down;
    }
    // The second dash starts at 315 + 105 = 420 and is cut by the window edge at 500, leaving 80.
    // The later dashes lie outside and must not show.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], whole[0]);
    EXPECT_EQ(runs[1], 500 - 420);
}

TEST(PlotGeometry, DrawnBoxInTheUnrotatedFrame) {
    PlotRig rig;
    CoordinateRecord coord;
    coord.angle = 90;
    rig.Setup(coord, {}, {});
    PlotPoint origin{0, 0};
    // With true, tracking starts at the current position and the given point is stored as the
    // origin; with false, tracking stops and the stored origin is written back into the argument.
    rig.engine.BeginBox(true, origin);
    EXPECT_EQ(rig.engine.GetDrawnBox(), (PlotRect{0, 0, 0, 0}));
    rig.engine.SetPenMode(3);
    rig.engine.MoveAbsolute({0, 25600});
    rig.engine.MoveAbsolute({-51200, 25600});
    // Rotated a quarter turn: device y is the frame's x, device -x its y.
    EXPECT_EQ(rig.engine.GetDrawnBox(), (PlotRect{0, 0, 25600, 51200}));
    rig.engine.AddBoxPoint({-256, 0});
    // Marked points have a box of their own, which starts at the first marked point and not at the
    // origin. Device (-256, 0) becomes (0, 256) in the frame.
    EXPECT_EQ(rig.engine.GetMarkedBox(), (PlotRect{0, 256, 0, 256}));
    PlotPoint out{};
    rig.engine.BeginBox(false, out);
    EXPECT_EQ(out, origin);
    EXPECT_FALSE(rig.engine.Flags() & kTrackBox);
}

TEST(PlotGeometry, ResetGeometryAndDeferredMoves) {
    PlotRig rig;
    rig.engine.SetPenMode(0);
    rig.engine.MoveRelative({25600, 0});
    // The answer is the former setting. The held move has to be written before the mode changes,
    // since later pen-up moves go straight to the output.
    EXPECT_TRUE(rig.engine.SetDeferredMoves(false)); // flushes the held move
    EXPECT_EQ(rig.Take(), "PA100,0;\n");
    rig.engine.MoveRelative({25600, 0}); // immediate pen-up move
    EXPECT_EQ(rig.Take(), "PR100,0");
    EXPECT_FALSE(rig.engine.SetDeferredMoves(true));
    PlotRect w{1, 2, 3, 4};
    rig.engine.SetWindow(&w);
    // A reset restores the default window, both positions and the solid line type together.
    rig.engine.ResetGeometry();
    EXPECT_EQ(rig.engine.GetWindow(), DefaultWindow());
    EXPECT_EQ(rig.engine.GetPosition(), (PlotPoint{0, 0}));
    EXPECT_EQ(rig.engine.GetEmittedPosition(), (PlotPoint{0, 0}));
    EXPECT_EQ(rig.engine.LineType().type, kSolidLineType);
}

TEST(PlotGeometry, MoveUserMapsAndRemembersCharacterVectors) {
    PlotRig rig;
    rig.engine.SetPenMode(3);
    rig.engine.MoveUser({1.5, 2.0}, &rig.records.character);
    EXPECT_EQ(rig.engine.CurrentTransform(), &rig.records.character);
    EXPECT_EQ(rig.engine.GetLastCharVector().x, 1.5);
    // Character record at height 3.5 and glyph unit 0.1: one glyph unit is 0.35 mm.
    EXPECT_EQ(rig.engine.GetPosition(), (PlotPoint{13440, 17920}));
    // Without a transform the size record is used and becomes the current one. It is unscaled
    // here, so 1.0 adds 25600.
    rig.engine.MoveUser({1.0, 0}, nullptr);
    EXPECT_EQ(rig.engine.CurrentTransform(), &rig.records.size);
    EXPECT_EQ(rig.engine.GetPosition(), (PlotPoint{13440 + 25600, 17920}));
    rig.engine.ClearLastCharVector();
    EXPECT_EQ(rig.engine.GetLastCharVector().x, 0.0);
    // The conversion back uses the inverse of the size record, which the move before made current;
    // -51200 fine units are -2 mm.
    UserVector u = rig.engine.DeviceToUser({25600, -51200});
    EXPECT_DOUBLE_EQ(u.x, 1.0);
    EXPECT_DOUBLE_EQ(u.y, -2.0);
}

TEST(PlotGeometry, LineTypeTables) {
    struct Case {
        int type;
        int32_t a, p;
        int16_t result;
        LineTypeElement first, second;
    };
    const Case cases[] = {
        {1, 1000, 1000, 1, {0, INT32_MAX, 1}, {0, 0, 0}},
        {2, 1000, 2000, 2, {1800, 300, 1}, {0, 0, 0}},
        {5, 10000, 10000, 5, {14000, 3000, 1}, {512, 2488, 3}},
        {257, 0, 5120, 257, {512, 4608, 1}, {0, 0, 0}},
        {258, 0, 1001, 258, {500, 501, 1}, {0, 0, 0}},
        {259, 0, 1000, 259, {700, 300, 1}, {0, 0, 0}},
        {261, 0, 10000, 261, {7000, 1000, 1}, {1000, 1000, 1}},
        {999, 1000, 1000, 1, {0, INT32_MAX, 1}, {0, 0, 0}},
        // Lengths that would be negative count as none, so the pen never steps back.
        {3, 1000, 1000, 3, {1400, 300, 1}, {512, 0, 1}},
        // A pattern without any length would never advance: solid.
        {258, 0, 0, 1, {0, INT32_MAX, 1}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        LineTypeTable table{};
        // The answer is the type really in force, so an unknown type such as 999 comes back as 1.
        EXPECT_EQ(BuildLineType(table, c.type, c.a, c.p), c.result) << c.type;
        EXPECT_EQ(table[0].on, c.first.on) << c.type;
        EXPECT_EQ(table[0].off, c.first.off) << c.type;
        EXPECT_EQ(table[0].repeats, c.first.repeats) << c.type;
        EXPECT_EQ(table[1].on, c.second.on) << c.type;
        EXPECT_EQ(table[1].off, c.second.off) << c.type;
        EXPECT_EQ(table[1].repeats, c.second.repeats) << c.type;
    }
    LineTypeTable kept{};
    kept[0] = {7, 8, 9};
    EXPECT_EQ(BuildLineType(kept, 256, 1, 1), 256);
    EXPECT_EQ(kept[0].on, 7); // vertex dots leave the table alone
}
