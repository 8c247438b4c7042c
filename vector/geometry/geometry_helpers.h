#pragma once

// Free geometry functions shared by the vector shapes, the engines and the creation tools:
// alignment reversal, region codes and clipping of integer segments, rounding and tolerant
// comparison, distances and line constructions, ellipse flattening, circles from picked points,
// Bezier evaluation and the hit tests of node marks and segments. All are pure.

#include "foundation/containers/array.h"
#include "platform/types/win_types.h"
#include "vector/geometry/geometry_types.h"

#include <cstdint>
#include <functional>

struct TDMatCircle {
    double X = 0.0;
    double Y = 0.0;
    double Radius = 0.0;
};

// Alignment: 1 and 3 swap, every other value stays.
int8_t ReverseHorizontalAlign(int8_t value);
int8_t ReverseVerticalAlign(int8_t value);

// Region codes of a point against a rectangle whose edges belong to it.
enum : uint8_t {
    kOutcodeNone = 0,
    kOutcodeInside = 1,
    kOutcodeAbove = 2,
    kOutcodeAboveRight = 3,
    kOutcodeRight = 4,
    kOutcodeBelowRight = 5,
    kOutcodeBelow = 6,
    kOutcodeBelowLeft = 7,
    kOutcodeLeft = 8,
    kOutcodeAboveLeft = 9,
};
uint8_t GetOutcodeInRect(const RECT* rect, const POINT* point);

// Where the line through p and q meets an edge line of the rectangle, computed from p (or from
// q for the FromEnd forms); (-1, -1) when an argument is missing.
POINT CrossTop(const RECT* rect, const POINT* p, const POINT* q);
POINT CrossRight(const RECT* rect, const POINT* p, const POINT* q);
POINT CrossBottom(const RECT* rect, const POINT* p, const POINT* q);
POINT CrossLeft(const RECT* rect, const POINT* p, const POINT* q);
POINT CrossTopFromEnd(const RECT* rect, const POINT* p, const POINT* q);
POINT CrossRightFromEnd(const RECT* rect, const POINT* p, const POINT* q);
POINT CrossBottomFromEnd(const RECT* rect, const POINT* p, const POINT* q);
POINT CrossLeftFromEnd(const RECT* rect, const POINT* p, const POINT* q);

// The point where the segment leaves the rectangle towards the region code of its outside end,
// from base p (ClipEndToRegion) or base q (ClipStartToRegion); (-1, -1) for another code.
POINT ClipEndToRegion(const RECT* rect, const POINT* p, const POINT* q, uint8_t code);
POINT ClipStartToRegion(const RECT* rect, const POINT* p, const POINT* q, uint8_t code);
// The visible part of the segment in outStart, outEnd; false when nothing is visible. A segment
// that only touches a corner or runs along an edge line is not visible.
bool ClipSegmentToRect(const POINT* start, const POINT* end, const RECT* rect, POINT* outStart,
                       POINT* outEnd);

// Nearest integer, halves upwards, clamped to the int32 range (NaN gives 0): the first decimal of
// the fraction above floor(x) decides. Inline, as every world-to-device conversion rounds.
int32_t RoundToIntOutside(double x);
inline int32_t RoundToInt(double x) {
    if (x > -2147483648.0 && x < 2147483647.0) { // false for NaN
        int64_t floor = int64_t(x);              // truncated, then moved down to the floor
        if (double(floor) > x)
            --floor;
        return (x - double(floor)) * 10.0 >= 5.0 ? int32_t(floor + 1) : int32_t(floor);
    }
    return RoundToIntOutside(x);
}
// Same sign (exactly one 0 is never equal) and less than one unit of the last decimal apart.
// Cut towards zero, saturated to the int32 range (NaN gives 0).
inline int32_t TruncateToInt(double x) {
    if (x > -2147483649.0 && x < 2147483648.0) // false for NaN
        return int32_t(x);
    return x > 0.0 ? INT32_MAX : x < 0.0 ? INT32_MIN : 0;
}
bool IsNearlyEqual(double a, double b, uint16_t decimals);
int Sign(double value);

double Distance(double x1, double y1, double x2, double y2);
// Distance from the infinite line; the line is neither horizontal nor vertical.
double DistancePointToLine(const TDMatLine& line, const TDMatPoint& point);
bool AreLinesParallel(const TDMatLineEquation& eq1, const TDMatLineEquation& eq2);
bool AreEquationsPerpendicular(const TDMatLineEquation& eq1, const TDMatLineEquation& eq2);
bool AreLinesPerpendicular(const TDMatLine& line1, const TDMatLine& line2);
// Flag 1 with the crossing point, flag 0 for parallel equations.
TDMatVarPoint IntersectLines(const TDMatLineEquation& eq1, const TDMatLineEquation& eq2);
// Flag 1 with the point at x of a horizontal or general line, flag 0 otherwise.
TDMatVarPoint PointOnLineAtX(const TDMatLineEquation& eq, double x);
TDMatPoint FootOfPerpendicular(double x1, double y1, double x2, double y2, double px, double py);
TDMatPoint FootOfPerpendicularOnLine(const TDMatLine& line, const TDMatPoint& point);

