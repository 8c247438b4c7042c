#include "vector/geometry/ellipse_runs.h"

#include "platform/surface/drawing_surface.h"
#include "vector/geometry/ellipse_walk.h"
#include "vector/geometry/geometry_helpers.h"
#include "vector/geometry/point_arrays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using Runs = std::vector<std::vector<POINT>>;

Runs RunsNear(const TDMatEllipse& ellipse, const RECT& rect, int reach = 0) {
    Runs runs;
    EllipseRunsNearRect(ellipse, rect, reach, [&](const POINT* points, int count) {
        runs.emplace_back(points, points + count);
    });
    return runs;
}

// The polylines drawn inverting with a one-pixel pen on an image of the rectangle: every pixel
// shows how often a segment crossed it, so a segment missing or drawn twice shows.
QImage Drawn(const Runs& runs, const RECT& rect) {
    platform::DrawingSurface surface(QSize(rect.right - rect.left, rect.bottom - rect.top));
    surface.SetROP2(platform::R2_NOT);
    for (std::vector<POINT> run : runs) {
        for (POINT& p : run)
            p = POINT{p.x - rect.left, p.y - rect.top};
        surface.Polyline(run.data(), int(run.size()));
    }
    return surface.Image();
}

Runs WholeOutline(const TDMatEllipse& ellipse) {
    TDObjArray<POINT> outline(0);
    EllipseToPolyline(ellipse, &outline);
    return {std::vector<POINT>(outline.GetItem(0), outline.GetItem(0) + outline.GetCount())};
}

std::vector<std::pair<int, int>> Flat(const Runs& runs) {
    std::vector<std::pair<int, int>> flat;
    for (const auto& run : runs) {
        for (const POINT& p : run)
            flat.emplace_back(p.x, p.y);
        flat.emplace_back(INT32_MIN, INT32_MIN); // between runs
    }
    return flat;
}

size_t PointCount(const Runs& runs) {
    size_t count = 0;
    for (const auto& run : runs)
        count += run.size();
    return count;
}

TEST(EllipseRuns, TheRunsDrawWhatTheWholeOutlineDrawsInTheRectangle) {
    std::mt19937 random(7);
    auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    const RECT rect{1000, 2000, 1160, 2120};
    const double angles[] = {0.0, 90.0, 30.0, -45.5, 180.0, 271.25};
    for (int i = 0; i < 400; ++i) {
        // An outline through a point of the rectangle (or just outside it), thin ones among them.
        const double rx = i % 7 == 0 ? std::floor(uniform(0, 4)) : std::floor(uniform(300, 5000));
        const double ry = std::floor(uniform(300, 5000));
        const double angle = i % 5 == 4 ? uniform(-360, 360) : angles[i % 6];
        const double u = uniform(0, 6.283185307179586), t = angle * 0.017453292519943295;
        const double px = uniform(rect.left - 20, rect.right + 20);
        const double py = uniform(rect.top - 20, rect.bottom + 20);
        const double mx = rx * std::cos(u), my = ry * std::sin(u);
        const TDMatEllipse ellipse{std::round(px - (std::cos(t) * mx + std::sin(t) * my)),
                                   std::round(py - (-std::sin(t) * mx + std::cos(t) * my)), rx, ry,
                                   angle};
        SCOPED_TRACE(std::to_string(i) + ": " + std::to_string(ellipse.CenterX) + " " +
                     std::to_string(ellipse.CenterY) + " " + std::to_string(rx) + " " +
                     std::to_string(ry) + " " + std::to_string(angle));
        const Runs runs = RunsNear(ellipse, rect);
        ASSERT_TRUE(Drawn(runs, rect) == Drawn(WholeOutline(ellipse), rect));
        // The points follow the outline near the rectangle: a few hundred, where the whole
        // outline has thousands.
        EXPECT_LT(PointCount(runs), 1500u);
    }
}

