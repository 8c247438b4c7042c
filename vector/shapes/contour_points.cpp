/*
 * Moves, rotates, scales, edits and hit-tests arrays of contour points. The transformations work
 * on drawing coordinates and treat control points like any others, while the hit tests convert to
 * device pixels so that the tolerance is independent of zoom. A contour hit test goes from cheap
 * to costly: the box of all points, then the straight pairs, then a temporary Bezier curve for
 * each spline point. The editing functions keep two QSpline points from becoming neighbours.
 */
#include "vector/shapes/contour_points.h"

#include "platform/input/system_beep.h"
#include "vector/geometry/geometry_helpers.h"
#include "vector/geometry/graphic_engine.h"
#include "vector/shapes/vec_bezier_curve.h"
#include "vector/shapes/vec_object.h"

#include <algorithm>
#include <cmath>

namespace contour_detail {

TDMatQuad Box(const TDMatConturPointArray& points) {
    return vec_detail::BoxOfPoints(points);
}

void MoveAll(TDMatConturPointArray& points, double dx, double dy) {
    for (int i = 0; i < points.GetCount(); ++i) {
        points.GetItem(i)->X += dx;
        points.GetItem(i)->Y += dy;
    }
}

// Both offsets are taken before either coordinate is overwritten, since each result needs both.
// With 90 degrees about (0, 0), the point (1, 0) becomes (0, 1).
void RotateAll(TDMatConturPointArray& points, double cx, double cy, double degrees) {
    // TDMatPoint::RotateAbout with the sine and cosine taken once.
    const double a = degrees * kDegreesToRadians;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const int n = points.GetCount();
    TDMatConturPoint* p = n > 0 ? points.GetItem(0) : nullptr;
    for (int i = 0; i < n; ++i) {
        const double dx = p[i].X - cx;
        const double dy = p[i].Y - cy;
        p[i].X = c * dx - s * dy + cx;
        p[i].Y = s * dx + c * dy + cy;
    }
}

// Scales about (cx, cy) by moving that centre to the origin and back. With cx = 2 and sx = 3, X =
// 5 becomes 3, then 9, then 11.
void ScaleAll(TDMatConturPointArray& points, double cx, double cy, double sx, double sy) {
    MoveAll(points, -cx, -cy);
    for (int i = 0; i < points.GetCount(); ++i) {
        points.GetItem(i)->X *= sx;
        points.GetItem(i)->Y *= sy;
    }
    MoveAll(points, cx, cy);
}

namespace {
POINT Device(TDGraphicEngine* engine, const TDMatConturPoint& p) {
    return POINT{engine->WorldToDeviceX(p.X), engine->WorldToDeviceY(p.Y)};
}
} // namespace

int HitPoint(TDGraphicEngine* engine, const TDMatConturPointArray& points, double x, double y,
             int32_t tolerance) {
    if (!engine || tolerance < 0)
        return -1;
    // The 64-bit values keep the differences below from overflowing when device coordinates lie
    // far apart.
    const int64_t px = engine->WorldToDeviceX(x);
    const int64_t py = engine->WorldToDeviceY(y);
    for (int i = 0; i < points.GetCount(); ++i) {
        const POINT d = Device(engine, *points.GetItem(i));
        const int64_t dx = d.x - px, dy = d.y - py;
        if (WithinDeviceDistance(dx, dy, tolerance))
            return i;
    }
    return -1;
}

namespace {
// True when the device point lies outside the box of all points widened by the tolerance; the
// rule of both contour hit tests before any segment is looked at.
bool OutsideContourBox(TDGraphicEngine* engine, const TDMatConturPointArray& points, double x,
                       double y, int32_t px, int32_t py, int32_t tolerance) {
    const TDMatQuad box = Box(points);
    if (vec_detail::FarOutsideBox(engine, x, y, box.P1.X, box.P1.Y, box.P3.X, box.P3.Y, tolerance))
        return true;
    // Widened to 64 bits so that adding or subtracting the tolerance cannot overflow. The edge
    // itself still counts as inside: with tolerance 3 and a right edge at pixel 100, px = 103
    // passes and 104 is outside.
    const int64_t t = tolerance;
    return engine->WorldToDeviceY(box.P3.Y) < py - t || py + t < engine->WorldToDeviceY(box.P1.Y) ||
           engine->WorldToDeviceX(box.P3.X) < px - t || px + t < engine->WorldToDeviceX(box.P1.X);
}

// Needs at least one point, which both callers check first. A single point forms no pair and gives
// -1. The end of each pair is reused as the start of the next, so each point is converted only
// once.
int FirstPairHit(TDGraphicEngine* engine, const TDMatConturPointArray& points, int32_t px,
                 int32_t py, int32_t tolerance) {
    const int n = points.GetCount();
    POINT a = Device(engine, *points.GetItem(0));
    for (int i = 0; i + 1 < n; ++i) {
        const POINT b = Device(engine, *points.GetItem(i + 1));
        if (HitSegmentRule(px, py, tolerance, a.x, a.y, b.x, b.y))
            return i;
        a = b;
    }
    return -1;
}

// True when the Bezier curve through the three points of a spline segment at the resolution is
// hit.
bool HitSplineSegments(TDGraphicEngine* engine, const TDMatConturPointArray& points,
                       int32_t resolution, double x, double y, int32_t tolerance) {
    const int n = points.GetCount();
    // The first and last points are skipped because a control point needs a neighbour on both
    // sides. A QSpline point at index 3 gives a curve through the control points 2, 3 and 4.
    for (int i = 1; i + 1 < n; ++i) {
        if (!IsSpline(points.GetItem(i)))
            continue;
        TDVecBezierCurve curve;
        curve.SetResolution(resolution);
        for (int k = i - 1; k <= i + 1; ++k)
            curve.AddControlPoint(At(*points.GetItem(k)));
        curve.Update();
        curve.CalculateCurve();
        curve.Update();
        if (curve.HitTest(engine, x, y, tolerance))
            return true;
    }
    return false;
}
} // namespace

int HitPair(TDGraphicEngine* engine, const TDMatConturPointArray& points, double x, double y,
            int32_t tolerance) {
    if (!engine || points.GetCount() <= 0)
        return -1;
    const int32_t px = engine->WorldToDeviceX(x);
    const int32_t py = engine->WorldToDeviceY(y);
    if (OutsideContourBox(engine, points, x, y, px, py, tolerance))
        return -1;
    return FirstPairHit(engine, points, px, py, tolerance);
}

bool HitContour(TDGraphicEngine* engine, const TDMatConturPointArray& points, int32_t resolution,
                double x, double y, int32_t tolerance) {
    if (!engine || points.GetCount() <= 0)
        return false;
    const int32_t px = engine->WorldToDeviceX(x);
    const int32_t py = engine->WorldToDeviceY(y);
    // Every segment and every spline lies inside the box of the points: outside it nothing is hit.
    if (OutsideContourBox(engine, points, x, y, px, py, tolerance))
        return false;
    // The pairs include the straight legs to and from a control point, so a hit there counts even
    // where the curve runs elsewhere.
    if (FirstPairHit(engine, points, px, py, tolerance) >= 0)
        return true;
    return HitSplineSegments(engine, points, resolution, x, y, tolerance);
}

bool InsertPoint(TDMatConturPointArray& points, int index, const TDMatConturPoint& point) {
    if (index < 0)
        return false;
    // The new point will stand between the present items index - 1 and index, so both must be Line
    // points. A missing neighbour fails IsLine, which refuses a QSpline point at either end.
    if (point.Type == kConturPointQSpline &&
        !(IsLine(points.GetItem(index - 1)) && IsLine(points.GetItem(index))))
        return false;
    return points.Insert(index, point);
}

int ToggleRoundNode(TDMatConturPointArray& points, int index) {
    const int n = points.GetCount();
    // This also guarantees that both neighbours read below exist; with five points only indices 1
    // to 3 pass.
    if (index <= 0 || index >= n - 1)
        return 0;
    TDMatConturPoint* p = points.GetItem(index);
    if (p->Type == kConturPointQSpline) {
        p->Type = kConturPointLine;
        return 1;
    }
    // Only the change to QSpline needs this check, because a quadratic segment must start and end
    // on points that are not control points themselves. Going back to Line is possible regardless
    // of the neighbours.
    if (IsSpline(points.GetItem(index - 1)) || IsSpline(points.GetItem(index + 1))) {
        platform::MessageBeep(1);
        return 2;
    }
    p->Type = kConturPointQSpline;
    return 1;
}

} // namespace contour_detail
