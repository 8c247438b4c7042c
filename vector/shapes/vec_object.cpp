/*
 * Implements what the drawable objects share: the stored common fields, the frame handles with
 * their hit test and drag, and device-space helpers for point lists. Handles are numbered around
 * the frame, corners even and edge midpoints odd, and drawing, hitting and dragging all rely on
 * that numbering. A drag runs from ScaleByHandle through DragFrameHandle into the virtual Scale,
 * so the subclass does the actual resizing. The hit helpers reject by box before they convert
 * single points to device pixels.
 */
#include "vector/shapes/vec_object.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "vector/geometry/geometry_helpers.h"
#include "vector/geometry/graphic_engine.h"
#include "vector/geometry/name_tables.h"

#include <algorithm>
#include <cmath>

TDVecObject::TDVecObject(uint8_t type) : Type(type) {}

// The owner is left null, so changes to a copy are not reported to the owner of the original.
TDVecObject::TDVecObject(const TDVecObject& other)
    : TDAbstractWritable(), TDAbstractReadable(), TDPersistentData(), Selected(other.Selected),
      Type(other.Type), LockResize(other.LockResize), LockSize(other.LockSize), Layer(other.Layer),
      Color(other.Color), ResizeProportional(other.ResizeProportional) {}

// Reads the fields in the order WriteBinary writes them. Subclass data follows directly, so a
// changed field here shifts every later value and kSharedRecordSize with it.
TDVecObject::TDVecObject(TDBinaryReader& reader) {
    Selected = reader.ReadBool();
    Type = uint8_t(ReadVecObjectTypeInt(reader));
    LockResize = reader.ReadBool();
    LockSize = reader.ReadBool();
    ResizeProportional = reader.ReadBool();
    Layer = reader.ReadInt();
    Color = reader.ReadInt();
}

TDVecObject::TDVecObject(TDXmlReader&) {}

TDVecObject::~TDVecObject() = default;

int TDVecObject::WriteBinary(TDBinaryWriter& writer) const {
    writer.WriteBool(Selected);
    WriteVecObjectTypeInt(writer, int8_t(Type));
    writer.WriteBool(LockResize);
    writer.WriteBool(LockSize);
    writer.WriteBool(ResizeProportional);
    writer.WriteInt(Layer);
    writer.WriteInt(Color);
    return 0;
}

void TDVecObject::Draw(TDGraphicEngine* engine, bool) const {
    if (engine)
        engine->SetColor(Color);
}

void TDVecObject::WriteXmlAttributes(TDXmlWriter& writer) const {
    WriteVecObjectTypeAttribute(writer, "Type", int8_t(Type));
    writer.WriteBool("LockResize", LockResize);
    writer.WriteBool("LockSize", LockSize);
    writer.WriteBool("ResizeProportional", ResizeProportional);
    writer.WriteInt("Layer", Layer);
    writer.WriteColor("Color", COLORREF(Color));
}

// Selected is not touched, so an object built from XML stays unselected.
void TDVecObject::ReadXmlAttributes(TDXmlReader& reader) {
    Type = uint8_t(ReadVecObjectTypeAttribute(reader, "Type", 0));
    LockResize = reader.ReadBool("LockResize");
    LockSize = reader.ReadBool("LockSize");
    ResizeProportional = reader.ReadBool("ResizeProportional");
    Layer = reader.ReadInt("Layer", 0);
    Color = int32_t(reader.ReadColor("Color"));
}

void TDVecObject::DrawFrameHandles(TDGraphicEngine* engine) const {
    if (!engine)
        return;
    const TDMatQuad q = GetBoundingCorners();
    engine->DrawXorFrame(q);
    vec_detail::DrawFrameNodes(engine, q, kNodeShape, LockResize);
}

