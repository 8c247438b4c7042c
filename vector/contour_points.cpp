/*
 * Transforms, hit-tests and edits an array of contour points in place. HitPoint and HitPair take
 * the pick in world coordinates and convert it and the points to device pixels before comparing. A
 * spline point is the control point of a curve that ends at its two neighbours, so the editing
 * functions refuse to put one beside another, and HitSplineSegments builds each curve from three
 * consecutive points.
 */
#include "vector/contour_points.h"

#include "platform/system_beep.h"
#include "vector/geometry_helpers.h"
#include "vector/graphic_engine.h"
#include "vector/vec_bezier_curve.h"
#include "vector/vec_object.h"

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

void RotateAll(TDMatConturPointArray& points, double cx, double cy, double degrees) {
    // TDMatPoint::RotateAbout with the sine and cosine taken once.
    const double a = degrees * kDegreesToRadians;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const int n = points.GetCount();
    // Walking by raw pointer needs the points stored contiguously; an empty array is not asked for
    // item 0.
    TDMatConturPoint* p = n > 0 ? points.GetItem(0) : nullptr;
    for (int i = 0; i < n; ++i) {
        const double dx = p[i].X - cx;
        const double dy = p[i].Y - cy;
        // Both offsets are taken before this write, so Y still uses the old X. At 90 degrees about
        // (0, 0), the point (1, 0) goes to (0, 1).
        p[i].X = c * dx - s * dy + cx;
        p[i].Y = s * dx + c * dy + cy;
    }
}

void ScaleAll(TDMatConturPointArray& points, double cx, double cy, double sx, double sy) {
    // With cx 10 and sx 2, an x of 13 becomes 3, then 6, then 16.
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
    const int64_t px = engine->WorldToDeviceX(x);
    const int64_t py = engine->WorldToDeviceY(y);
    for (int i = 0; i < points.GetCount(); ++i) {
        const POINT d = Device(engine, *points.GetItem(i));
        const int64_t dx = d.x - px, dy = d.y - py;
        // Tolerance 5 accepts an offset of (3, 4), as 25 <= 25. The first match in array order
        // wins, not the nearest.
        if (dx * dx + dy * dy <= int64_t(tolerance) * tolerance)
            return i;
    }
    return -1;
}

int HitPair(TDGraphicEngine* engine, const TDMatConturPointArray& points, double x, double y,
            int32_t tolerance) {
    const int n = points.GetCount();
    if (!engine || n <= 0)
        return -1;
    const TDMatQuad box = Box(points);
    const int64_t t = tolerance;
    const int32_t px = engine->WorldToDeviceX(x);
    const int32_t py = engine->WorldToDeviceY(y);
    // Cheap rejection before the segment walk, with P1 as the low corner and P3 as the high one in
    // device pixels. The 64-bit t keeps px + t from overflowing.
    if (engine->WorldToDeviceY(box.P3.Y) < py - t || py + t < engine->WorldToDeviceY(box.P1.Y) ||
        engine->WorldToDeviceX(box.P3.X) < px - t || px + t < engine->WorldToDeviceX(box.P1.X))
        return -1;
    POINT a = Device(engine, *points.GetItem(0));
    for (int i = 0; i + 1 < n; ++i) {
        const POINT b = Device(engine, *points.GetItem(i + 1));
        if (HitSegmentRule(px, py, tolerance, a.x, a.y, b.x, b.y))
            return i;
        a = b;
    }
    return -1;
}

bool HitSplineSegments(TDGraphicEngine* engine, const TDMatConturPointArray& points,
                       int32_t resolution, double x, double y, int32_t tolerance) {
    const int n = points.GetCount();
    // The end points are skipped because a curve needs a neighbour on each side.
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

bool InsertPoint(TDMatConturPointArray& points, int index, const TDMatConturPoint& point) {
    if (index < 0)
        return false;
    if (point.Type == kConturPointQSpline &&
        !(IsLine(points.GetItem(index - 1)) && IsLine(points.GetItem(index))))
        return false;
    return points.Insert(index, point);
}

// Returns 0 for an end point or an index out of range, 1 when the type was switched, and 2 when a
// spline neighbour forbids it.
int ToggleRoundNode(TDMatConturPointArray& points, int index) {
    const int n = points.GetCount();
    if (index <= 0 || index >= n - 1)
        return 0;
    TDMatConturPoint* p = points.GetItem(index);
    if (p->Type == kConturPointQSpline) {
        p->Type = kConturPointLine;
        return 1;
    }
    if (IsSpline(points.GetItem(index - 1)) || IsSpline(points.GetItem(index + 1))) {
        platform::MessageBeep(1);
        return 2;
    }
    p->Type = kConturPointQSpline;
    return 1;
}

} // namespace contour_detail
