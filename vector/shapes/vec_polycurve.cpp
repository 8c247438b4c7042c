/*
 * Draws, hit-tests, edits and stores a contour kept as one flat list of points, where a QSpline
 * point between two Line points is the control point of a quadratic curve and two successive Line
 * points make a straight segment. Drawing walks the list pair by pair and flattens curves into
 * short steps, while hit tests and most edits and transforms go to the contour_detail helpers on
 * the same list. Move and Rotate obey LockSize; Scale and MoveNode obey LockResize. The binary
 * constructor must read the fields in the order WriteBinary emits them.
 */
#include "vector/shapes/vec_polycurve.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "vector/geometry/graphic_engine.h"
#include "vector/shapes/contour_points.h"

using contour_detail::At;
using contour_detail::IsLine;
using contour_detail::IsSpline;

namespace {

// Caps the step count at the point of use, so a huge stored resolution cannot inflate the point
// lists while the field keeps its value.
uint32_t Steps(uint32_t resolution) {
    return resolution > contour_detail::kMaxResolution ? contour_detail::kMaxResolution
                                                       : resolution;
}

// The spline point of step t of r: the quadratic Bezier point at t / r.
TDMatPoint SplinePoint(const TDMatPoint& s, const TDMatPoint& c, const TDMatPoint& e, double t,
                       double r) {
    // The Bezier form is expanded into powers of t / r. With s.X = 0, c.X = 10, e.X = 0, t = 1 and
    // r = 2 the terms are -20 / 4 and 20 / 2, so X is 5. Both t and r are doubles, which keeps the
    // divisions from truncating.
    return TDMatPoint(s.X + ((s.X - 2 * c.X + e.X) * t * t / (r * r) + (2 * c.X - 2 * s.X) * t / r),
                      s.Y +
                          ((s.Y - 2 * c.Y + e.Y) * t * t / (r * r) + (2 * c.Y - 2 * s.Y) * t / r));
}

// S, B(1), .., B(r - 1), E; just S, E for r of 0 or 1.
TDMatPointArray SplineSteps(const TDMatPoint& s, const TDMatPoint& c, const TDMatPoint& e,
                            uint32_t r) {
    TDMatPointArray points;
    points.Add(s);
    // The ends are added as given instead of computed, so neighbouring segments meet exactly. An r
    // of 5 runs t from 1 to 4 and gives six points; an r of 0 never reaches the division.
    for (uint32_t t = 1; t < r; ++t)
        points.Add(SplinePoint(s, c, e, t, r));
    points.Add(e);
    return points;
}

// The control polygon S, C, E of a spline segment, drawn as a rubber band.
void DrawControlPolygon(TDGraphicEngine* engine, const TDMatPoint& s, const TDMatPoint& c,
                        const TDMatPoint& e) {
    TDMatPointArray legs;
    legs.Add(s);
    legs.Add(c);
    legs.Add(e);
    engine->DrawXorPolyline(&legs);
}

} // namespace

TDVecPolyCurve::TDVecPolyCurve() : TDVecObject(kVecPolycurve) {}

// The two abstract bases are virtual, so this most derived class has to construct them itself;
// they are default-constructed, and the copied state comes from TDVecObject and the four fields.
TDVecPolyCurve::TDVecPolyCurve(const TDVecPolyCurve& other)
    : TDAbstractWritable(), TDAbstractReadable(), TDVecObject(other),
      ContourPoints(other.ContourPoints), Resolution(other.Resolution),
      ShowControls(other.ShowControls), ShowPolygon(other.ShowPolygon) {}

TDVecPolyCurve::TDVecPolyCurve(TDBinaryReader& reader) : TDVecObject(reader) {
    // Assigned directly and not through SetResolution, so a stored 0 stays 0 and each curve is
    // then drawn as the straight chord between its ends.
    Resolution = reader.ReadULong();
    ShowControls = reader.ReadBool();
    ShowPolygon = reader.ReadBool();
    ContourPoints.ReadBinaryItems(reader);
}

TDVecPolyCurve::TDVecPolyCurve(TDXmlReader& reader) : TDVecObject(reader) {
    reader.EnterElement(kElementName);
    ReadXmlAttributes(reader);
    Resolution = uint32_t(reader.ReadInt("Resolution", 0));
    ShowControls = reader.ReadBool("ShowControls");
    ShowPolygon = reader.ReadBool("ShowPolygon");
    ContourPoints.ReadXml(reader);
    reader.LeaveElement();
}

int TDVecPolyCurve::WriteBinary(TDBinaryWriter& writer) const {
    // The base part must come first, because the reading constructor runs its TDVecObject
    // initializer before its own body.
    TDVecObject::WriteBinary(writer);
    writer.WriteULong(Resolution);
    writer.WriteBool(ShowControls);
    writer.WriteBool(ShowPolygon);
    ContourPoints.WriteBinary(writer);
    return 0;
}

