/*
 * Plane geometry on integer device points and on doubles: clipping to a rectangle, line relations,
 * ellipse outlines, circle and ellipse fitting, Bezier sampling and hit tests. Segment clipping
 * runs in stages: the outcodes of both ends choose the edges to try, the crossing helpers compute
 * the points, and (-1, -1) stands for no crossing. The outline functions walk a single quadrant
 * through TDEllipseWalk and mirror it in four passes, with neighbouring passes running in opposite
 * directions so that they join up. Functions taking pointers test them for null and then return a
 * neutral answer or leave the output alone.
 */
#include "vector/geometry/geometry_helpers.h"

#include "foundation/geometry/rect.h"
#include "platform/mul_div.h"
#include "vector/geometry/ellipse_walk.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

// Values 1 and 3 change places and the rest pass through, so applying it twice gives the first
// value back.
int8_t ReverseHorizontalAlign(int8_t value) {
    return value == 1 ? 3 : value == 3 ? 1 : value;
}

int8_t ReverseVerticalAlign(int8_t value) {
    return value == 1 ? 3 : value == 3 ? 1 : value;
}

// The edges themselves count as inside, right and bottom included: with a rectangle from 0 to 10,
// (10, 10) is inside and (11, 10) is right of it.
uint8_t GetOutcodeInRect(const RECT* rect, const POINT* point) {
    if (!rect || !point)
        return kOutcodeNone;
    const bool left = point->x < rect->left;
    const bool right = point->x > rect->right;
    const bool above = point->y < rect->top;
    const bool below = point->y > rect->bottom;
    if (above)
        return left ? kOutcodeAboveLeft : right ? kOutcodeAboveRight : kOutcodeAbove;
    if (below)
        return left ? kOutcodeBelowLeft : right ? kOutcodeBelowRight : kOutcodeBelow;
    return left ? kOutcodeLeft : right ? kOutcodeRight : kOutcodeInside;
}

