/*
 * Handles a closed contour of straight lines and quadratic corners that can be edited in two ways,
 * chosen by RectangularLock. With the lock set, the nodes are the eight handles of the bounding
 * frame and dragging one scales the whole shape; without it, they are the contour points
 * themselves. DrawNodes, HitNode and MoveNode must agree on that flag, because the index HitNode
 * returns is a handle number in one mode and a point index in the other. Update drops the lock
 * once the point count no longer fits a rounded rectangle, so it belongs after changes to the
 * point list.
 */
#include "vector/shapes/vec_polycurve_area.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "vector/geometry/graphic_engine.h"
#include "vector/shapes/contour_points.h"

using contour_detail::At;
using contour_detail::IsLine;
using contour_detail::IsSpline;

TDVecPolyCurveArea::TDVecPolyCurveArea() : TDVecObject(kVecPolycurveArea) {}

// The virtual bases are named because the most derived class constructs them; the rest is copied
// member by member after the TDVecObject part.
TDVecPolyCurveArea::TDVecPolyCurveArea(const TDVecPolyCurveArea& other)
    : TDAbstractWritable(), TDAbstractReadable(), TDVecObject(other),
      ContourPoints(other.ContourPoints), RectangularLock(other.RectangularLock),
      Resolution(other.Resolution), ShowControls(other.ShowControls),
      ShowPolygon(other.ShowPolygon) {}

TDVecPolyCurveArea::TDVecPolyCurveArea(TDBinaryReader& reader) : TDVecObject(reader) {
    // Read as a signed value and kept unchecked; Draw does the clamping. The order of these reads
    // has to match WriteBinary.
    Resolution = reader.ReadInt();
    RectangularLock = reader.ReadBool();
    ShowControls = reader.ReadBool();
    ShowPolygon = reader.ReadBool();
    ContourPoints.ReadBinaryItems(reader);
}

TDVecPolyCurveArea::TDVecPolyCurveArea(TDXmlReader& reader) : TDVecObject(reader) {
    reader.EnterElement(kElementName);
    ReadXmlAttributes(reader);
    Resolution = reader.ReadInt("Resolution", 0);
    RectangularLock = reader.ReadBool("RectangularLock");
    ShowControls = reader.ReadBool("ShowControls");
    ShowPolygon = reader.ReadBool("ShowPolygon");
    ContourPoints.ReadXml(reader);
    reader.LeaveElement();
}

int TDVecPolyCurveArea::WriteBinary(TDBinaryWriter& writer) const {
    TDVecObject::WriteBinary(writer);
    writer.WriteInt(Resolution);
    writer.WriteBool(RectangularLock);
    writer.WriteBool(ShowControls);
    writer.WriteBool(ShowPolygon);
    ContourPoints.WriteBinary(writer);
    return 0;
}

void TDVecPolyCurveArea::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    WriteXmlAttributes(writer);
    writer.WriteInt("Resolution", Resolution);
    writer.WriteBool("RectangularLock", RectangularLock);
    writer.WriteBool("ShowControls", ShowControls);
    writer.WriteBool("ShowPolygon", ShowPolygon);
    ContourPoints.WriteXml(writer);
    writer.EndElement();
}

bool TDVecPolyCurveArea::InsertPoint(int index, const TDMatConturPoint& point) {
    return contour_detail::InsertPoint(ContourPoints, index, point);
}

bool TDVecPolyCurveArea::DeletePoint(int index) {
    const int n = ContourPoints.GetCount();
    const TDMatConturPoint* p = ContourPoints.GetItem(index);
    // At least four points remain, which is a triangle plus its closing point: a square stored as
    // five points can lose one corner and then no more.
    if (n <= 4 || !p)
        return false;
    // A Line point at either end is refused because the two ends hold the contour closed. One
    // between two QSpline points is refused because its removal would leave two control points
    // side by side.
    if (IsLine(p) && (index == 0 || index == n - 1 ||
                      (IsSpline(ContourPoints.GetItem(index - 1)) &&
                       IsSpline(ContourPoints.GetItem(index + 1)))))
        return false;
    return ContourPoints.RemoveAt(index);
}

bool TDVecPolyCurveArea::ToggleRoundNode(int index) {
    return contour_detail::ToggleRoundNode(ContourPoints, index) != 0;
}

int TDVecPolyCurveArea::HitSegment(TDGraphicEngine* engine, double x, double y,
                                   int32_t tolerance) const {
    return contour_detail::HitPair(engine, ContourPoints, x, y, tolerance);
}