void TDVecPolyCurve::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    WriteXmlAttributes(writer);
    // The unsigned value travels as a signed one: 4294967295 is written as -1, and the cast in the
    // XML constructor turns it back.
    writer.WriteInt("Resolution", int32_t(Resolution));
    writer.WriteBool("ShowControls", ShowControls);
    writer.WriteBool("ShowPolygon", ShowPolygon);
    ContourPoints.WriteXml(writer);
    writer.EndElement();
}

int TDVecPolyCurve::InsertPoint(int index, const TDMatConturPoint& point) {
    return contour_detail::InsertPoint(ContourPoints, index, point) ? 1 : 0;
}

bool TDVecPolyCurve::DeletePoint(int index) {
    const int n = ContourPoints.GetCount();
    const TDMatConturPoint* p = ContourPoints.GetItem(index);
    if (n < 3 || !p)
        return false;
    // Removing a QSpline point only straightens its segment, but removing a Line point can strand
    // a control point. In Line, QSpline, Line, QSpline, Line, deleting index 0 or 4 would leave a
    // QSpline point at an end, and deleting index 2 would put two side by side, so all three are
    // refused.
    if (IsLine(p)) {
        const bool first = index == 0;
        const bool last = index == n - 1;
        const bool before = IsSpline(ContourPoints.GetItem(index - 1));
        const bool after = IsSpline(ContourPoints.GetItem(index + 1));
        if ((first && after) || (last && before) || (!first && !last && before && after))
            return false;
    }
    return ContourPoints.RemoveAt(index);
}

bool TDVecPolyCurve::ToggleRoundNode(int index) {
    return contour_detail::ToggleRoundNode(ContourPoints, index) != 0;
}

int TDVecPolyCurve::HitSegment(TDGraphicEngine* engine, double x, double y,
                               int32_t tolerance) const {
    return contour_detail::HitPair(engine, ContourPoints, x, y, tolerance);
}

void TDVecPolyCurve::Draw(TDGraphicEngine* engine, bool xorMode) const {
    if (!engine)
        return;
    TDVecObject::Draw(engine, xorMode);
    const int n = ContourPoints.GetCount();
    // Each pass looks at the pair i - 1, i. For Line, QSpline, Line, Line, pass 1 draws the whole
    // curve over points 0 to 2, pass 2 starts at the QSpline point and draws nothing, and pass 3
    // draws the straight line from 2 to 3.
    for (int i = 1; i < n; ++i) {
        const TDMatConturPoint& p = *ContourPoints.GetItem(i - 1);
        const TDMatConturPoint& q = *ContourPoints.GetItem(i);
        if (IsSpline(&q)) {
            const TDMatConturPoint* e = ContourPoints.GetItem(i + 1);
            if (!e)
                break; // a spline point at the end: no segment to draw
            const TDMatPointArray steps = SplineSteps(At(p), At(q), At(*e), Steps(Resolution));
            engine->DrawPolyline(&steps, xorMode);
            if (ShowPolygon)
                DrawControlPolygon(engine, At(p), At(q), At(*e));
        } else if (IsLine(&p)) {
            engine->DrawLine(TDMatLine(At(p), At(q)), xorMode, false, 0.0);
        }
    }
}

// Walks the pairs as Draw does, but takes the step count from the argument and leaves the
// Resolution field unused.
void TDVecPolyCurve::DrawWithResolution(TDGraphicEngine* engine, bool xorMode, uint32_t resolution,
                                        bool textFlag, double penWidth) const {
    if (!engine)
        return;
    TDVecObject::Draw(engine, xorMode);
    const int n = ContourPoints.GetCount();
    // The loop below marks only the second point of each pair, so the first point needs its own
    // mark here.
    if (Selected && n > 0)
        engine->DrawNodeImage(ContourPoints.GetItem(0)->X, ContourPoints.GetItem(0)->Y, kNodeFirst,
                              LockResize);
    for (int i = 1; i < n; ++i) {
        const TDMatConturPoint& p = *ContourPoints.GetItem(i - 1);
        const TDMatConturPoint& q = *ContourPoints.GetItem(i);
        if (IsSpline(&q)) {
            const TDMatConturPoint* e = ContourPoints.GetItem(i + 1);
            if (xorMode) {
                engine->DrawLine(TDMatLine(At(p), At(q)), xorMode, textFlag, penWidth);
            } else if (e) {
                const TDMatPointArray steps = SplineSteps(At(p), At(q), At(*e), Steps(resolution));
                // The steps go out as single lines because DrawLine takes the text flag and pen
                // width, which the DrawPolyline call in Draw does not pass.
                for (int k = 1; k < steps.GetCount(); ++k)
                    engine->DrawLine(TDMatLine(*steps.GetItem(k - 1), *steps.GetItem(k)), xorMode,
                                     textFlag, penWidth);
                if (ShowPolygon)
                    DrawControlPolygon(engine, At(p), At(q), At(*e));
                if (ShowControls)
                    engine->DrawNodeImage(q.X, q.Y, kNodeControl, LockResize);
            }
        } else if (IsLine(&p)) {
            engine->DrawLine(TDMatLine(At(p), At(q)), xorMode, textFlag, penWidth);
        }
        if (Selected)
            engine->DrawNodeImage(q.X, q.Y, i == n - 1 ? kNodeLast : kNodeShape, LockResize);
    }
}