namespace {

constexpr POINT kNoPoint{-1, -1};

using rect_detail::Add;
using rect_detail::Sub;

// The crossing with a horizontal edge line y = edge, from base towards other (32-bit arithmetic
// that wraps, as the platform's does).
POINT CrossRow(int32_t edge, const POINT& base, const POINT& other) {
    // Scales the x distance by the share of the y distance covered: base (0, 0), other (10, 20)
    // and edge 10 give 0 + 10 * 10 / 20 = 5, so (5, 10). The integer result is an offset from
    // base, so exchanging base and other can round to a different point.
    return POINT{Add(base.x, platform::MulDiv(Sub(edge, base.y), Sub(other.x, base.x),
                                              Sub(other.y, base.y))),
                 edge};
}
// The crossing with a vertical edge line x = edge.
POINT CrossColumn(int32_t edge, const POINT& base, const POINT& other) {
    return POINT{edge, Add(base.y, platform::MulDiv(Sub(edge, base.x), Sub(other.y, base.y),
                                                    Sub(other.x, base.x)))};
}

bool IsNoPoint(const POINT& p) {
    return p.x == -1 && p.y == -1;
}

// Strict on both sides, so a crossing exactly on a corner does not belong to this edge and the
// callers turn to the other one.
bool StrictlyInsideRow(const RECT& r, const POINT& p) {
    return r.left < p.x && p.x < r.right;
}
bool StrictlyInsideColumn(const RECT& r, const POINT& p) {
    return r.top < p.y && p.y < r.bottom;
}

// The crossing with one edge: 2 top, 4 right, 6 bottom, 8 left.
POINT CrossEdge(const RECT& r, uint8_t edge, const POINT& base, const POINT& other) {
    switch (edge) {
    case kOutcodeAbove:
        return CrossRow(r.top, base, other);
    case kOutcodeRight:
        return CrossColumn(r.right, base, other);
    case kOutcodeBelow:
        return CrossRow(r.bottom, base, other);
    // Takes every code that is not one of the three above, so callers must pass an edge region,
    // not a corner.
    default:
        return CrossColumn(r.left, base, other);
    }
}

// The crossing towards a region: an edge region takes its edge, a corner region its first edge
// when the crossing lies strictly inside it, else its second.
POINT ClipToRegion(const RECT& r, const POINT& base, const POINT& other, uint8_t code) {
    switch (code) {
    case kOutcodeAbove:
    case kOutcodeRight:
    case kOutcodeBelow:
    case kOutcodeLeft:
        return CrossEdge(r, code, base, other);
    // Rectangle 0 to 20, base (10, 10), other (50, -10): the top edge is crossed at x = 10 + 20 =
    // 30, outside the row, so the right edge is taken, at y = 10 - 5 = 5, giving (20, 5).
    case kOutcodeAboveRight: {
        const POINT p = CrossEdge(r, kOutcodeAbove, base, other);
        return StrictlyInsideRow(r, p) ? p : CrossEdge(r, kOutcodeRight, base, other);
    }
    case kOutcodeBelowRight: {
        const POINT p = CrossEdge(r, kOutcodeRight, base, other);
        return StrictlyInsideColumn(r, p) ? p : CrossEdge(r, kOutcodeBelow, base, other);
    }
    case kOutcodeBelowLeft: {
        const POINT p = CrossEdge(r, kOutcodeBelow, base, other);
        return StrictlyInsideRow(r, p) ? p : CrossEdge(r, kOutcodeLeft, base, other);
    }
    case kOutcodeAboveLeft: {
        const POINT p = CrossEdge(r, kOutcodeLeft, base, other);
        return StrictlyInsideColumn(r, p) ? p : CrossEdge(r, kOutcodeAbove, base, other);
    }
    default:
        return kNoPoint;
    }
}

// The end regions that a segment starting in each outside region may cross the rectangle
// towards (bit n for region n), and its entry edges (the second when the first misses).
struct TDEntryRule {
    // Tested with 1 << region of the segment's end; a clear bit rejects the segment without
    // computing a crossing.
    uint16_t crossing;
    uint8_t firstEdge;
    uint8_t secondEdge; // 0: none
};

// Bits({2, 3, 9}) is 4 + 8 + 512 = 524.
constexpr uint16_t Bits(std::initializer_list<int> regions) {
    uint16_t bits = 0;
    for (int r : regions)
        bits = uint16_t(bits | 1u << r);
    return bits;
}
constexpr uint16_t kAllOutside = Bits({1, 2, 3, 4, 5, 6, 7, 8, 9});

// Indexed by the region of the start. A row leaves out the end regions that share an outer side
// with the start, since such a segment cannot meet the rectangle. Region 3, above right, loses 2,
// 3 and 9 for the top and 3, 4 and 5 for the right, which leaves 6, 7 and 8. The order of rows and
// the outcode values must stay in step.
constexpr TDEntryRule kEntryRules[10] = {
    {0, 0, 0},
    {0, 0, 0},
    {uint16_t(kAllOutside & ~Bits({2, 3, 9})), kOutcodeAbove, 0},
    {Bits({6, 7, 8}), kOutcodeAbove, kOutcodeRight},
    {uint16_t(kAllOutside & ~Bits({3, 4, 5})), kOutcodeRight, 0},
    {Bits({2, 8, 9}), kOutcodeRight, kOutcodeBelow},
    {uint16_t(kAllOutside & ~Bits({5, 6, 7})), kOutcodeBelow, 0},
    {Bits({2, 3, 4}), kOutcodeBelow, kOutcodeLeft},
    {uint16_t(kAllOutside & ~Bits({7, 8, 9})), kOutcodeLeft, 0},
    {Bits({4, 5, 6}), kOutcodeLeft, kOutcodeAbove},
};

bool StrictlyInsideEdge(const RECT& r, uint8_t edge, const POINT& p) {
    return edge == kOutcodeAbove || edge == kOutcodeBelow ? StrictlyInsideRow(r, p)
                                                          : StrictlyInsideColumn(r, p);
}

} // namespace

// Each generated function crosses the whole line through p and q with the whole edge line; nothing
// limits the result to the segment or to the edge's length. The FromEnd forms measure from q
// instead of p, which matters for rounding.
#define PTL_CROSS(name, edgeField, rowOrColumn, fromEnd)                                           \
    POINT name(const RECT* rect, const POINT* p, const POINT* q) {                                 \
        if (!rect || !p || !q)                                                                     \
            return kNoPoint;                                                                       \
        return fromEnd ? rowOrColumn(rect->edgeField, *q, *p)                                      \
                       : rowOrColumn(rect->edgeField, *p, *q);                                     \
    }
