/*
 * Holds control points together with the polyline computed from them, and draws, hit-tests, moves
 * and resizes the pair. The derived class fills CurvePoints through CalculateCurve; Draw and
 * GetOutline call it before they use the polyline, while HitTest takes the polyline as last
 * computed. Extremes remembers which control points touch the sides of their box, and MoveNode
 * resizes by it. Update refreshes that cache, so it belongs after edits to the points.
 */
#include "vector/shapes/vec_control_curve.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "platform/input/system_beep.h"
#include "vector/geometry/graphic_engine.h"

#include <cfloat>

TDVecControlCurve::TDVecControlCurve(uint8_t type, int32_t resolution)
    : TDVecObject(type), Resolution(resolution) {}

TDVecControlCurve::TDVecControlCurve(const TDVecControlCurve& other)
    : TDAbstractWritable(), TDAbstractReadable(), TDVecObject(other),
      ShowControls(other.ShowControls), ShowPolygon(other.ShowPolygon),
      Resolution(other.Resolution), ControlPoints(other.ControlPoints),
      CurvePoints(other.CurvePoints), Extremes(other.Extremes) {}

// Reads the shared object part alone. Resolution stays 0 until the derived constructor reads its
// own record, and both curves compute with their default for a 0.
TDVecControlCurve::TDVecControlCurve(TDBinaryReader& reader) : TDVecObject(reader), Resolution(0) {}

TDVecControlCurve::TDVecControlCurve(TDXmlReader& reader) : TDVecObject(reader), Resolution(0) {}

void TDVecControlCurve::WriteFlagsAndResolution(TDBinaryWriter& writer) const {
    writer.WriteBool(ShowControls);
    writer.WriteBool(ShowPolygon);
    writer.WriteInt(Resolution);
}

// Must read in the order of WriteFlagsAndResolution, as the values carry no names.
void TDVecControlCurve::ReadFlagsAndResolution(TDBinaryReader& reader) {
    ShowControls = reader.ReadBool();
    ShowPolygon = reader.ReadBool();
    Resolution = reader.ReadInt();
}

bool TDVecControlCurve::AddControlPoint(const TDMatPoint& point) {
    return ControlPoints.Add(point);
}

void TDVecControlCurve::MoveControlPoint(int index, double dx, double dy) {
    if (TDMatPoint* p = ControlPoints.GetItem(index))
        p->Move(dx, dy);
}

int TDVecControlCurve::HitControlPoint(TDGraphicEngine* engine, double x, double y,
                                       int32_t tolerance) const {
    return vec_detail::HitPoint(engine, ControlPoints, x, y, tolerance);
}

// A cost above kMaxCurveWork makes the quotient 0, so the result is raised to 1 and a caller may
// divide by it. At cost 9 the bound is 1048576 / 9 = 116508, and a resolution of 50 passes
// unchanged.
int32_t TDVecControlCurve::StepsWithinWork(int32_t resolution, int64_t cost) {
    const int64_t most = cost > 0 ? kMaxCurveWork / cost : kMaxCurveWork;
    const int64_t steps = resolution < most ? resolution : most;
    return steps < 1 ? 1 : int32_t(steps);
}

// There is no mark for an outdated curve, so each call computes it anew; this is how edited
// control points reach the screen. For a B-spline it rebuilds the polyline but not the knots.
void TDVecControlCurve::CurrentCurve() const {
    // The curve is derived data: drawing may bring it up to date.
    const_cast<TDVecControlCurve*>(this)->CalculateCurve();
}

void TDVecControlCurve::Draw(TDGraphicEngine* engine, bool xorMode) const {
    if (!engine)
        return;
    TDVecObject::Draw(engine, xorMode);
    // The polygon is drawn in XOR whatever xorMode says, and before the curve, so the curve lies
    // over it.
    if (ShowPolygon)
        engine->DrawXorPolyline(&ControlPoints);
    CurrentCurve();
    engine->DrawPolyline(&CurvePoints, xorMode);
    if (ShowControls && !xorMode) {
        const int n = ControlPoints.GetCount();
        for (int i = 0; i < n; ++i) {
            const TDMatPoint* p = ControlPoints.GetItem(i);
            engine->DrawNodeImage(p->X, p->Y, kNodeControl, LockResize);
        }
    }
}

