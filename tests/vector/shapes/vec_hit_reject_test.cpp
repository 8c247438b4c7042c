// The hit tests of lines and polygons reject far objects in drawing units before converting their
// points. These tests hold them against a plain device-pixel test, written from the hit rules, for
// probes at the tolerance boundary and at the pixel boundaries where rounding flips, on engines
// with odd scales and origins, one that rounds to whole micrometres first, and one whose device
// coordinates saturate.

#include "recording_engine.h"

#include "vector/geometry/geometry_helpers.h"
#include "vector/shapes/vec_line.h"
#include "vector/shapes/vec_polygon.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

using test_support::RecordingEngine;

namespace {

// An engine that rounds drawing coordinates to whole micrometres before mapping them.
class MicrometreEngine : public RecordingEngine {
public:
    using RecordingEngine::RecordingEngine;
    int32_t WorldToDeviceX(double x) override {
        return RecordingEngine::WorldToDeviceX(RoundToInt(x));
    }
    int32_t WorldToDeviceY(double y) override {
        return RecordingEngine::WorldToDeviceY(RoundToInt(y));
    }
};

// The line rule in device pixels, every point converted.
bool DeviceLineHit(TDGraphicEngine& e, const TDMatLine& l, double x, double y, int32_t t) {
    const int64_t px = e.WorldToDeviceX(x), py = e.WorldToDeviceY(y);
    const int32_t ax = e.WorldToDeviceX(l.P1.X), ay = e.WorldToDeviceY(l.P1.Y);
    const int32_t bx = e.WorldToDeviceX(l.P2.X), by = e.WorldToDeviceY(l.P2.Y);
    const int64_t xlo = l.P1.X < l.P2.X ? ax : bx, xhi = l.P1.X < l.P2.X ? bx : ax;
    const int64_t ylo = l.P1.Y < l.P2.Y ? ay : by, yhi = l.P1.Y < l.P2.Y ? by : ay;
    if (yhi < py - t || py + t < ylo || xhi < px - t || px + t < xlo)
        return false;
    if (bx == ax || by == ay)
        return true;
    return LineMeetsCircle(int32_t(px), int32_t(py), t, ax, ay, bx, by);
}

// The polygon rule in device pixels: the first segment hit after the box test, -1 when none.
int DevicePolygonSegment(TDGraphicEngine& e, const TDVecPolygon& polygon, double x, double y,
                         int32_t t) {
    const TDMatPointArray& points = polygon.GetPoints();
    const int n = points.GetCount();
    if (n <= 0)
        return -1;
    const TDMatQuad box = polygon.GetBoundingCorners();
    const int64_t px = e.WorldToDeviceX(x), py = e.WorldToDeviceY(y);
    if (e.WorldToDeviceY(box.P3.Y) < py - t || py + t < e.WorldToDeviceY(box.P1.Y) ||
        e.WorldToDeviceX(box.P3.X) < px - t || px + t < e.WorldToDeviceX(box.P1.X))
        return -1;
    for (int i = 0; i + 1 < n; ++i) {
        const TDMatPoint& a = *points.GetItem(i);
        const TDMatPoint& b = *points.GetItem(i + 1);
        if (HitSegmentRule(int32_t(px), int32_t(py), t, e.WorldToDeviceX(a.X),
                           e.WorldToDeviceY(a.Y), e.WorldToDeviceX(b.X), e.WorldToDeviceY(b.Y)))
            return i;
    }
    return -1;
}

struct EngineCase {
    const char* name;
    double scale, originX, originY;
    bool micrometres; // rounds to whole micrometres first
    double spread;    // drawing units around the origin where objects lie
};

const EngineCase kEngines[] = {
    {"one micrometre a pixel", 1.0, 0.0, 0.0, false, 400.0},
    {"screen-like, odd origin", 10.0, 3.3, -7.7, false, 4000.0},
    {"odd scale", 7.37, 1234.5, -987.25, false, 3000.0},
    {"zoomed in", 0.4, 0.1, 0.2, false, 200.0},
    {"96 dpi, whole micrometres first", 264.5833, -500.0, 250.0, true, 100000.0},
    {"fine scale, whole micrometres first", 0.75, 0.3, 0.6, true, 300.0},
    {"saturating device range", 1e-3, 0.0, 0.0, false, 4.3e6},
};

// Hit tests of random lines and polygons, answered with and without the quick reject, agree.
// Coordinates fall on half-pixel boundaries (where rounding flips) or near them, and the probes
// lie around the objects' boxes at the tolerance and a few pixels either side.
TEST(VecHitReject, AnswersAsTheDeviceTestNearEdgesAndRounding) {
    for (const EngineCase& c : kEngines) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<RecordingEngine> engine =
            c.micrometres ? std::make_unique<MicrometreEngine>(c.scale, c.originX, c.originY)
                          : std::make_unique<RecordingEngine>(c.scale, c.originX, c.originY);
        std::mt19937 random(7);
        std::uniform_real_distribution<double> where(-c.spread, c.spread);
        std::uniform_int_distribution<int> pick(0, 3);
        // A coordinate on or next to a half-pixel boundary, or anywhere.
        auto snap = [&](double v, double origin) {
            const double half = origin + (std::floor((v - origin) / c.scale) + 0.5) * c.scale;
            const double nudge[] = {0.0, -1e-7 * c.scale, 1e-7 * c.scale};
            const int k = pick(random);
            return k == 3 ? v : half + nudge[k];
        };
        auto pointNear = [&](double x, double y) {
            return TDMatPoint(snap(x, c.originX), snap(y, c.originY));
        };
        int hits = 0, misses = 0;
        for (int object = 0; object < 300; ++object) {
            const int32_t t = std::array<int32_t, 5>{0, 1, 3, 5, 12}[size_t(object % 5)];
            const TDMatPoint a = pointNear(where(random), where(random));
            const double reach = c.scale * 40.0;
            std::uniform_real_distribution<double> step(-reach, reach);
            TDVecLine line;
            line.SetPoints(a, pointNear(a.X + step(random), a.Y + step(random)));
            TDVecPolygon polygon;
            TDMatPoint p = a;
            for (int k = 0; k < 3; ++k) {
                polygon.AddPoint(p);
                p = pointNear(p.X + step(random), p.Y + step(random));
            }
            // Probes at t - 1 .. t + 3 pixels outside each edge of the box, and inside it.
            const TDMatQuad box = polygon.GetBoundingCorners();
            const TDMatQuad lineBox = line.GetBoundingCorners();
            std::vector<TDMatPoint> probes;
            for (const TDMatQuad* q : {&box, &lineBox}) {
                const double minX = std::min(q->P1.X, q->P3.X), maxX = std::max(q->P1.X, q->P3.X);
                const double minY = std::min(q->P1.Y, q->P3.Y), maxY = std::max(q->P1.Y, q->P3.Y);
                std::uniform_real_distribution<double> alongX(minX - reach, maxX + reach);
                std::uniform_real_distribution<double> alongY(minY - reach, maxY + reach);
                for (int d = t - 1; d <= t + 3; ++d) {
                    const double off = d * c.scale;
                    probes.push_back(pointNear(minX - off, alongY(random)));
                    probes.push_back(pointNear(maxX + off, alongY(random)));
                    probes.push_back(pointNear(alongX(random), minY - off));
                    probes.push_back(pointNear(alongX(random), maxY + off));
                    probes.push_back(pointNear(minX - off, minY - off));
                    probes.push_back(pointNear(maxX + off, maxY + off));
                }
                probes.push_back(pointNear(alongX(random), alongY(random)));
            }
            for (const TDMatPoint& probe : probes) {
                const bool expected = DeviceLineHit(*engine, line.GetLine(), probe.X, probe.Y, t);
                ASSERT_EQ(line.HitTest(engine.get(), probe.X, probe.Y, t), expected)
                    << "line " << line.GetLine().P1.X << "," << line.GetLine().P1.Y << " "
                    << line.GetLine().P2.X << "," << line.GetLine().P2.Y << " probe " << probe.X
                    << "," << probe.Y << " tolerance " << t;
                const int segment = DevicePolygonSegment(*engine, polygon, probe.X, probe.Y, t);
                ASSERT_EQ(polygon.HitSegment(engine.get(), probe.X, probe.Y, t), segment)
                    << "probe " << probe.X << "," << probe.Y << " tolerance " << t;
                ASSERT_EQ(polygon.HitTest(engine.get(), probe.X, probe.Y, t), segment >= 0);
                (expected ? hits : misses)++;
            }
        }
        // The probes straddle the boundary: both answers occur often.
        EXPECT_GT(hits, 500);
        EXPECT_GT(misses, 500);
    }
}

