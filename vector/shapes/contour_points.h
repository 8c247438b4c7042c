#pragma once

// What the poly-curve and the poly-curve area share on their contour points: a Line point ends a
// straight segment from its predecessor, a QSpline point is the control point of a quadratic
// segment from the point before it to the point after it.

#include "vector/geometry/point_arrays.h"

#include <cstdint>

class TDGraphicEngine;

namespace contour_detail {

// Resolutions beyond this are drawn and hit-tested with this many steps.
constexpr uint32_t kMaxResolution = 10000;

inline bool IsSpline(const TDMatConturPoint* p) {
    return p && p->Type == kConturPointQSpline;
}
inline bool IsLine(const TDMatConturPoint* p) {
    return p && p->Type != kConturPointQSpline;
}
inline TDMatPoint At(const TDMatConturPoint& p) {
    return TDMatPoint(p.X, p.Y);
}

// The sorted box of every point, control points included; the all-zero quad without points.
TDMatQuad Box(const TDMatConturPointArray& points);
void MoveAll(TDMatConturPointArray& points, double dx, double dy);
void RotateAll(TDMatConturPointArray& points, double cx, double cy, double degrees);
void ScaleAll(TDMatConturPointArray& points, double cx, double cy, double sx, double sy);
// The first point within the tolerance in device pixels, -1 when none.
int HitPoint(TDGraphicEngine* engine, const TDMatConturPointArray& points, double x, double y,
             int32_t tolerance);
// The first pair of successive points (i, i + 1) that the segment hit rule accepts, after the
// box of all points widened by the tolerance holds the point; -1 when none.
int HitPair(TDGraphicEngine* engine, const TDMatConturPointArray& points, double x, double y,
            int32_t tolerance);
// The contour hit test: false when the box of all points widened by the tolerance misses the
// point (no spline is computed then); else true when a pair of successive points is hit (HitPair)
// or the Bezier curve of a spline segment at the resolution is.
bool HitContour(TDGraphicEngine* engine, const TDMatConturPointArray& points, int32_t resolution,
                double x, double y, int32_t tolerance);
// A QSpline point only between two Line points, a Line point anywhere; false for a negative
// index or one the array refuses.
bool InsertPoint(TDMatConturPointArray& points, int index, const TDMatConturPoint& point);
// 0: refused (an end point or out of range); 1: toggled; 2: a neighbour is a QSpline point
// (nothing changed, the beep sounded).
int ToggleRoundNode(TDMatConturPointArray& points, int index);

} // namespace contour_detail