void TDVecPolyCurveArea::Draw(TDGraphicEngine* engine, bool xorMode) const {
    if (!engine)
        return;
    TDVecObject::Draw(engine, xorMode);
    // A negative resolution counts as 0, which also makes the unsigned comparison below valid.
    // With 0 steps the inner loop does not run, so there is no division by zero and the corner
    // becomes a straight chord from p0 to p2.
    int32_t steps = Resolution < 0 ? 0 : Resolution;
    if (uint32_t(steps) > contour_detail::kMaxResolution)
        steps = int32_t(contour_detail::kMaxResolution);
    const int n = ContourPoints.GetCount();
    for (int i = 1; i < n; ++i) {
        const TDMatConturPoint& prev = *ContourPoints.GetItem(i - 1);
        const TDMatConturPoint& cur = *ContourPoints.GetItem(i);
        if (IsSpline(&cur)) {
            const TDMatConturPoint* next = ContourPoints.GetItem(i + 1);
            if (!next)
                break; // a spline point at the end: no corner to draw
            const TDMatPoint p0 = At(prev), p1 = At(cur), p2 = At(*next);
            TDMatPointArray corner;
            corner.Add(p0);
            // With 4 steps, s takes 0, 0.25, 0.5 and 0.75, and p2 is added afterwards as given.
            // The pass for j = 0 yields p0 again, so the list starts with that point twice and has
            // six entries.
            for (int32_t j = 0; j < steps; ++j) {
                const double s = double(j) / steps;
                corner.Add(TDMatPoint(
                    p0.X + (2 * p1.X - 2 * p0.X) * s + (p0.X - 2 * p1.X + p2.X) * s * s,
                    p0.Y + (2 * p1.Y - 2 * p0.Y) * s + (p0.Y - 2 * p1.Y + p2.Y) * s * s));
            }
            corner.Add(p2);
            engine->DrawPolyline(&corner, xorMode);
            if (ShowPolygon) {
                TDMatPointArray triangle;
                triangle.Add(p0);
                triangle.Add(p1);
                triangle.Add(p2);
                engine->DrawXorPolyline(&triangle);
            }
        } else if (IsLine(&prev)) {
            // A pair that starts at a QSpline point is skipped, since the pass before has already
            // drawn the curve through to its end.
            engine->DrawLine(TDMatLine(At(prev), At(cur)), xorMode, false, 0.0);
        }
    }
}

void TDVecPolyCurveArea::DrawNodes(TDGraphicEngine* engine) const {
    if (!engine)
        return;
    // Under the lock the contour points get no marks of their own, only the frame around their
    // bounding box.
    if (RectangularLock) {
        vec_detail::DrawFrameNodes(engine, GetBoundingCorners(), kNodeShape, LockResize);
        return;
    }
    for (int i = 0; i < ContourPoints.GetCount(); ++i) {
        const TDMatConturPoint& p = *ContourPoints.GetItem(i);
        // Point 0 is marked as a shape node whatever its type; other QSpline points show up only
        // with ShowControls.
        if (IsLine(&p) || i == 0)
            engine->DrawNodeImage(p.X, p.Y, kNodeShape, LockResize);
        else if (ShowControls)
            engine->DrawNodeImage(p.X, p.Y, kNodeControl, LockResize);
    }
}

bool TDVecPolyCurveArea::GetOutline(TDMatVarPointArrayList*& list) const {
    const int n = ContourPoints.GetCount();
    if (n < 2)
        return false;
    TDMatVarPointArray outline;
    // Runs one past the end and takes point 0 again, so n points give n + 1 outline entries and
    // the outline ends where it began.
    for (int i = 0; i <= n; ++i) {
        const TDMatConturPoint& p = *ContourPoints.GetItem(i < n ? i : 0);
        outline.Add(TDMatVarPoint{p.X, p.Y, p.Type});
    }
    AppendOutline(list, &outline);
    return true;
}

bool TDVecPolyCurveArea::HitTest(TDGraphicEngine* engine, double x, double y,
                                 int32_t tolerance) const {
    int32_t steps = Resolution;
    // Applies the same upper limit as Draw, so hit testing does not use finer steps than are
    // drawn.
    if (steps > int32_t(contour_detail::kMaxResolution))
        steps = int32_t(contour_detail::kMaxResolution);
    return contour_detail::HitContour(engine, ContourPoints, steps, x, y, tolerance);
}

int TDVecPolyCurveArea::HitNode(TDGraphicEngine* engine, double x, double y,
                                int32_t tolerance) const {
    // Nodes can be grabbed only on a selected contour; -1 means no node, and MoveNode ignores it
    // in both modes.
    if (!Selected)
        return -1;
    if (RectangularLock)
        return HitFrameHandle(engine, x, y, tolerance);
    return contour_detail::HitPoint(engine, ContourPoints, x, y, tolerance);
}