// Where the device coordinates of probe and line both saturate at the int32 range, the device
// test sees one pixel and hits; the quick reject must leave that to it.
TEST(VecHitReject, LeavesSaturatedDeviceCoordinatesToTheDeviceTest) {
    RecordingEngine engine(1e-3);
    TDVecLine line;
    line.SetPoints(TDMatPoint(3e6, 3e6), TDMatPoint(3.1e6, 3.2e6));
    ASSERT_TRUE(DeviceLineHit(engine, line.GetLine(), 5e6, 5e6, 5));
    EXPECT_TRUE(line.HitTest(&engine, 5e6, 5e6, 5));
    TDVecPolygon polygon;
    polygon.AddPoint(TDMatPoint(-3e6, -3e6));
    polygon.AddPoint(TDMatPoint(-3.1e6, -3.2e6));
    EXPECT_EQ(polygon.HitSegment(&engine, -5e6, -5e6, 5), 0);
}

// An end that is not a number: the quick reject judges the other end only as the device test does.
TEST(VecHitReject, LineWithAnEndThatIsNotANumber) {
    RecordingEngine engine(10.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const TDMatLine& l : {TDMatLine(TDMatPoint(5000, 5000), TDMatPoint(nan, nan)),
                               TDMatLine(TDMatPoint(nan, nan), TDMatPoint(5000, 5000))})
        for (const TDMatPoint& probe :
             {TDMatPoint(0, 0), TDMatPoint(9000, 9000), TDMatPoint(2500, 2500)}) {
            TDVecLine line;
            line.SetLine(l);
            EXPECT_EQ(line.HitTest(&engine, probe.X, probe.Y, 5),
                      DeviceLineHit(engine, l, probe.X, probe.Y, 5))
                << probe.X;
        }
}

} // namespace