void TDVecControlCurve::DrawNodes(TDGraphicEngine* engine) const {
    DrawFrameNodesAndCenter(engine);
}

bool TDVecControlCurve::GetOutline(TDMatVarPointArrayList*& list) const {
    CurrentCurve();
    // One point makes no line; the caller's list is then left as it was.
    if (CurvePoints.GetCount() < 2)
        return false;
    const TDMatVarPointArray outline = vec_detail::OutlineOf(CurvePoints, false);
    AppendOutline(list, &outline);
    return true;
}

bool TDVecControlCurve::HitTest(TDGraphicEngine* engine, double x, double y,
                                int32_t tolerance) const {
    // A miss on the polygon still falls through to the test of the curve itself.
    if (ShowPolygon &&
        vec_detail::HitPolylineSegment(engine, ControlPoints, vec_detail::PointBox(ControlPoints),
                                       false, x, y, tolerance) >= 0)
        return true;
    return vec_detail::HitPolylineSegment(engine, CurvePoints, vec_detail::PointBox(CurvePoints),
                                          false, x, y, tolerance) >= 0;
}

int TDVecControlCurve::HitNode(TDGraphicEngine* engine, double x, double y,
                               int32_t tolerance) const {
    return HitFrameHandle(engine, x, y, tolerance);
}

// The extremes need no refresh: a shift changes neither which points are outermost nor the width
// and height.
void TDVecControlCurve::Move(double dx, double dy) {
    if (LockSize)
        return;
    vec_detail::MovePoints(ControlPoints, dx, dy);
    CalculateCurve();
}

// Strict comparisons keep the first point on a tie. The points (0, 5), (10, 0), (10, 8) give minX
// 0, minY 1, maxX 1, maxY 2, width 10 and height 8. Without points everything stays zero.
void TDVecControlCurve::ComputeExtremes() {
    Extremes = TDExtremes();
    const int n = ControlPoints.GetCount();
    if (n <= 0)
        return;
    const TDMatPoint* p = ControlPoints.GetItem(0);
    for (int i = 1; i < n; ++i) {
        if (p[i].X < p[Extremes.minX].X)
            Extremes.minX = i;
        if (p[i].Y < p[Extremes.minY].Y)
            Extremes.minY = i;
        if (p[i].X > p[Extremes.maxX].X)
            Extremes.maxX = i;
        if (p[i].Y > p[Extremes.maxY].Y)
            Extremes.maxY = i;
    }
    Extremes.width = p[Extremes.maxX].X - p[Extremes.minX].X;
    Extremes.height = p[Extremes.maxY].Y - p[Extremes.minY].Y;
}

namespace {

// One coordinate of every control point resized about the fixed side: the moved extreme point
// by delta, the fixed extreme point kept, every other point scaled by f from the fixed side. A
// value whose product would overflow stays, with the beep.
void ResizeAxis(TDMatPointArray& points, double TDMatPoint::*axis, int moved, int fixed,
                double delta, double fixedValue, double f) {
    const int n = points.GetCount();
    for (int i = 0; i < n; ++i) {
        double& v = points.GetItem(i)->*axis;
        if (i == fixed)
            continue;
        // The dragged extreme takes delta itself rather than the scaled value, so it follows the
        // handle without the rounding of f. With the fixed side at 0, the moved one at 10 and
        // delta 5, f is 1.5: 10 becomes 15 and a point at 4 becomes 6.
        if (i == moved && i != fixed) {
            v += delta;
            continue;
        }
        if (f * v >= DBL_MAX) {
            platform::MessageBeep(1);
            continue;
        }
        v = fixedValue + f * (v - fixedValue);
    }
}

} // namespace