// Tests the engine and the selection before asking for the corners, which spares unselected
// objects that virtual call.
int TDVecObject::HitFrameHandle(TDGraphicEngine* engine, double x, double y,
                                int32_t tolerance) const {
    if (!engine || !Selected)
        return -1;
    return HitFrameHandle(engine, GetBoundingCorners(), x, y, tolerance);
}

int TDVecObject::HitFrameHandle(TDGraphicEngine* engine, const TDMatQuad& q, double x, double y,
                                int32_t tolerance) const {
    if (!engine || !Selected)
        return -1;
    // The handle is hit by its drawn square, so the engine's node size enters the test along with
    // the tolerance.
    const int32_t n = engine->GetNodeSize();
    const POINT p = vec_detail::ToDevice(engine, x, y);
    const TDMatQuad m = q.GetEdgeMidpoints();
    // Corners before midpoints.
    const TDMatPoint* handles[] = {&q.P1, &m.P1, &q.P2, &m.P2, &q.P3, &m.P3, &q.P4, &m.P4};
    // The array is indexed by handle number, the loop sets the priority. On a frame so small that
    // all squares overlap, a corner is therefore returned rather than a midpoint.
    for (int handle : {0, 2, 4, 6, 1, 3, 5, 7}) {
        const POINT h = vec_detail::ToDevice(engine, *handles[handle]);
        if (HitNodeSquare(h.x, h.y, n, p.x, p.y, tolerance))
            return handle;
    }
    return -1;
}

void TDVecObject::DrawFrameNodesAndCenter(TDGraphicEngine* engine) const {
    if (!engine)
        return;
    DrawFrameNodesAndCenter(engine, GetBoundingCorners(), GetCenter());
}

void TDVecObject::DrawFrameNodesAndCenter(TDGraphicEngine* engine, const TDMatQuad& frame,
                                          const TDMatPoint& center) const {
    if (!engine)
        return;
    vec_detail::DrawFrameNodes(engine, frame, ResizeProportional ? kNodeProportional : kNodeShape,
                               LockResize);
    engine->DrawNodeImage(center.X, center.Y, kNodeCenter, LockSize);
}

void TDVecObject::NotifyChanged() {
    if (Owner)
        Owner->ObjectChanged(this);
}

// The lock is tested here because DragFrameHandle does not test it. The turn of the frame is taken
// from its first edge, P1 to P2.
void TDVecObject::ScaleByHandle(int handle, double dx, double dy, const TDMatPoint&) {
    if (LockResize)
        return;
    const TDMatQuad q = GetBoundingCorners();
    double angle = TDMatLine(q.P1, q.P2).GetAngle();
    // Snaps a small rounding remainder to exactly 0, since DragFrameHandle compares sine and
    // cosine exactly and would otherwise take a level frame for a turned one.
    if (IsNearlyEqual(angle, 0.0, 4))
        angle = 0.0;
    DragFrameHandle(handle, dx, dy, angle);
}

