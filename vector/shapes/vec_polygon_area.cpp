/*
 * Implements a closed polygon that stores its first point once and closes the contour when
 * drawing, hit testing or building an outline. With four points it can behave as a rectangle: a
 * corner drag then carries the neighbouring corners along, and Update derives the lock afresh from
 * the geometry. Edits change the points and drop the cached box but do not notify the owner, so a
 * caller finishes a series of them with Update.
 */
#include "vector/shapes/vec_polygon_area.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "platform/input/system_beep.h"
#include "vector/geometry/geometry_helpers.h"
#include "vector/geometry/graphic_engine.h"
#include "vector/geometry/name_tables.h"

#include <cmath>

TDVecPolygonArea::TDVecPolygonArea() : TDVecObject(kVecPolygonArea) {}

TDVecPolygonArea::TDVecPolygonArea(const TDVecPolygonArea& other)
    : TDAbstractWritable(), TDAbstractReadable(), TDVecObject(other),
      RectangularLock(other.RectangularLock), Points(other.Points),
      CornerRadius(other.CornerRadius), RoundCorners(other.RoundCorners) {}

TDVecPolygonArea::TDVecPolygonArea(TDBinaryReader& reader) : TDVecObject(reader) {
    RectangularLock = reader.ReadBool();
    Points.ReadBinary(reader);
    // Older records end after the points; reading on would take bytes of whatever follows. The
    // radius then stays 0 and the corners plain, as the class initialises them.
    if (reader.GetVersion() >= kVersionWithRoundCorners) {
        CornerRadius = reader.ReadDouble();
        RoundCorners = reader.ReadBool();
    }
}

TDVecPolygonArea::TDVecPolygonArea(TDXmlReader& reader) : TDVecObject(reader) {
    reader.EnterElement(kElementName);
    ReadXmlAttributes(reader);
    RectangularLock = reader.ReadBool("RectangularLock");
    RoundCorners = reader.ReadBool("RoundCorners");
    CornerRadius = reader.ReadDouble("CornerRadius");
    Points.ReadXml(reader);
    reader.LeaveElement();
}

bool TDVecPolygonArea::InsertPoint(int index, const TDMatPoint& point) {
    Box.Invalidate();
    return index >= 0 && Points.Insert(index, point);
}

bool TDVecPolygonArea::AddPoint(const TDMatPoint& point) {
    Box.Invalidate();
    return Points.Add(point);
}

// A triangle is the smallest area left by a deletion: 4 points may become 3, but 3 stay.
// RectangularLock is not touched here; MoveNode checks the count itself, and Update clears the
// lock.
bool TDVecPolygonArea::DeletePoint(int index) {
    Box.Invalidate();
    return Points.GetCount() > 3 && Points.RemoveAt(index);
}

int TDVecPolygonArea::HitSegment(TDGraphicEngine* engine, double x, double y,
                                 int32_t tolerance) const {
    return vec_detail::HitPolylineSegment(engine, Points, Box.Get(Points), true, x, y, tolerance);
}

int TDVecPolygonArea::WriteBinary(TDBinaryWriter& writer) const {
    TDVecObject::WriteBinary(writer);
    // The order of these fields must match the reading constructor, since the binary record
    // carries no names.
    writer.WriteBool(RectangularLock);
    Points.WriteBinary(writer);
    writer.WriteDouble(CornerRadius);
    writer.WriteBool(RoundCorners);
    return 0;
}

void TDVecPolygonArea::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    WriteXmlAttributes(writer);
    writer.WriteBool("RectangularLock", RectangularLock);
    Points.WriteXml(writer);
    // The radius goes into the XML only with round corners, whereas the binary record carries it
    // in either case.
    writer.WriteBool("RoundCorners", RoundCorners);
    if (RoundCorners)
        writer.WriteDouble("CornerRadius", CornerRadius);
    writer.EndElement();
}

// Works on a copy, so the stored array never gains the repeated point: 5 points give 6, and an
// empty array stays empty.
TDMatPointArray TDVecPolygonArea::ClosedPoints() const {
    TDMatPointArray closed(Points);
    if (const TDMatPoint* first = Points.GetItem(0))
        closed.Add(*first);
    return closed;
}