// Appends the closed integer outline of the ellipse (midpoint walk of one quadrant, written four
// times); nothing for a null array. The array is never cleared.
void EllipseToPolyline(const TDMatEllipse& ellipse, TDObjArray<POINT>* points);
// The segments of that outline (each from its point to the next, in the outline's direction) that
// may come within reach of the point (x, y), given to segment; every segment within reach is
// among them. Only the part of the quadrant walk up to the point is made and nothing is held, so
// the work follows the reach, not the outline. Ends when segment answers false, and then answers
// true.
bool EllipseSegmentsNear(const TDMatEllipse& ellipse, double x, double y, double reach,
                         const std::function<bool(const POINT&, const POINT&)>& segment);
// Appends an outline point, merging straight and diagonal runs into their last point.
void AppendOutlinePoint(TDObjArray<POINT>* points, int32_t x, int32_t y);
// The same on n points of a buffer with room for one more; answers the new count.
inline int MergeOutlinePoint(POINT* points, int n, int32_t x, int32_t y) {
    if (n <= 2) {
        points[n] = POINT{x, y};
        return n + 1;
    }
    POINT& last = points[n - 1];
    const POINT& before = points[n - 2];
    bool replaced = false;
    if (last.y == y) {
        last.x = x;
        replaced = true;
    }
    if (last.x == x) {
        last.y = y;
        replaced = true;
    }
    if (replaced)
        return n;
    // A diagonal unit step in the direction of the step before it replaces the last point.
    const int64_t sx = int64_t(last.x) - x;
    const int64_t sy = int64_t(last.y) - y;
    if ((sx == 1 || sx == -1) && (sy == 1 || sy == -1) && before.x == last.x + sx &&
        before.y == last.y + sy) {
        last = POINT{x, y};
        return n;
    }
    points[n] = POINT{x, y};
    return n + 1;
}
// The distance of the point (u, v) from the ellipse of semi-axes |ru| along u and |rv| along v,
// centred at the origin (the nearest point found by bisection on the normal).
double DistanceToEllipse(double ru, double rv, double u, double v);
// Centre p1, axis end p2, a third point p3 for the other radius.
TDMatEllipse EllipseFromThreePoints(double x1, double y1, double x2, double y2, double x3,
                                    double y3);
TDMatCircle CircleFromCenterAndPoint(double cx, double cy, double px, double py);
TDMatCircle CircleFromDiameter(double x1, double y1, double x2, double y2);
// False (out untouched) when |y1 - y2| <= 1 or when the points are collinear.
bool CircleFromThreePoints(double x1, double y1, double x2, double y2, double x3, double y3,
                           TDMatCircle* out);

// values[0..n] = C(n, i), exact integers while they fit a double's 53 bits (n up to 56).
void BinomialCoefficients(int n, double* values);
// The point of the Bezier curve of count control points at t.
void BernsteinPoint(double t, TDMatPoint* out, int count, const TDObjArray<TDMatPoint>* points,
                    const double* coefficients);
// Appends resolution + 1 curve points ((0, 0) each without control points); nothing for a
// resolution below 1.
void SampleBezier(const TDObjArray<TDMatPoint>* points, int resolution,
                  TDObjArray<TDMatPoint>* out);

// True when a device offset (dx, dy) is at most tolerance long; false for a negative tolerance.
// The components are checked first, so that offsets between saturated device coordinates (up to
// 2^32 a component) cannot overflow the squares.
inline bool WithinDeviceDistance(int64_t dx, int64_t dy, int32_t tolerance) {
    const int64_t t = tolerance;
    if (t < 0 || dx > t || dx < -t || dy > t || dy < -t)
        return false;
    return dx * dx + dy * dy <= t * t;
}
// True when (px, py) lies within tolerance of a point of either diagonal of the square of half
// side half around (cx, cy).
bool HitNodeSquare(int32_t cx, int32_t cy, int32_t half, int32_t px, int32_t py, int32_t tolerance);
// The segment hit rule of the polyline shapes, in device pixels: inside the segment's box widened
// by the tolerance, and for a slanted segment near its line as well.
bool HitSegmentRule(int32_t px, int32_t py, int32_t tolerance, int32_t x1, int32_t y1, int32_t x2,
                    int32_t y2);
// True when the line through the two device points, neither vertical nor horizontal, meets the
// circle of radius tolerance around (px, py).
bool LineMeetsCircle(int32_t px, int32_t py, int32_t tolerance, int32_t x1, int32_t y1, int32_t x2,
                     int32_t y2);
void SwapPoints(POINT* a, POINT* b);