// Turns the drag into one Scale about the handle opposite. The first switch picks the dragged
// point and that anchor, the second decides which axes the factors apply to.
void TDVecObject::DragFrameHandle(int handle, double dx, double dy, double angle) {
    const TDMatQuad q = GetBoundingCorners();
    const TDMatQuad m = q.GetEdgeMidpoints();
    const double a = angle * kDegreesToRadians;
    // The sine of 180 degrees is not exactly 0 in floating point, so the cosine is compared as
    // well. At 90 degrees the result is false, and edge handle 1 then scales x, across the upright
    // first edge.
    const bool straight = std::sin(a) == 0.0 || std::cos(a) == 1.0 || std::cos(a) == -1.0;
    TDMatPoint d, anchor;
    switch (handle) {
    case 0:
        d = q.P1;
        anchor = q.P3;
        break;
    case 2:
        d = q.P2;
        anchor = q.P4;
        break;
    case 4:
        d = q.P3;
        anchor = q.P1;
        break;
    case 6:
        d = q.P4;
        anchor = q.P2;
        break;
    case 1:
        d = m.P1;
        anchor = m.P3;
        break;
    case 3:
        d = m.P2;
        anchor = m.P4;
        break;
    case 5:
        d = m.P3;
        anchor = m.P1;
        break;
    case 7:
        d = m.P4;
        anchor = m.P2;
        break;
    default:
        // Any other number, such as the -1 of a missed hit test, leaves the object unchanged.
        return;
    }
    const TDMatPoint n(d.X + dx, d.Y + dy);
    // The factor is the new distance from the anchor over the old one. With the anchor at 10 and
    // the handle at 0, dx = -5 gives (10 + 5) / 10 = 1.5, and dx = 15 gives -0.5, which mirrors.
    // Where handle and anchor share the coordinate there is no extent to divide by, and the factor
    // is 1.
    const double fx = anchor.X == d.X ? 1.0 : (anchor.X - n.X) / (anchor.X - d.X);
    const double fy = anchor.Y == d.Y ? 1.0 : (anchor.Y - n.Y) / (anchor.Y - d.Y);
    switch (handle) {
    case 1:
    case 5:
        // Handles 1 and 5 sit on the first and third edges, which are level in a straight frame,
        // so only y changes. Dragging handle 5 of a box 4 high by dy = 2 gives fy = 6 / 4 = 1.5.
        straight ? Scale(anchor.X, anchor.Y, 1.0, fy) : Scale(anchor.X, anchor.Y, fx, 1.0);
        break;
    case 3:
    case 7:
        straight ? Scale(anchor.X, anchor.Y, fx, 1.0) : Scale(anchor.X, anchor.Y, 1.0, fy);
        break;
    default:
        Scale(anchor.X, anchor.Y, fx, fy);
        break;
    }
}

