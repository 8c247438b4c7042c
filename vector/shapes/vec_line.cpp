/*
 * Keeps a segment as four doubles and stores, draws, hit-tests and transforms it directly on them.
 * Move, Rotate and Scale check their lock first and then build on the two translations, which
 * check none. The edits change only the coordinates, so the caller finishes an edit with Update,
 * the one place here that tells the owner. Binary and XML forms both put the shared part of the
 * base before the coordinates, and each reading constructor mirrors its writer step by step.
 */
#include "vector/shapes/vec_line.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "vector/geometry/geometry_helpers.h"
#include "vector/geometry/graphic_engine.h"
#include "vector/geometry/name_tables.h"

#include <algorithm>
#include <cmath>

TDVecLine::TDVecLine() : TDVecObject(kVecLine) {}

// The abstract bases are virtual, so this most derived class has to initialise them itself. The
// copy has no owner until SetOwner is called.
TDVecLine::TDVecLine(const TDVecLine& other)
    : TDAbstractWritable(), TDAbstractReadable(), TDVecObject(other), X1(other.X1), Y1(other.Y1),
      X2(other.X2), Y2(other.Y2) {}

// The base constructor has already consumed the shared record, so the four doubles must follow in
// exactly the order WriteBinary puts them out.
TDVecLine::TDVecLine(TDBinaryReader& reader) : TDVecObject(reader) {
    X1 = reader.ReadDouble();
    Y1 = reader.ReadDouble();
    X2 = reader.ReadDouble();
    Y2 = reader.ReadDouble();
}

// The base constructor reads nothing from XML; the shared attributes can be read only after the
// element has been entered here.
TDVecLine::TDVecLine(TDXmlReader& reader) : TDVecObject(reader) {
    reader.EnterElement(kElementName);
    ReadXmlAttributes(reader);
    X1 = reader.ReadDouble("X1");
    Y1 = reader.ReadDouble("Y1");
    X2 = reader.ReadDouble("X2");
    Y2 = reader.ReadDouble("Y2");
    reader.LeaveElement();
}

void TDVecLine::SetLine(const TDMatLine& line) {
    SetPoints(line.P1, line.P2);
}

void TDVecLine::SetPoints(const TDMatPoint& start, const TDMatPoint& end) {
    X1 = start.X;
    Y1 = start.Y;
    X2 = end.X;
    Y2 = end.Y;
}

int TDVecLine::WriteBinary(TDBinaryWriter& writer) const {
    TDVecObject::WriteBinary(writer);
    writer.WriteDouble(X1);
    writer.WriteDouble(Y1);
    writer.WriteDouble(X2);
    writer.WriteDouble(Y2);
    return 0;
}

void TDVecLine::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    WriteXmlAttributes(writer);
    writer.WriteDouble("X1", X1);
    writer.WriteDouble("Y1", Y1);
    writer.WriteDouble("X2", X2);
    writer.WriteDouble("Y2", Y2);
    writer.EndElement();
}

void TDVecLine::Draw(TDGraphicEngine* engine, bool xorMode) const {
    if (!engine)
        return;
    // Sets the object's colour on the engine, so it has to come before the line is drawn.
    TDVecObject::Draw(engine, xorMode);
    engine->DrawLine(GetLine(), xorMode, false, 0.0);
}

void TDVecLine::DrawNodes(TDGraphicEngine* engine) const {
    if (!engine)
        return;
    engine->DrawNodeImage(X1, Y1, kNodeShape, LockResize);
    engine->DrawNodeImage(X2, Y2, kNodeShape, LockResize);
    const TDMatPoint c = GetCenter();
    // The centre mark shows the lock for moving, the end marks the lock for resizing. HitNode does
    // not report the centre.
    engine->DrawNodeImage(c.X, c.Y, kNodeCenter, LockSize);
}

bool TDVecLine::GetOutline(TDMatVarPointArrayList*& list) const {
    TDMatVarPointArray outline;
    outline.Add(TDMatVarPoint{X1, Y1, 1});
    outline.Add(TDMatVarPoint{X2, Y2, 1});
    AppendOutline(list, &outline);
    return true;
}