void TDVecPolyCurveArea::Move(double dx, double dy) {
    if (!LockSize)
        contour_detail::MoveAll(ContourPoints, dx, dy);
}

void TDVecPolyCurveArea::MoveNode(int index, double dx, double dy, const TDMatPoint&) {
    if (LockResize)
        return;
    const int n = ContourPoints.GetCount();
    if (!RectangularLock) {
        TDMatConturPoint* p = ContourPoints.GetItem(index);
        if (!p)
            return;
        p->X += dx;
        p->Y += dy;
        // The closing point follows the first, and the other way round.
        const int twin = index == 0 ? n - 1 : index == n - 1 ? 0 : -1;
        // With five points, index 0 has twin 4, index 4 has twin 0 and index 2 has none. In a
        // contour of one point the twin is the point itself, and the first test keeps it from
        // moving twice.
        if (twin != index && twin >= 0) {
            ContourPoints.GetItem(twin)->X += dx;
            ContourPoints.GetItem(twin)->Y += dy;
        }
        return;
    }
    const TDMatQuad q = GetBoundingCorners();
    const TDMatQuad m = q.GetEdgeMidpoints();
    // Here d is the dragged handle and f the one opposite, which stays fixed as the centre of
    // scaling. Even indices are corners and scale both axes; odd ones are edge midpoints and scale
    // one, 1 and 5 the height, 3 and 7 the width.
    TDMatPoint d, f;
    bool scaleX = true, scaleY = true;
    switch (index) {
    case 0:
        d = q.P1;
        f = q.P3;
        break;
    case 1:
        d = m.P1;
        f = m.P3;
        scaleX = false;
        break;
    case 2:
        d = q.P2;
        f = q.P4;
        break;
    case 3:
        d = m.P2;
        f = m.P4;
        scaleY = false;
        break;
    case 4:
        d = q.P3;
        f = q.P1;
        break;
    case 5:
        d = m.P3;
        f = m.P1;
        scaleX = false;
        break;
    case 6:
        d = q.P4;
        f = q.P2;
        break;
    case 7:
        d = m.P4;
        f = m.P2;
        scaleY = false;
        break;
    default:
        return;
    }
    // The factor is the new distance from the fixed handle over the old one. With d.X = 0, f.X =
    // 100 and dx = 20 it is 80 / 100 = 0.8. Dragging past the fixed side makes it negative and
    // mirrors the shape. A frame with no extent on an axis keeps 1.0, which avoids dividing by
    // zero.
    const double sx = f.X == d.X ? 1.0 : (f.X - (d.X + dx)) / (f.X - d.X);
    const double sy = f.Y == d.Y ? 1.0 : (f.Y - (d.Y + dy)) / (f.Y - d.Y);
    Scale(f.X, f.Y, scaleX ? sx : 1.0, scaleY ? sy : 1.0);
}

void TDVecPolyCurveArea::Rotate(double cx, double cy, double degrees) {
    if (!LockSize)
        contour_detail::RotateAll(ContourPoints, cx, cy, degrees);
}

// Neither translate method checks LockSize, in contrast to Move, so a locked contour is shifted as
// well.
void TDVecPolyCurveArea::TranslateToOrigin(double x, double y) {
    contour_detail::MoveAll(ContourPoints, -x, -y);
}

void TDVecPolyCurveArea::TranslateFromOrigin(double x, double y) {
    contour_detail::MoveAll(ContourPoints, x, y);
}

void TDVecPolyCurveArea::Scale(double cx, double cy, double sx, double sy) {
    if (!LockResize)
        contour_detail::ScaleAll(ContourPoints, cx, cy, sx, sy);
}

TDMatQuad TDVecPolyCurveArea::GetBoundingCorners() const {
    return contour_detail::Box(ContourPoints);
}

TDMatPoint TDVecPolyCurveArea::GetCenter() const {
    const TDMatQuad q = GetBoundingCorners();
    // The middle of the diagonal P1 to P3 of the box around the contour points, so it need not be
    // the centroid of the enclosed area.
    return TDMatPoint((q.P1.X + q.P3.X) / 2.0, (q.P1.Y + q.P3.Y) / 2.0);
}

void TDVecPolyCurveArea::Update() {
    // Adding or removing a point breaks the rounded-rectangle layout, so the nodes become freely
    // movable. The flag is cleared before NotifyChanged, so that call already sees the new mode.
    // Nothing here sets the lock again if the count later returns to the expected number.
    if (ContourPoints.GetCount() != kRoundedRectanglePoints)
        RectangularLock = false;
    NotifyChanged();
}