void TDVecControlCurve::MoveNode(int index, double dx, double dy, const TDMatPoint&) {
    if (LockResize || ControlPoints.GetCount() <= 0)
        return;
    // Width and height are divisors below. A zero may just mean that Update has not run, so they
    // are computed once more; if one is still zero, the points lie on a horizontal or vertical
    // line and cannot be resized. Non-zero cached values are used as they are and must match the
    // points.
    if (Extremes.width == 0.0 || Extremes.height == 0.0)
        ComputeExtremes();
    if (Extremes.width == 0.0 || Extremes.height == 0.0)
        return;
    const TDMatQuad box = vec_detail::PointBox(ControlPoints);
    const double minX = box.P1.X, minY = box.P1.Y, maxX = box.P3.X, maxY = box.P3.Y;
    const TDMatPoint* p = ControlPoints.GetItem(0);
    // The handles run around the box from 0 at the top left: even ones are corners and take part
    // in two sides, odd ones are edge middles and take part in one.
    const bool top = index == 0 || index == 1 || index == 2;
    const bool bottom = index == 4 || index == 5 || index == 6;
    const bool left = index == 0 || index == 6 || index == 7;
    const bool right = index == 2 || index == 3 || index == 4;
    if (top) {
        // The new height over the old one. With y from 0 to 10 and dy = 2, f = (10 - 2) / 10 =
        // 0.8, and a point at y = 5 goes to 10 + 0.8 * (5 - 10) = 6.
        const double f = (maxY - (p[Extremes.minY].Y + dy)) / Extremes.height;
        ResizeAxis(ControlPoints, &TDMatPoint::Y, Extremes.minY, Extremes.maxY, dy, maxY, f);
    } else if (bottom) {
        const double f = (p[Extremes.maxY].Y + dy - minY) / Extremes.height;
        ResizeAxis(ControlPoints, &TDMatPoint::Y, Extremes.maxY, Extremes.minY, dy, minY, f);
    }
    if (left) {
        const double f = (maxX - (p[Extremes.minX].X + dx)) / Extremes.width;
        ResizeAxis(ControlPoints, &TDMatPoint::X, Extremes.minX, Extremes.maxX, dx, maxX, f);
    } else if (right) {
        const double f = (p[Extremes.maxX].X + dx - minX) / Extremes.width;
        ResizeAxis(ControlPoints, &TDMatPoint::X, Extremes.maxX, Extremes.minX, dx, minX, f);
    }
    CalculateCurve();
}

// Turns the control points alone. The outermost points may be others afterwards, so Update has to
// follow, and the polyline keeps its old place until it is next computed.
void TDVecControlCurve::Rotate(double cx, double cy, double degrees) {
    if (!LockSize)
        vec_detail::RotatePoints(ControlPoints, cx, cy, degrees);
}

// Shifts both arrays by the same amount, which keeps the curve on its points without a new
// computation. Unlike Move, it does not look at LockSize.
void TDVecControlCurve::TranslateToOrigin(double x, double y) {
    vec_detail::MovePoints(ControlPoints, -x, -y);
    vec_detail::MovePoints(CurvePoints, -x, -y);
}

void TDVecControlCurve::TranslateFromOrigin(double x, double y) {
    vec_detail::MovePoints(ControlPoints, x, y);
    vec_detail::MovePoints(CurvePoints, x, y);
}

void TDVecControlCurve::Scale(double cx, double cy, double sx, double sy) {
    if (LockResize)
        return;
    // Scaling the polyline gives the same shape as computing it from scaled control points, so no
    // recomputation is needed. Extremes keeps its old width and height until Update.
    vec_detail::ScalePoints(ControlPoints, cx, cy, sx, sy);
    vec_detail::ScalePoints(CurvePoints, cx, cy, sx, sy);
}

TDMatQuad TDVecControlCurve::GetBoundingCorners() const {
    return vec_detail::PointBox(ControlPoints);
}

TDMatPoint TDVecControlCurve::GetCenter() const {
    const TDMatQuad q = GetBoundingCorners();
    return TDMatPoint((q.P1.X + q.P3.X) / 2.0, (q.P1.Y + q.P3.Y) / 2.0);
}

void TDVecControlCurve::Update() {
    ComputeExtremes();
    NotifyChanged();
}