namespace vec_detail {

POINT ToDevice(TDGraphicEngine* engine, double x, double y) {
    return POINT{engine->WorldToDeviceX(x), engine->WorldToDeviceY(y)};
}

POINT ToDevice(TDGraphicEngine* engine, const TDMatPoint& p) {
    return ToDevice(engine, p.X, p.Y);
}

bool WithinTolerance(const POINT& a, const POINT& b, int32_t tolerance) {
    // Widened before subtracting, because two int32 coordinates of opposite sign, such as
    // 2000000000 and -2000000000, differ by more than int32 holds.
    const int64_t dx = int64_t(a.x) - b.x;
    const int64_t dy = int64_t(a.y) - b.y;
    return WithinDeviceDistance(dx, dy, tolerance);
}

TDMatVarPointArray OutlineOf(const TDMatPointArray& points, bool closed) {
    TDMatVarPointArray outline;
    const int n = points.GetCount();
    // Closing adds one round that takes point 0 again, so three points give four entries. An empty
    // list stays empty, as there is no first point to repeat.
    for (int i = 0; i < n + (closed && n > 0 ? 1 : 0); ++i) {
        const TDMatPoint* p = points.GetItem(i < n ? i : 0);
        outline.Add(TDMatVarPoint{p->X, p->Y, 1});
    }
    return outline;
}

// Changes the points in place and knows of no cached box; a shape that keeps a TDPointBoxCache has
// to invalidate it after this, RotatePoints or ScalePoints.
void MovePoints(TDMatPointArray& points, double dx, double dy) {
    const int n = points.GetCount();
    for (int i = 0; i < n; ++i)
        points.GetItem(i)->Move(dx, dy);
}

void RotatePoints(TDMatPointArray& points, double cx, double cy, double degrees) {
    const TDMatPoint center(cx, cy);
    const int n = points.GetCount();
    for (int i = 0; i < n; ++i)
        points.GetItem(i)->RotateAbout(center, degrees);
}

void ScalePoints(TDMatPointArray& points, double cx, double cy, double sx, double sy) {
    MovePoints(points, -cx, -cy);
    const int n = points.GetCount();
    for (int i = 0; i < n; ++i) {
        TDMatPoint* p = points.GetItem(i);
        p->X *= sx;
        p->Y *= sy;
    }
    MovePoints(points, cx, cy);
}

bool OutsideBand(TDGraphicEngine* engine, bool yAxis, int32_t p, double probe, double low,
                 double high, int32_t tolerance, int32_t& deviceLow, int32_t& deviceHigh) {
    auto device = [&](double v) {
        return yAxis ? engine->WorldToDeviceY(v) : engine->WorldToDeviceX(v);
    };
    // The 64-bit tolerance makes p - t and p + t 64-bit too, so they cannot overflow near the ends
    // of the int32 range.
    const int64_t t = tolerance;
    // The probe lies above the band, so the high end is the likely miss. At one unit per pixel,
    // with band 0 to 10, probe 15 and tolerance 3, 10 < 12 rejects without converting the low end.
    // On such an early return the other device end is not set, so callers may use the ends only
    // after false.
    if (high < probe) {
        deviceHigh = device(high);
        if (deviceHigh < p - t)
            return true;
        deviceLow = device(low);
        return p + t < deviceLow;
    }
    deviceLow = device(low);
    if (p + t < deviceLow)
        return true;
    deviceHigh = device(high);
    return deviceHigh < p - t;
}

void DrawFrameNodes(TDGraphicEngine* engine, const TDMatQuad& quad, int8_t kind, bool locked) {
    const TDMatQuad m = quad.GetEdgeMidpoints();
    for (const TDMatPoint* p : {&quad.P1, &quad.P2, &quad.P3, &quad.P4, &m.P1, &m.P2, &m.P3, &m.P4})
        engine->DrawNodeImage(p->X, p->Y, kind, locked);
}

// Of several points in reach the lowest index wins, duplicates included. Selection is not checked
// here; that is up to the caller.
int HitPoint(TDGraphicEngine* engine, const TDMatPointArray& points, double x, double y,
             int32_t tolerance) {
    if (!engine)
        return -1;
    const POINT p = ToDevice(engine, x, y);
    const int n = points.GetCount();
    for (int i = 0; i < n; ++i)
        if (WithinTolerance(p, ToDevice(engine, *points.GetItem(i)), tolerance))
            return i;
    return -1;
}

// The box must be sorted, P1 the minimum and P3 the maximum, and must match the current points; a
// stale box would reject points that lie on the polyline.
int HitPolylineSegment(TDGraphicEngine* engine, const TDMatPointArray& points, const TDMatQuad& box,
                       bool closed, double x, double y, int32_t tolerance) {
    const int n = points.GetCount();
    if (!engine || n <= 0)
        return -1;
    if (FarOutsideBox(engine, x, y, box.P1.X, box.P1.Y, box.P3.X, box.P3.Y, tolerance))
        return -1;
    // The box of all points first, widened by the tolerance.
    int32_t low, high;
    const int32_t py = engine->WorldToDeviceY(y);
    if (OutsideBand(engine, true, py, y, box.P1.Y, box.P3.Y, tolerance, low, high))
        return -1;
    const int32_t px = engine->WorldToDeviceX(x);
    if (OutsideBand(engine, false, px, x, box.P1.X, box.P3.X, tolerance, low, high))
        return -1;
    // An open list of one point has no segment and gives -1; a closed one has a single segment
    // from the point to itself.
    const int segments = closed ? n : n - 1;
    POINT a = ToDevice(engine, *points.GetItem(0));
    for (int i = 0; i < segments; ++i) {
        // Wraps to point 0 after the last one: with four closed points, segment 3 joins point 3 to
        // point 0.
        const POINT b = ToDevice(engine, *points.GetItem(i + 1 < n ? i + 1 : 0));
        if (HitSegmentRule(px, py, tolerance, a.x, a.y, b.x, b.y))
            return i;
        // The end of one segment is the start of the next, so its conversion to device pixels is
        // reused.
        a = b;
    }
    return -1;
}

} // namespace vec_detail