void TDVecPolyCurve::DrawNodes(TDGraphicEngine* engine) const {
    if (!engine)
        return;
    const int n = ContourPoints.GetCount();
    for (int i = 0; i < n; ++i) {
        const TDMatConturPoint& p = *ContourPoints.GetItem(i);
        // The index test comes before the kind test, so point 0 gets the first-node mark whatever
        // its type, also when it is the only point.
        if (i == 0)
            engine->DrawNodeImage(p.X, p.Y, kNodeFirst, LockResize);
        else if (IsSpline(&p)) {
            if (ShowControls)
                engine->DrawNodeImage(p.X, p.Y, kNodeControl, LockResize);
        } else
            engine->DrawNodeImage(p.X, p.Y, i == n - 1 ? kNodeLast : kNodeShape, LockResize);
    }
}

bool TDVecPolyCurve::GetOutline(TDMatVarPointArrayList*& list) const {
    const int n = ContourPoints.GetCount();
    if (n < 2)
        return false;
    TDMatVarPointArray outline;
    for (int i = 0; i < n; ++i) {
        const TDMatConturPoint& p = *ContourPoints.GetItem(i);
        // The type travels with the coordinates, since the outline holds raw control points and
        // not flattened curves.
        outline.Add(TDMatVarPoint{p.X, p.Y, p.Type});
    }
    AppendOutline(list, &outline);
    return true;
}

bool TDVecPolyCurve::HitTest(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const {
    // Uses the same capped step count as Draw, so the tested shape has the resolution of the drawn
    // one.
    return contour_detail::HitContour(engine, ContourPoints, int32_t(Steps(Resolution)), x, y,
                                      tolerance);
}

int TDVecPolyCurve::HitNode(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const {
    return contour_detail::HitPoint(engine, ContourPoints, x, y, tolerance);
}

void TDVecPolyCurve::Move(double dx, double dy) {
    if (!LockSize)
        contour_detail::MoveAll(ContourPoints, dx, dy);
}

void TDVecPolyCurve::ShearHorizontally(double baseY, double factor) {
    const int n = ContourPoints.GetCount();
    for (int i = 0; i < n; ++i) {
        TDMatConturPoint* p = ContourPoints.GetItem(i);
        // Points on baseY stay put. With baseY = 0 and factor = 0.5, a point at Y = 10 moves 5 to
        // the left. Y is not changed, so the order of the points does not matter. No lock is
        // checked.
        p->X -= (p->Y - baseY) * factor;
    }
}

void TDVecPolyCurve::MoveNode(int index, double dx, double dy, const TDMatPoint&) {
    if (LockResize)
        return;
    // An index without a point is ignored. Only the offset counts; the position argument is
    // unused.
    if (TDMatConturPoint* p = ContourPoints.GetItem(index)) {
        p->X += dx;
        p->Y += dy;
    }
}

void TDVecPolyCurve::Rotate(double cx, double cy, double degrees) {
    if (!LockSize)
        contour_detail::RotateAll(ContourPoints, cx, cy, degrees);
}

// Unlike Move, this shift and its counterpart below ignore LockSize, so the pair also works on a
// locked contour and cancels out when called with the same x and y.
void TDVecPolyCurve::TranslateToOrigin(double x, double y) {
    contour_detail::MoveAll(ContourPoints, -x, -y);
}

void TDVecPolyCurve::TranslateFromOrigin(double x, double y) {
    contour_detail::MoveAll(ContourPoints, x, y);
}

void TDVecPolyCurve::Scale(double cx, double cy, double sx, double sy) {
    if (!LockResize)
        contour_detail::ScaleAll(ContourPoints, cx, cy, sx, sy);
}

TDMatQuad TDVecPolyCurve::GetBoundingCorners() const {
    return contour_detail::Box(ContourPoints);
}

TDMatPoint TDVecPolyCurve::GetCenter() const {
    const TDMatQuad q = GetBoundingCorners();
    // P1 and P3 are opposite corners, so their mean is the middle of the box. Control points pull
    // it along: (0,0), (10,20), (20,0) gives (10,10), although the curve itself rises only to Y =
    // 10.
    return TDMatPoint((q.P1.X + q.P3.X) / 2.0, (q.P1.Y + q.P3.Y) / 2.0);
}

void TDVecPolyCurve::Update() {
    NotifyChanged();
}
