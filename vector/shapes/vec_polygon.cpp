/*
 * Implements an editable open polyline over one point array, with a cached bounding box beside it.
 * Methods that may change the points drop the box first, and hit testing and the corner query have
 * it built again from the current points. The two lock flags split the edits: LockSize stops
 * moving and turning, LockResize stops dragging a point and scaling. Both record formats put the
 * base object's data before the points.
 */
#include "vector/shapes/vec_polygon.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "vector/geometry/graphic_engine.h"
#include "vector/geometry/name_tables.h"

TDVecPolygon::TDVecPolygon() : TDVecObject(kVecPolygon) {}

TDVecPolygon::TDVecPolygon(const TDVecPolygon& other)
    : TDAbstractWritable(), TDAbstractReadable(), TDVecObject(other), Points(other.Points) {}

TDVecPolygon::TDVecPolygon(TDBinaryReader& reader) : TDVecObject(reader) {
    Points.ReadBinary(reader);
}

TDVecPolygon::TDVecPolygon(TDXmlReader& reader) : TDVecObject(reader) {
    reader.EnterElement(kElementName);
    ReadXmlAttributes(reader);
    Points.ReadXml(reader);
    reader.LeaveElement();
}

bool TDVecPolygon::InsertPoint(int index, const TDMatPoint& point) {
    Box.Invalidate();
    return index >= 0 && Points.Insert(index, point);
}

bool TDVecPolygon::AddPoint(const TDMatPoint& point) {
    Box.Invalidate();
    return Points.Add(point);
}

// With 3 points one can go, leaving a single segment; with 2 the call is refused before the array
// is touched. Dropping the box on a refusal merely costs a rebuild.
bool TDVecPolygon::DeletePoint(int index) {
    Box.Invalidate();
    return Points.GetCount() > 2 && Points.RemoveAt(index);
}

int TDVecPolygon::HitSegment(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const {
    // The false argument leaves the contour open, so no segment from the last point back to the
    // first is tested.
    return vec_detail::HitPolylineSegment(engine, Points, Box.Get(Points), false, x, y, tolerance);
}

int TDVecPolygon::WriteBinary(TDBinaryWriter& writer) const {
    TDVecObject::WriteBinary(writer);
    Points.WriteBinary(writer);
    return 0;
}

void TDVecPolygon::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    WriteXmlAttributes(writer);
    Points.WriteXml(writer);
    writer.EndElement();
}

void TDVecPolygon::Draw(TDGraphicEngine* engine, bool xorMode) const {
    if (!engine)
        return;
    TDVecObject::Draw(engine, xorMode);
    engine->DrawPolyline(&Points, xorMode);
}

void TDVecPolygon::DrawNodes(TDGraphicEngine* engine) const {
    if (!engine)
        return;
    const int n = Points.GetCount();
    for (int i = 0; i < n; ++i) {
        const TDMatPoint* p = Points.GetItem(i);
        // The first-point test comes first, so a lone point, which is both first and last, is
        // drawn as the first.
        const int8_t kind = i == 0 ? kNodeFirst : i == n - 1 ? kNodeLast : kNodeShape;
        engine->DrawNodeImage(p->X, p->Y, kind, LockResize);
    }
    const TDMatPoint c = GetCenter();
    engine->DrawNodeImage(c.X, c.Y, kNodeCenter, LockSize);
}

bool TDVecPolygon::GetOutline(TDMatVarPointArrayList*& list) const {
    // A single point has no segment; the caller's list is then left untouched.
    if (Points.GetCount() <= 1)
        return false;
    const TDMatVarPointArray outline = vec_detail::OutlineOf(Points, false);
    AppendOutline(list, &outline);
    return true;
}

bool TDVecPolygon::HitTest(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const {
    return HitSegment(engine, x, y, tolerance) >= 0;
}

int TDVecPolygon::HitNode(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const {
    return vec_detail::HitPoint(engine, Points, x, y, tolerance);
}

void TDVecPolygon::Move(double dx, double dy) {
    Box.Invalidate();
    if (!LockSize)
        vec_detail::MovePoints(Points, dx, dy);
}

void TDVecPolygon::MoveNode(int index, double dx, double dy, const TDMatPoint&) {
    Box.Invalidate();
    if (LockResize)
        return;
    // An index without a point yields null and the drag is ignored.
    if (TDMatPoint* p = Points.GetItem(index))
        p->Move(dx, dy);
}

void TDVecPolygon::Rotate(double cx, double cy, double degrees) {
    Box.Invalidate();
    if (LockSize)
        return;
    vec_detail::RotatePoints(Points, cx, cy, degrees);
}

// Unlike Move, this and its inverse below disregard LockSize, so a locked object still follows a
// change of coordinates.
void TDVecPolygon::TranslateToOrigin(double x, double y) {
    Box.Invalidate();
    vec_detail::MovePoints(Points, -x, -y);
}

void TDVecPolygon::TranslateFromOrigin(double x, double y) {
    Box.Invalidate();
    vec_detail::MovePoints(Points, x, y);
}

void TDVecPolygon::Scale(double cx, double cy, double sx, double sy) {
    Box.Invalidate();
    if (!LockResize)
        vec_detail::ScalePoints(Points, cx, cy, sx, sy);
}

TDMatQuad TDVecPolygon::GetBoundingCorners() const {
    return Box.Get(Points);
}

TDMatPoint TDVecPolygon::GetCenter() const {
    // P1 and P3 are opposite corners of the box, so this is the box's middle, not the mean of the
    // points: (0,0), (10,0), (10,4) give (5,2).
    const TDMatQuad q = GetBoundingCorners();
    return TDMatPoint((q.P1.X + q.P3.X) / 2.0, (q.P1.Y + q.P3.Y) / 2.0);
}

void TDVecPolygon::Update() {
    NotifyChanged();
}