PTL_CROSS(CrossTop, top, CrossRow, false)
PTL_CROSS(CrossRight, right, CrossColumn, false)
PTL_CROSS(CrossBottom, bottom, CrossRow, false)
PTL_CROSS(CrossLeft, left, CrossColumn, false)
PTL_CROSS(CrossTopFromEnd, top, CrossRow, true)
PTL_CROSS(CrossRightFromEnd, right, CrossColumn, true)
PTL_CROSS(CrossBottomFromEnd, bottom, CrossRow, true)
PTL_CROSS(CrossLeftFromEnd, left, CrossColumn, true)
#undef PTL_CROSS

POINT ClipEndToRegion(const RECT* rect, const POINT* p, const POINT* q, uint8_t code) {
    // Here p stays fixed as the base, and code must be the region of q, the end being moved.
    if (!rect || !p || !q)
        return kNoPoint;
    return ClipToRegion(*rect, *p, *q, code);
}

POINT ClipStartToRegion(const RECT* rect, const POINT* p, const POINT* q, uint8_t code) {
    // The mirror case: q is the base, and code must be the region of p.
    if (!rect || !p || !q)
        return kNoPoint;
    return ClipToRegion(*rect, *q, *p, code);
}

bool ClipSegmentToRect(const POINT* start, const POINT* end, const RECT* rect, POINT* outStart,
                       POINT* outEnd) {
    // Both ends are copied before anything is computed, so start may be outStart and end may be
    // outEnd. On a false result the outputs may already have been written and are not a clipped
    // segment.
    if (!start || !end || !rect || !outStart || !outEnd)
        return false;
    *outStart = *start;
    *outEnd = *end;
    const uint8_t a = GetOutcodeInRect(rect, outStart);
    const uint8_t b = GetOutcodeInRect(rect, outEnd);
    if (a == kOutcodeNone || b == kOutcodeNone)
        return false;
    if (a == kOutcodeInside && b == kOutcodeInside)
        return true;
    // With one end inside, that end is kept exactly and serves as the base, so only the outer end
    // moves.
    if (a == kOutcodeInside) {
        *outEnd = ClipToRegion(*rect, *outStart, *outEnd, b);
        return !IsNoPoint(*outEnd);
    }
    if (b == kOutcodeInside) {
        *outStart = ClipToRegion(*rect, *outEnd, *outStart, a);
        return !IsNoPoint(*outStart);
    }
    // Both ends are outside. Rectangle 0 to 10, (-4, -12) to (16, 28): the start is in region 9
    // and the end in region 5, which the row allows. The left edge is met at y = 28 - 32 = -4 and
    // misses, the top at x = 16 - 14 = 2 and holds, so the start becomes (2, 0). From there the
    // right edge is met at y = 16 and misses, and the bottom gives (7, 10).
    const TDEntryRule& rule = kEntryRules[a];
    if (!(rule.crossing & (1u << b)))
        return false;
    // The entry point, computed from the end point.
    POINT entry = CrossEdge(*rect, rule.firstEdge, *outEnd, *outStart);
    bool inside = StrictlyInsideEdge(*rect, rule.firstEdge, entry);
    // Only corner regions have a second edge; from an edge region the segment can enter through
    // that edge alone.
    if (!inside && rule.secondEdge) {
        entry = CrossEdge(*rect, rule.secondEdge, *outEnd, *outStart);
        inside = StrictlyInsideEdge(*rect, rule.secondEdge, entry);
    }
    if (!inside || IsNoPoint(entry))
        return false;
    *outStart = entry;
    *outEnd = ClipToRegion(*rect, *outStart, *outEnd, b);
    return !IsNoPoint(*outEnd);
}

int32_t RoundToIntOutside(double x) {
    // Tested first because every comparison with NaN is false, which would let it through to the
    // rounding below.
    if (std::isnan(x))
        return 0;
    if (x >= 2147483647.0)
        return INT32_MAX;
    if (x <= -2147483648.0)
        return INT32_MIN;
    return RoundToInt(x);
}

bool IsNearlyEqual(double a, double b, uint16_t decimals) {
    // Values of opposite sign are never equal, however small, and the next test lets zero equal
    // only zero. The comparison of magnitudes further down relies on both.
    if ((a < 0.0 && b > 0.0) || (a > 0.0 && b < 0.0))
        return false;
    if ((a == 0.0) != (b == 0.0))
        return false;
    // True while the difference is below one unit of the last decimal: with 4 decimals, 1.00005
    // against 1 scales to about 0.5 and passes, 1.0002 scales to about 2 and fails.
    return std::floor(std::pow(10.0, decimals) * std::fabs(std::fabs(a) - std::fabs(b))) == 0.0;
}