void TDVecPolygonArea::Draw(TDGraphicEngine* engine, bool xorMode) const {
    const int n = Points.GetCount();
    if (!engine || n <= 0)
        return;
    TDVecObject::Draw(engine, xorMode);
    // Rounding applies to exactly four points; with another count the flag is kept but the plain
    // contour is drawn. The radius loses its fraction, so 7.9 draws as 7.
    if (RoundCorners && n == 4) {
        const TDMatPoint* p = Points.GetItem(0);
        engine->DrawRectangle(TDMatQuad{p[0], p[1], p[2], p[3]}, xorMode, std::trunc(CornerRadius),
                              false);
    } else {
        const TDMatPointArray closed = ClosedPoints();
        engine->DrawPolyline(&closed, xorMode);
    }
}

void TDVecPolygonArea::DrawNodes(TDGraphicEngine* engine) const {
    if (!engine)
        return;
    const int n = Points.GetCount();
    for (int i = 0; i < n; ++i) {
        const TDMatPoint* p = Points.GetItem(i);
        engine->DrawNodeImage(p->X, p->Y, kNodeShape, LockResize);
    }
    const TDMatPoint c = GetCenter();
    engine->DrawNodeImage(c.X, c.Y, kNodeCenter, LockSize);
}

bool TDVecPolygonArea::GetOutline(TDMatVarPointArrayList*& list) const {
    if (Points.GetCount() < 2)
        return false;
    const TDMatVarPointArray outline = vec_detail::OutlineOf(Points, true);
    AppendOutline(list, &outline);
    return true;
}

bool TDVecPolygonArea::HitTest(TDGraphicEngine* engine, double x, double y,
                               int32_t tolerance) const {
    return HitSegment(engine, x, y, tolerance) >= 0;
}

int TDVecPolygonArea::HitNode(TDGraphicEngine* engine, double x, double y,
                              int32_t tolerance) const {
    return vec_detail::HitPoint(engine, Points, x, y, tolerance);
}

void TDVecPolygonArea::Move(double dx, double dy) {
    Box.Invalidate();
    if (!LockSize)
        vec_detail::MovePoints(Points, dx, dy);
}

namespace {

bool SamePoint(const TDMatPoint& a, const TDMatPoint& b) {
    return IsNearlyEqual(a.X, b.X, 4) && IsNearlyEqual(a.Y, b.Y, 4);
}

// The two neighbours of each corner, each with the line it slides on (as point indices).
struct TDNeighbourLine {
    int neighbour;
    int from;
    int to;
};
// The row is the dragged corner. The line is the side joining the neighbour to the corner opposite
// the dragged one: for corner 0 the opposite is 2, so corner 1 slides on side 1-2 and corner 3 on
// side 2-3.
constexpr TDNeighbourLine kNeighbourLines[4][2] = {
    {{1, 1, 2}, {3, 2, 3}},
    {{0, 0, 3}, {2, 2, 3}},
    {{1, 0, 1}, {3, 0, 3}},
    {{0, 0, 1}, {2, 1, 2}},
};

} // namespace