TEST(EllipseRuns, AHugeEllipseGivesOnlyThePointsNearTheRectangle) {
    // A circle of a radius of a hundred million pixels through a window of 320 x 240, and a
    // flat ellipse as long across it.
    const RECT window{0, 0, 320, 240};
    for (const TDMatEllipse& ellipse :
         {TDMatEllipse{160.0, 100000120.0, 1e8, 1e8, 0.0},
          TDMatEllipse{-82533401.0, -56464127.0, 1e8, 1e8, 33.0},
          TDMatEllipse{160.0, 120.0, 1e8, 2.0, 0.0}, TDMatEllipse{160.0, 120.0, 1e8, 2.0, 10.0}}) {
        const Runs runs = RunsNear(ellipse, window, 2);
        ASSERT_FALSE(runs.empty());
        EXPECT_LT(PointCount(runs), 4000u);
        for (const auto& run : runs) {
            // Each run starts and ends outside the window's reach.
            for (const POINT& end : {run.front(), run.back()})
                EXPECT_TRUE(end.x < -2 || end.y < -2 || end.x >= 322 || end.y >= 242);
        }
    }
    // An outline that passes the window by draws nothing in it.
    EXPECT_TRUE(RunsNear(TDMatEllipse{160.0, 100000400.0, 1e8, 1e8, 0.0}, window).empty());
}

TEST(EllipseRuns, AnEllipseSmallBesideTheRectangleIsGivenWhole) {
    const TDMatEllipse ellipse{500.0, 400.0, 180.0, 90.0, 20.0};
    EXPECT_EQ(Flat(RunsNear(ellipse, RECT{0, 0, 320, 240})), Flat(WholeOutline(ellipse)));
}

} // namespace

namespace {

// The quadrant of the outline as the midpoint walk gives it step by step, merged as the outline
// merges its points.
std::vector<POINT> SteppedQuadrant(double a, double b) {
    ellipse_walk::QuadrantSteps steps(a, b);
    std::vector<POINT> points(1); // room for one more point
    int n = 0;
    do {
        n = MergeOutlinePoint(points.data(), n, RoundToInt(steps.X()), RoundToInt(steps.Y()));
        points.resize(size_t(n) + 1);
    } while (steps.Next());
    points.resize(size_t(n));
    return points;
}

std::vector<POINT> WalkedQuadrant(const TDMatEllipse& ellipse) {
    std::vector<POINT> points;
    ellipse_walk::TDEllipseWalk(ellipse).Quadrant([&](const POINT& q) {
        points.push_back(q);
        return true;
    });
    return points;
}

} // namespace

// Straight runs are gone down at once, and the outline keeps every point stepping gives it:
// flat, thin and round ellipses, turned both ways, and thin ones longer than the walk's
// arithmetic holds exactly.
TEST(EllipseRuns, GoingDownAStraightRunAtOnceKeepsTheOutlinesPoints) {
    const double sizes[][2] = {{0, 1},      {0, 7},       {1, 1},     {1, 2},
                               {1, 5000},   {2, 9000},    {3, 40000}, {17, 3000},
                               {250, 4000}, {1200, 1300}, {5, 1e7},   {40, 2e6}};
    for (const auto& size : sizes) {
        for (const bool across : {false, true}) {
            const double a = size[0], b = size[1];
            SCOPED_TRACE(std::to_string(a) + " x " + std::to_string(b));
            const TDMatEllipse ellipse{0.0, 0.0, across ? b : a, across ? a : b, 0.0};
            EXPECT_EQ(Flat({WalkedQuadrant(ellipse)}), Flat({SteppedQuadrant(a, b)}));
        }
    }
}

// An ellipse as long as the outline of a window is wide or longer, but thinner than a pixel or
// a few pixels high (a drawing's ellipse kilometres long and a micrometre high), costs what the
// window shows: the walk does not go along its length. Given whole when short, it costs what its
// bends hold.
TEST(EllipseRuns, AFlatOrThinEllipseCostsWhatTheWindowShows) {
    const RECT window{0, 0, 1920, 1080};
    for (const double height : {0.0, 1.0, 2.0, 5.0}) {
        for (const double length : {3e3, 1.5e8, 2e9}) {
            for (const double angle : {0.0, 90.0, 30.0}) {
                SCOPED_TRACE(std::to_string(height) + " x " + std::to_string(length) + " at " +
                             std::to_string(angle));
                const TDMatEllipse ellipse{960.0, 540.0, length, height, angle};
                const uint64_t before = ellipse_walk::stepsTaken;
                const Runs runs = RunsNear(ellipse, window, 1);
                EXPECT_LT(ellipse_walk::stepsTaken - before, 20000u);
                EXPECT_FALSE(runs.empty());
                const uint64_t whole = ellipse_walk::stepsTaken;
                WholeOutline(ellipse);
                EXPECT_LT(ellipse_walk::stepsTaken - whole, 20000u);
            }
        }
    }
}