// Works from cheap to costly: a reject in drawing units, the device bands of y and x, then the
// distance to the line. The last step measures against the infinite line, so the bands before it
// are what cut the hit area off at the ends.
bool TDVecLine::HitTest(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const {
    if (!engine)
        return false;
    // Far lines first, in drawing units. std::min (Y2, Y1) and std::max (Y1, Y2) are the ends that
    // the device test takes as low and high, also when the two are not ordered.
    if (vec_detail::FarOutsideBox(engine, x, y, std::min(X2, X1), std::min(Y2, Y1),
                                  std::max(X1, X2), std::max(Y1, Y2), tolerance))
        return false;
    // The y band first: most lines of a drawing fail it.
    int32_t ylo, yhi, xlo, xhi;
    const int32_t py = engine->WorldToDeviceY(y);
    // OutsideBand wants its ends ordered, so the flag remembers which end was the low one. For Y1
    // = 10 and Y2 = 0 it is false, and 0 is passed as low and 10 as high.
    const bool startLow = Y1 < Y2;
    if (vec_detail::OutsideBand(engine, true, py, y, startLow ? Y1 : Y2, startLow ? Y2 : Y1,
                                tolerance, ylo, yhi))
        return false;
    const int32_t px = engine->WorldToDeviceX(x);
    const bool startLeft = X1 < X2;
    if (vec_detail::OutsideBand(engine, false, px, x, startLeft ? X1 : X2, startLeft ? X2 : X1,
                                tolerance, xlo, xhi))
        return false;
    // Puts the sorted device ends back to their points without converting them again: with Y1 = 10
    // and Y2 = 0, ay takes yhi and by takes ylo.
    const int32_t ay = startLow ? ylo : yhi;
    const int32_t by = startLow ? yhi : ylo;
    const int32_t ax = startLeft ? xlo : xhi;
    const int32_t bx = startLeft ? xhi : xlo;
    // A line that is upright, level or a single point in device pixels fills its own box, so
    // passing both bands already is the hit.
    if (bx == ax || by == ay)
        return true;
    return LineMeetsCircle(px, py, tolerance, ax, ay, bx, by);
}

int TDVecLine::HitNode(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const {
    if (!engine || !Selected)
        return -1;
    const POINT p = vec_detail::ToDevice(engine, x, y);
    // The start is tested first, so it wins when both ends lie within the tolerance, as on a very
    // short line.
    if (vec_detail::WithinTolerance(p, vec_detail::ToDevice(engine, X1, Y1), tolerance))
        return 0;
    if (vec_detail::WithinTolerance(p, vec_detail::ToDevice(engine, X2, Y2), tolerance))
        return 1;
    return -1;
}

void TDVecLine::Move(double dx, double dy) {
    if (LockSize)
        return;
    TranslateFromOrigin(dx, dy);
}

// An index other than 0 or 1 changes nothing; the pointer position is not needed because the ends
// move freely.
void TDVecLine::MoveNode(int index, double dx, double dy, const TDMatPoint&) {
    if (LockResize)
        return;
    if (index == 0) {
        X1 += dx;
        Y1 += dy;
    } else if (index == 1) {
        X2 += dx;
        Y2 += dy;
    }
}

void TDVecLine::Rotate(double cx, double cy, double degrees) {
    if (LockSize)
        return;
    TranslateToOrigin(cx, cy);
    const double a = degrees * kDegreesToRadians;
    const double c = std::cos(a);
    const double s = std::sin(a);
    // Both new coordinates of a point need both old ones, hence the temporaries. A quarter turn
    // takes (1, 0) to (0, 1), from the x axis towards the y axis.
    const double x1 = X1 * c - Y1 * s, y1 = X1 * s + Y1 * c;
    const double x2 = X2 * c - Y2 * s, y2 = X2 * s + Y2 * c;
    X1 = x1;
    Y1 = y1;
    X2 = x2;
    Y2 = y2;
    TranslateFromOrigin(cx, cy);
}

void TDVecLine::TranslateToOrigin(double x, double y) {
    TranslateFromOrigin(-x, -y);
}

void TDVecLine::TranslateFromOrigin(double x, double y) {
    X1 += x;
    Y1 += y;
    X2 += x;
    Y2 += y;
}

// The point (cx, cy) stays in place: with cx = 10 and sx = 2, X1 = 15 becomes 5, then 10, then 20.
// A negative factor mirrors the line and swaps the order of its ends.
void TDVecLine::Scale(double cx, double cy, double sx, double sy) {
    if (LockResize)
        return;
    TranslateToOrigin(cx, cy);
    X1 *= sx;
    X2 *= sx;
    Y1 *= sy;
    Y2 *= sy;
    TranslateFromOrigin(cx, cy);
}

TDMatQuad TDVecLine::GetBoundingCorners() const {
    TDMatQuad q;
    // P1 stays the start and P3 the end whatever the direction, so a caller that needs minimum and
    // maximum must sort them.
    q.SetRect(TDMatPoint(X1, Y1), TDMatPoint(X2, Y2));
    return q;
}

TDMatPoint TDVecLine::GetCenter() const {
    return TDMatPoint((X1 + X2) / 2.0, (Y1 + Y2) / 2.0);
}

void TDVecLine::Update() {
    NotifyChanged();
}