// Under the lock the neighbours become the feet of the perpendiculars from the dragged corner onto
// the two sides that meet at the opposite corner. Dragging (0,0) of the rectangle (0,0), (10,0),
// (10,4), (0,4) by (2,1) gives (2,1), (10,1), (10,4), (2,4).
void TDVecPolygonArea::MoveNode(int index, double dx, double dy, const TDMatPoint&) {
    Box.Invalidate();
    TDMatPoint* moved = Points.GetItem(index);
    if (LockResize || !moved)
        return;
    if (!RectangularLock || Points.GetCount() != 4) {
        moved->Move(dx, dy);
        return;
    }
    const TDMatPoint* p = Points.GetItem(0);
    // The results are computed from these old positions throughout; reading corners already moved
    // would bend the sides the neighbours slide on.
    const TDMatPoint old[4] = {p[0], p[1], p[2], p[3]};
    const TDMatPoint opposite = old[(index + 2) % 4];
    TDMatPoint k = old[index];
    k.Move(dx, dy);
    TDMatPoint result[4] = {old[0], old[1], old[2], old[3]};
    result[index] = k;
    bool collapsed[2] = {false, false};
    for (int side = 0; side < 2; ++side) {
        const TDNeighbourLine& own = kNeighbourLines[index][side];
        const TDNeighbourLine& other = kNeighbourLines[index][1 - side];
        const TDMatPoint& n = old[own.neighbour];
        // A neighbour lying on the opposite corner leaves a side of no length, which has no
        // direction to drop a perpendicular on.
        if (!SamePoint(n, opposite)) {
            result[own.neighbour] =
                FootOfPerpendicularOnLine(TDMatLine(old[own.from], old[own.to]), k);
            continue;
        }
        // The line has collapsed: the neighbour goes axis-parallel to the moved corner, by the
        // direction of the other neighbour's line.
        collapsed[side] = true;
        // Take the flat rectangle (0,0), (10,0), (10,0), (0,0) with corner 0 dragged by (0,-3).
        // Corner 1 lies on corner 2, and corner 3 shares its Y, so corner 1 goes to (10,-3) and
        // the rectangle opens again. If the other side is slanted, the neighbour takes the old
        // position of its line's first point.
        const TDMatPoint& a = old[other.neighbour];
        if (IsNearlyEqual(a.X, opposite.X, 4))
            result[own.neighbour] = TDMatPoint(k.X, n.Y);
        else if (IsNearlyEqual(a.Y, opposite.Y, 4))
            result[own.neighbour] = TDMatPoint(n.X, k.Y);
        else
            result[own.neighbour] = old[own.from];
    }
    // With both neighbours on the opposite corner neither side gives a direction, and the loop
    // would send both to the same place. They are spread to different axes instead: from (5,5), a
    // corner dragged to (8,7) puts corner 1 at (5,7) and corner 3 at (8,5).
    if (index == 0 && collapsed[0] && collapsed[1]) {
        result[1] = TDMatPoint(old[2].X, k.Y);
        result[3] = TDMatPoint(k.X, old[2].Y);
    }
    TDMatPoint* target = Points.GetItem(0);
    for (int i = 0; i < 4; ++i)
        target[i] = result[i];
}

void TDVecPolygonArea::Rotate(double cx, double cy, double degrees) {
    Box.Invalidate();
    if (LockSize)
        return;
    vec_detail::RotatePoints(Points, cx, cy, degrees);
}

void TDVecPolygonArea::TranslateToOrigin(double x, double y) {
    Box.Invalidate();
    vec_detail::MovePoints(Points, -x, -y);
}

void TDVecPolygonArea::TranslateFromOrigin(double x, double y) {
    Box.Invalidate();
    vec_detail::MovePoints(Points, x, y);
}

void TDVecPolygonArea::Scale(double cx, double cy, double sx, double sy) {
    Box.Invalidate();
    if (!LockResize)
        vec_detail::ScalePoints(Points, cx, cy, sx, sy);
}

TDMatQuad TDVecPolygonArea::GetBoundingCorners() const {
    return Box.Get(Points);
}

TDMatPoint TDVecPolygonArea::GetCenter() const {
    const TDMatQuad q = GetBoundingCorners();
    return TDMatPoint((q.P1.X + q.P3.X) / 2.0, (q.P1.Y + q.P3.Y) / 2.0);
}

// For four distinct corners the lock is overwritten both ways, so a value given to
// SetRectangularLock lasts until the next call here.
void TDVecPolygonArea::Update() {
    if (Points.GetCount() != 4) {
        RectangularLock = false;
        NotifyChanged();
        return;
    }
    const TDMatPoint* p = Points.GetItem(0);
    // True when the first side is neither vertical nor horizontal.
    const bool slanted = !IsNearlyEqual(p[0].X, p[1].X, 4) && !IsNearlyEqual(p[0].Y, p[1].Y, 4);
    for (int i = 0; i < 4; ++i)
        if (SamePoint(p[i], p[(i + 1) % 4])) {
            // Sides of no length cannot be tested for right angles, so the lock keeps its value
            // unless the first side is slanted; an axis-parallel rectangle squeezed flat can thus
            // be dragged open again by MoveNode.
            if (slanted)
                RectangularLock = false;
            platform::MessageBeep(1);
            NotifyChanged(); // the edit that made the corners meet has still changed the area
            return;
        }
    bool rectangular = true;
    // Compares each side with the next, wrapping round to corner 0, and stops at the first pair
    // that is not perpendicular.
    for (int i = 0; i < 4 && rectangular; ++i)
        rectangular = AreLinesPerpendicular(TDMatLine(p[i], p[(i + 1) % 4]),
                                            TDMatLine(p[(i + 1) % 4], p[(i + 2) % 4]));
    RectangularLock = rectangular;
    NotifyChanged();
}