// A thin ellipse longer than the walk's arithmetic holds exactly (a few pixels high and tens of
// millions of pixels or more long: kilometres at a high zoom), along the axes or turned, with a
// window at its end, a tenth of its length in, or at its middle: its runs draw there what its
// whole outline draws, and both cost what the window shows.
TEST(EllipseRuns, AThinEllipseCostsWhatTheWindowShowsWhereverTheWindowLies) {
    const RECT window{0, 0, 640, 480};
    for (const double height : {1.0, 2.0, 7.0}) {
        for (const double length : {4e7, 2e8, 1e9}) {
            for (const double in : {0.0, 0.1, 0.5}) {
                for (const double angle : {0.0, 90.0, 30.0, -75.0}) {
                    SCOPED_TRACE(std::to_string(height) + " x " + std::to_string(length) + ", " +
                                 std::to_string(in) + " in, at " + std::to_string(angle));
                    // The outline's point that far in from the end of the long axis, turned as
                    // the outline turns it, lies at the window's middle.
                    const ellipse_walk::TDEllipseWalk walk(
                        TDMatEllipse{0.0, 0.0, length, height, angle});
                    const POINT middle = walk.Place(
                        height * std::sqrt(1.0 - (1.0 - in) * (1.0 - in)), length * (1.0 - in));
                    const TDMatEllipse ellipse{320.0 - middle.x, 240.0 - middle.y, length, height,
                                               angle};
                    const uint64_t before = ellipse_walk::stepsTaken;
                    const Runs runs = RunsNear(ellipse, window, 1);
                    EXPECT_LT(ellipse_walk::stepsTaken - before, 20000u);
                    const uint64_t whole = ellipse_walk::stepsTaken;
                    const Runs outline = WholeOutline(ellipse);
                    EXPECT_LT(ellipse_walk::stepsTaken - whole, 20000u);
                    const QImage drawn = Drawn(runs, window);
                    EXPECT_TRUE(drawn == Drawn(outline, window));
                    EXPECT_NE(drawn, Drawn({}, window));
                }
            }
        }
    }
}

// Where two quarters of the outline meet off the axis (a long radius with a fraction below a
// half ends the quarter a pixel past it), the outline's segment between the two mirrored points
// lies in a run: a window at each such join, and at the quarters' other ends, draws what the
// whole outline draws, for whole and fractional radii, along the axes and turned, thin ones
// longer than the walk's arithmetic holds exactly among them.
TEST(EllipseRuns, TheRunsKeepTheSegmentsWhereTheQuartersMeet) {
    const double sizes[][2] = {{2, 5000.25},    {5000.25, 2},  {40, 3000.1},  {1000.5, 2500.3},
                               {300, 4999.4},   {7.5, 1200.2}, {300, 4000},   {2, 5000.75},
                               {3000.45, 9},    {1200, 1300},  {0.5, 2600.2}, {60.25, 6000.25},
                               {3, 4e7 + 0.25}, {2e8 + 0.3, 5}};
    for (const auto& size : sizes) {
        for (const double angle : {0.0, 90.0, 30.0, -120.0}) {
            const TDMatEllipse ellipse{10000.0, 20000.0, size[0], size[1], angle};
            const Runs outline = WholeOutline(ellipse);
            const std::vector<POINT>& points = outline.front();
            const size_t quarter = points.size() / 4;
            for (const size_t at : {quarter - 1, quarter, 2 * quarter - 1, 3 * quarter - 1,
                                    3 * quarter, points.size() - 1}) {
                SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]) + " at " +
                             std::to_string(angle) + ", point " + std::to_string(at));
                const POINT& p = points[at];
                const RECT window{p.x - 80, p.y - 60, p.x + 80, p.y + 60};
                const QImage drawn = Drawn(RunsNear(ellipse, window), window);
                EXPECT_TRUE(drawn == Drawn(outline, window));
                EXPECT_NE(drawn, Drawn({}, window));
            }
        }
    }
}