// NaN fails both comparisons and gives 0.
int Sign(double value) {
    return value > 0.0 ? 1 : value < 0.0 ? -1 : 0;
}

double Distance(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

double DistancePointToLine(const TDMatLine& line, const TDMatPoint& point) {
    // Both m and 1 / m are used, so the line must be neither vertical nor horizontal;
    // EllipseFromThreePoints handles those axes itself. For the line y = x and point (0, 2), the
    // foot is x = (0 + 2) / 2 = 1, y = 1, at a distance of about 1.41.
    const double m = (line.P2.Y - line.P1.Y) / (line.P2.X - line.P1.X);
    const double b = line.P1.Y - m * line.P1.X;
    const double fx = ((point.X / m + point.Y) - b) / (m + 1.0 / m);
    const double fy = m * fx + b;
    return Distance(point.X, point.Y, fx, fy);
}

bool AreLinesParallel(const TDMatLineEquation& eq1, const TDMatLineEquation& eq2) {
    if (eq1.Kind != eq2.Kind)
        return false;
    // Slopes are compared only for the general kind; two horizontal or two vertical lines are
    // parallel by kind alone.
    if (eq1.Kind == kLineGeneral)
        return IsNearlyEqual(eq1.Slope, eq2.Slope, 4);
    return true;
}

bool AreEquationsPerpendicular(const TDMatLineEquation& eq1, const TDMatLineEquation& eq2) {
    if ((eq1.Kind == kLineHorizontal && eq2.Kind == kLineVertical) ||
        (eq1.Kind == kLineVertical && eq2.Kind == kLineHorizontal))
        return true;
    // Slopes 2 and -0.5 match, as -1 / -0.5 is 2.
    if (eq1.Kind == kLineGeneral && eq2.Kind == kLineGeneral)
        return IsNearlyEqual(eq1.Slope, -1.0 / eq2.Slope, 4);
    return false;
}

bool AreLinesPerpendicular(const TDMatLine& line1, const TDMatLine& line2) {
    return AreEquationsPerpendicular(line1.GetEquation(), line2.GetEquation());
}

TDMatVarPoint IntersectLines(const TDMatLineEquation& eq1, const TDMatLineEquation& eq2) {
    TDMatVarPoint result;
    if (AreLinesParallel(eq1, eq2))
        return result;
    // Equates the two slope and intercept forms: y = x + 1 and y = -x + 5 meet at X = (5 - 1) / (1
    // + 1) = 2, Y = 3. Parallel lines were turned away above, which keeps equal slopes out of the
    // divisor.
    result.X = (eq2.Intercept - eq1.Intercept) / (eq1.Slope - eq2.Slope);
    result.Y = eq1.Slope * result.X + eq1.Intercept;
    result.Flag = 1;
    return result;
}

// A vertical line has no single y for an x, so it falls through both branches and Flag is not set
// to 1.
TDMatVarPoint PointOnLineAtX(const TDMatLineEquation& eq, double x) {
    TDMatVarPoint result;
    if (eq.Kind == kLineHorizontal) {
        result.X = x;
        result.Y = eq.P1.Y;
        result.Flag = 1;
    } else if (eq.Kind == kLineGeneral) {
        result.X = x;
        result.Y = eq.Slope * x + eq.Intercept;
        result.Flag = 1;
    }
    return result;
}

TDMatPoint FootOfPerpendicular(double x1, double y1, double x2, double y2, double px, double py) {
    const bool horizontal = IsNearlyEqual(y2, y1, 4);
    const bool vertical = IsNearlyEqual(x2, x1, 4);
    // Ends that coincide to 4 decimals define no direction, so the first end is the answer. This
    // and the next two cases must come before the general one, which divides by x2 - x1 and by m.
    if (horizontal && vertical)
        return TDMatPoint(x1, y1);
    if (horizontal)
        return TDMatPoint(px, y1);
    if (vertical)
        return TDMatPoint(x1, py);
    // Intersects the line with its perpendicular through the point: for (0, 0) to (2, 2) and point
    // (0, 2), m = 1, b1 = 0, m2 = -1 and b2 = 2, so x = 2 / 2 = 1 and the foot is (1, 1).
    const double m = (y2 - y1) / (x2 - x1);
    const double b1 = y1 - m * x1;
    const double m2 = -1.0 / m;
    const double b2 = py + px / m;
    const double x = (b2 - b1) / (m - m2);
    return TDMatPoint(x, m * x + b1);
}

TDMatPoint FootOfPerpendicularOnLine(const TDMatLine& line, const TDMatPoint& point) {
    return FootOfPerpendicular(line.P1.X, line.P1.Y, line.P2.X, line.P2.Y, point.X, point.Y);
}

void AppendOutlinePoint(TDObjArray<POINT>* points, int32_t x, int32_t y) {
    if (!points)
        return;
    // The old count is read before the slot is added. The slot must come first, so that the merge
    // has room to write and an empty list has an item 0 to point at.
    const int n = points->GetCount();
    if (!points->AppendSlots(1))
        return;
    const int count = MergeOutlinePoint(points->GetItem(0), n, x, y);
    // An unchanged count means the point was merged into the existing ones, so the spare slot is
    // given back.
    if (count == n)
        points->SetCount(n);
}

using namespace ellipse_walk;

void EllipseToPolyline(const TDMatEllipse& ellipse, TDObjArray<POINT>* points) {
    if (!points)
        return;
    const TDEllipseWalk walk(ellipse);
    std::vector<POINT> quadrant;
    // The quadrant is gathered whole before any output, because passes 1 and 3 read it from its
    // end and the number of slots depends on its length.
    walk.Quadrant([&](const POINT& q) {
        quadrant.push_back(q);
        return true;
    });
    // Four passes, mirrored, turned and moved to the centre.
    const int n = int(quadrant.size());
    const POINT* q = quadrant.data();
    // The outline goes after the points already in the list, four per quadrant point; without the
    // slots nothing is added.
    POINT* out = points->AppendSlots(4 * n);
    if (!out)
        return;
    // The passes run from (0, b) to (a, 0), to (0, -b), to (-a, 0) and back to (0, b), each
    // starting where the one before ended, so the points form one loop.
    for (int pass = 0; pass < 4; ++pass) {
        for (int k = 0; k < n; ++k) {
            const POINT& m = q[pass % 2 == 0 ? k : n - 1 - k];
            *out++ = walk.Place(double(kMirrorX[pass]) * m.x, double(kMirrorY[pass]) * m.y);
        }
    }
}

// Returns true when the callback ended the search by answering false, and false when it was never
// stopped. Segments come grouped by quadrant pair, not in outline order, and some may lie beyond
// reach, as the filter is a widened box.
bool EllipseSegmentsNear(const TDMatEllipse& ellipse, double x, double y, double reach,
                         const std::function<bool(const POINT&, const POINT&)>& segment) {
    const TDEllipseWalk walk(ellipse);
    // The point in the quadrant's own frame, and how far from it a segment there may lie and
    // still come within reach once turned, rounded and moved.
    const double dx = x - ellipse.CenterX;
    const double dy = y - ellipse.CenterY;
    // The inverse of the turn in Place, followed by a fold into the first quadrant, so one
    // comparison serves all four mirrors.
    const double u = std::fabs(walk.c * dx + walk.s * dy);
    const double v = std::fabs(-walk.s * dx + walk.c * dy);
    // The factor 1.5 exceeds the square root of 2, so a square of half-side reach stays covered at
    // any turn, and the 3 leaves room for rounding. A reach of 10 gives 18; a negative reach
    // counts as 0.
    const double r = (reach > 0.0 ? reach : 0.0) * 1.5 + 3.0;
    // Whether the segment between two quadrant points can come near in some mirror: every
    // mirror keeps the distances from (u, v) of one of the four mirrored points.
    auto near = [&](const POINT& p, const POINT& q) {
        const double lowX = std::min(p.x, q.x), highX = std::max(p.x, q.x);
        const double lowY = std::min(p.y, q.y), highY = std::max(p.y, q.y);
        return lowX - r <= u && u <= highX + r && lowY - r <= v && v <= highY + r;
    };
    auto place = [&](int pass, const POINT& q) {
        return walk.Place(double(kMirrorX[pass]) * q.x, double(kMirrorY[pass]) * q.y);
    };
    bool stopped = false;
    // Every pass between the same two quadrant points, in the direction the outline takes.
    auto pair = [&](const POINT& p, const POINT& q) {
        if (!near(p, q))
            return;
        for (int pass = 0; pass < 4 && !stopped; ++pass) {
            const POINT a = place(pass, pass % 2 == 0 ? p : q);
            const POINT b = place(pass, pass % 2 == 0 ? q : p);
            stopped = !segment(a, b);
        }
    };
    POINT first{}, previous{};
    bool started = false;
    walk.Quadrant([&](const POINT& q) {
        if (!started) {
            first = q;
            started = true;
        } else {
            pair(previous, q);
        }
        previous = q;
        // x only grows along the walk: past the reach, nothing later comes near.
        return !stopped && double(q.x) - r <= u;
    });
    // The joins of the passes: at the quadrant's last point (passes 0-1 and 2-3) and at its
    // first point (passes 1-2). Where the walk ended early, its last point lies out of reach.
    if (!stopped && near(previous, previous)) {
        stopped = !segment(place(0, previous), place(1, previous));
        if (!stopped)
            stopped = !segment(place(2, previous), place(3, previous));
    }
    // No fourth join is needed: pass 3 ends the polyline where pass 0 began it, and no segment
    // follows the last point.
    if (!stopped && started && near(first, first))
        stopped = !segment(place(1, first), place(2, first));
    return stopped;
}

// Distance from (u, v) to the outline of an ellipse centred on the origin with semi-axes ru and rv
// along the axes. It is never negative, also for points inside.
double DistanceToEllipse(double ru, double rv, double u, double v) {
    // The first quadrant, with the longer semi-axis e0 along the first coordinate.
    double e0 = std::fabs(ru), e1 = std::fabs(rv);
    double y0 = std::fabs(u), y1 = std::fabs(v);
    // The axes and coordinates must be exchanged together, or the point would be measured against
    // the wrong axis.
    if (e0 < e1) {
        std::swap(e0, e1);
        std::swap(y0, y1);
    }
    if (e1 == 0.0) // a segment along the first axis
        return std::hypot(y0 > e0 ? y0 - e0 : 0.0, y1);
    if (y1 > 0.0) {
        // On the short axis the nearest outline point is that axis's own end.
        if (y0 == 0.0)
            return std::fabs(y1 - e1);
        // The foot of the normal through the point: the root s of
        // (r0 z0 / (s + r0))^2 + (z1 / (s + 1))^2 = 1 with r0 = (e0 / e1)^2, found by bisection.
        const double z0 = y0 / e0, z1 = y1 / e1;
        // Negative inside the ellipse, zero on it, positive outside; the sign picks the upper end
        // of the bracket.
        const double g = z0 * z0 + z1 * z1 - 1.0;
        if (g == 0.0)
            return 0.0;
        const double r0 = (e0 / e1) * (e0 / e1);
        const double n0 = r0 * z0;
        // At s0 the second term alone is 1, so the sum is at least 1. At s1 it is at most 1:
        // inside, s = 0 gives g itself, and outside, r0 >= 1 bounds it. The sum falls as s grows,
        // so the root lies between.
        double s0 = z1 - 1.0;
        double s1 = g < 0.0 ? 0.0 : std::hypot(n0, z1) - 1.0;
        double root = 0.0;
        for (int i = 0; i < 1100; ++i) { // doubles halve the bracket at most ~1100 times
            root = 0.5 * (s0 + s1);
            // The midpoint equals an end once no double lies between the two, and halving can gain
            // nothing more.
            if (root == s0 || root == s1)
                break;
            const double q0 = n0 / (root + r0), q1 = z1 / (root + 1.0);
            const double h = q0 * q0 + q1 * q1 - 1.0;
            if (h > 0.0)
                s0 = root;
            else if (h < 0.0)
                s1 = root;
            else
                break;
        }
        // Turns the root into the foot on the outline. For the unit circle and point (3, 4) the
        // root is 4, the foot (0.6, 0.8) and the distance hypot(2.4, 3.2) = 4.
        const double x0 = r0 * y0 / (root + r0), x1 = y1 / (root + 1.0);
        return std::hypot(x0 - y0, x1 - y1);
    }
    // On the long axis: the nearest point lies off the axis inside the evolute's cusp.
    const double numer = e0 * y0, denom = e0 * e0 - e1 * e1;
    // With semi-axes 5 and 3 and a point at 2 on the long axis, numer = 10 and denom = 16, so t =
    // 0.625 and the foot is about (3.13, 2.34), 2.60 away, nearer than the axis end at 3. A circle
    // has denom 0 and takes the line below.
    if (numer < denom) {
        const double t = numer / denom;
        return std::hypot(e0 * t - y0, e1 * std::sqrt(1.0 - t * t));
    }
    return std::fabs(y0 - e0);
}

// The first point is the centre, the second ends the X semi-axis and sets the angle, and the third
// gives RadiusY by its distance from that axis. (0, 0), (4, 0), (1, 3) give radii 4 and 3 at angle
// 0.
TDMatEllipse EllipseFromThreePoints(double x1, double y1, double x2, double y2, double x3,
                                    double y3) {
    TDMatEllipse e;
    e.CenterX = x1;
    e.CenterY = y1;
    e.RadiusX = std::fabs(Distance(x1, y1, x2, y2));
    if (y1 == y2)
        e.Angle = 0.0;
    else if (x1 == x2)
        e.Angle = 90.0;
    else
        e.Angle = -std::atan2(y2 - y1, x2 - x1) * kRadiansToDegrees;
    if (e.Angle == 0.0)
        e.RadiusY = y3 - y2;
    else if (e.Angle == 90.0)
        e.RadiusY = x3 - x2;
    else
        e.RadiusY = DistancePointToLine(TDMatLine(TDMatPoint(x1, y1), TDMatPoint(x2, y2)),
                                        TDMatPoint(x3, y3));
    // The two axis-parallel branches leave a signed difference, made positive here.
    e.RadiusY = std::fabs(e.RadiusY);
    return e;
}

TDMatCircle CircleFromCenterAndPoint(double cx, double cy, double px, double py) {
    return TDMatCircle{cx, cy, Distance(cx, cy, px, py)};
}

TDMatCircle CircleFromDiameter(double x1, double y1, double x2, double y2) {
    const double cx = (x1 + x2) / 2.0;
    const double cy = (y1 + y2) / 2.0;
    return TDMatCircle{cx, cy, Distance(cx, cy, x2, y2)};
}

bool CircleFromThreePoints(double x1, double y1, double x2, double y2, double x3, double y3,
                           TDMatCircle* out) {
    // The centre's y is found by dividing by b1 = 2 * (y2 - y1), so the first two points must
    // differ by more than 1 in y. On false, out is left unwritten.
    if (!out || std::fabs(y1 - y2) <= 1.0)
        return false;
    // Equal distances to the centre, taken in pairs, leave two linear equations a * cx + b * cy +
    // c = 0. For (0, 0), (2, 2), (4, 0) they are 4, 4, -8 and -4, 4, 8, so det = -32, cx = -64 /
    // -32 = 2 and cy = 0, with radius 2.
    const double a1 = 2.0 * (x2 - x1);
    const double b1 = 2.0 * (y2 - y1);
    const double c1 = x1 * x1 + y1 * y1 - x2 * x2 - y2 * y2;
    const double a2 = 2.0 * (x2 - x3);
    const double b2 = 2.0 * (y2 - y3);
    const double c2 = x3 * x3 + y3 * y3 - x2 * x2 - y2 * y2;
    const double det = a2 * b1 - a1 * b2;
    if (det == 0.0)
        return false; // collinear: no circle
    const double cx = (b2 * c1 - b1 * c2) / det;
    const double cy = -(a1 * cx + c1) / b1;
    *out = TDMatCircle{cx, cy, Distance(cx, cy, x1, y1)};
    return true;
}

// The array must hold n + 1 values; a negative n leaves it untouched.
void BinomialCoefficients(int n, double* values) {
    if (!values || n < 0)
        return;
    // Pascal's rule row by row: only sums of exact integers.
    values[0] = 1.0;
    for (int row = 1; row <= n; ++row) {
        values[row] = 1.0;
        // Runs from the right so that values[i - 1] still belongs to the row before: 1 3 3 1
        // becomes 1 4 6 4 1.
        for (int i = row - 1; i > 0; --i)
            values[i] += values[i - 1];
    }
}

void BernsteinPoint(double t, TDMatPoint* out, int count, const TDObjArray<TDMatPoint>* points,
                    const double* coefficients) {
    if (!out)
        return;
    *out = TDMatPoint();
    if (!points || !coefficients)
        return;
    const int m = count - 1;
    for (int i = 0; i < count; ++i) {
        const TDMatPoint* p = points->GetItem(i);
        // Stops at a missing point with the sum so far in out.
        if (!p)
            return;
        double weight;
        // At t = 0 and t = 1 the end point gets weight exactly 1 and the powers of zero remove the
        // rest, so the curve starts and ends on its outer control points. In between, three points
        // at t = 0.5 weigh 0.25, 0.5 and 0.25.
        if (t == 0.0 && i == 0)
            weight = 1.0;
        else if (1.0 - t == 0.0 && i == m)
            weight = 1.0;
        else
            weight = std::pow(t, i) * coefficients[i] * std::pow(1.0 - t, m - i);
        out->X += weight * p->X;
        out->Y += weight * p->Y;
    }
}

void SampleBezier(const TDObjArray<TDMatPoint>* points, int resolution,
                  TDObjArray<TDMatPoint>* out) {
    if (!points || !out || resolution < 1)
        return;
    // Without control points every sample is (0, 0).
    const int count = points->GetCount() > 0 ? points->GetCount() : 0;
    // One spare entry keeps the array non-empty at count 0, when the coefficients are asked for
    // with n = -1 and nothing is written.
    std::vector<double> coefficients(static_cast<size_t>(count) + 1);
    BinomialCoefficients(count - 1, coefficients.data());
    // Both ends are included, so resolution 4 adds 5 points, at t = 0, 0.25, 0.5, 0.75 and 1.
    for (int i = 0; i <= resolution; ++i) {
        const float t = float(i) / float(resolution);
        TDMatPoint point;
        BernsteinPoint(t, &point, count, points, coefficients.data());
        out->Add(point);
    }
}

bool HitNodeSquare(int32_t cx, int32_t cy, int32_t half, int32_t px, int32_t py,
                   int32_t tolerance) {
    if (tolerance < 0)
        return false;
    // Walks the two diagonals of the square: half 2 tests offsets -2 to 2 on each. The 64-bit
    // counter also widens the sums with cx and cy, so neither they nor the loop's last increment
    // can overflow.
    for (int64_t i = -int64_t(half); i <= half; ++i) {
        const int64_t dx = int64_t(px) - (cx + i);
        const int64_t dy1 = int64_t(py) - (cy + i);
        const int64_t dy2 = int64_t(py) - (cy - i);
        if (WithinDeviceDistance(dx, dy1, tolerance) || WithinDeviceDistance(dx, dy2, tolerance))
            return true;
    }
    return false;
}

// Tests the endless line through both points, not the segment, by the discriminant of its meeting
// with a circle of radius tolerance; touching counts. The slope needs x1 != x2, which
// HitSegmentRule ensures. For y = x and point (0, 2), tolerance 2 gives 16 and hits, tolerance 1
// gives 16 - 24 = -8 and misses.
bool LineMeetsCircle(int32_t px, int32_t py, int32_t tolerance, int32_t x1, int32_t y1, int32_t x2,
                     int32_t y2) {
    const double m = double(int64_t(y2) - y1) / double(int64_t(x2) - x1);
    const double c = y1 - m * x1;
    const double x = px;
    const double y = py;
    const double t = tolerance;
    const double bq = 2.0 * (m * c - m * y - x);
    const double disc =
        bq * bq - 4.0 * (m * m + 1.0) * (x * x + c * c + y * y - 2.0 * y * c - t * t);
    return disc >= 0.0;
}

bool HitSegmentRule(int32_t px, int32_t py, int32_t tolerance, int32_t x1, int32_t y1, int32_t x2,
                    int32_t y2) {
    // Widened so that adding the tolerance near the ends of the 32-bit range cannot overflow. The
    // box test comes first because it is what bounds the endless line of LineMeetsCircle to the
    // segment's length.
    const int64_t t = tolerance;
    if (px < int64_t(std::min(x1, x2)) - t || px > int64_t(std::max(x1, x2)) + t ||
        py < int64_t(std::min(y1, y2)) - t || py > int64_t(std::max(y1, y2)) + t)
        return false;
    // For a level or upright segment the grown box is already the whole hit area, and the slope is
    // never formed.
    if (x1 == x2 || y1 == y2)
        return true;
    return LineMeetsCircle(px, py, tolerance, x1, y1, x2, y2);
}

void SwapPoints(POINT* a, POINT* b) {
    if (!a || !b)
        return;
    const POINT t = *a;
    *a = *b;
    *b = t;
}
