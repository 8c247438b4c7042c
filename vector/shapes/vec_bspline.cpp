/*
 * Turns control points and a degree into a knot vector, then samples the spline over it into the
 * polyline that the base class draws. BuildKnotVector has to run before CalculateCurve, because
 * the sampling step comes from LastKnot and Evaluate looks up its span in Knots. A change of the
 * point count or the degree therefore calls for both, in that order. The stored records carry the
 * inputs alone, and both reading constructors derive the rest through MakeCurrent.
 */
#include "vector/shapes/vec_bspline.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"

#include <algorithm>

TDVecBSpline::TDVecBSpline() : TDVecControlCurve(kVecBSpline, kDefaultResolution) {}

TDVecBSpline::TDVecBSpline(const TDVecBSpline& other)
    : TDAbstractWritable(), TDAbstractReadable(), TDVecControlCurve(other), Degree(other.Degree),
      Knots(other.Knots), LastKnot(other.LastKnot) {}

TDVecBSpline::TDVecBSpline(TDBinaryReader& reader) : TDVecControlCurve(reader) {
    ReadFlagsAndResolution(reader);
    // The degree sits between the resolution and the points, as WriteBinary puts it; the binary
    // record is read by position.
    Degree = reader.ReadInt();
    ControlPoints.ReadBinary(reader);
    MakeCurrent();
}

TDVecBSpline::TDVecBSpline(TDXmlReader& reader) : TDVecControlCurve(reader) {
    reader.EnterElement(kElementName);
    ReadXmlAttributes(reader);
    ShowControls = reader.ReadBool("ShowControls");
    ShowPolygon = reader.ReadBool("ShowPolygon");
    Resolution = reader.ReadInt("Resolution", 0);
    Degree = reader.ReadInt("Degree", 0);
    ControlPoints.ReadXml(reader);
    reader.LeaveElement();
    MakeCurrent();
}

// Knots first, since the curve is sampled over them; Update comes last, so that the owner is
// notified when the curve is complete.
void TDVecBSpline::MakeCurrent() {
    BuildKnotVector();
    CalculateCurve();
    Update();
}

int TDVecBSpline::WriteBinary(TDBinaryWriter& writer) const {
    TDVecObject::WriteBinary(writer);
    WriteFlagsAndResolution(writer);
    writer.WriteInt(Degree);
    ControlPoints.WriteBinary(writer);
    return 0;
}

void TDVecBSpline::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    WriteXmlAttributes(writer);
    writer.WriteBool("ShowControls", ShowControls);
    writer.WriteBool("ShowPolygon", ShowPolygon);
    writer.WriteInt("Resolution", Resolution);
    writer.WriteInt("Degree", Degree);
    ControlPoints.WriteXml(writer);
    writer.EndElement();
}

bool TDVecBSpline::InsertControlPoint(int index, const TDMatPoint& point) {
    return index >= 0 && ControlPoints.Insert(index, point);
}

bool TDVecBSpline::DeleteControlPoint(int index) {
    return ControlPoints.GetCount() > 3 && ControlPoints.RemoveAt(index);
}

int32_t TDVecBSpline::CurveResolution() const {
    if (Resolution < 1)
        return kDefaultResolution;
    return Resolution > kMaxResolution ? kMaxResolution : Resolution;
}

void TDVecBSpline::BuildKnotVector() {
    Knots.clear();
    const int64_t n = ControlPoints.GetCount();
    const int64_t p = CurveDegree();
    if (n < p + 1) {
        // No curve: the knots would only describe a degree the points cannot carry.
        LastKnot = 1.0;
        return;
    }
    // n + p + 1 knots, with p + 1 equal ones at each end so that the curve starts and ends on the
    // outer control points. Five points at degree 2 give 0, 0, 0, 1, 2, 3, 3, 3 and LastKnot 3.
    Knots.reserve(size_t(n + p + 1));
    Knots.insert(Knots.end(), size_t(p + 1), 0.0);
    for (int64_t i = 1; i <= n - p - 1; ++i)
        Knots.push_back(double(i));
    Knots.insert(Knots.end(), size_t(p + 1), double(n - p));
    LastKnot = double(n - p);
}

TDMatPoint TDVecBSpline::Evaluate(double t) const {
    const int n = ControlPoints.GetCount();
    const int p = CurveDegree();
    if (n <= 0)
        return TDMatPoint();
    const TDMatPoint* cp = ControlPoints.GetItem(0);
    if (t > LastKnot)
        return cp[n - 1];
    if (t == 0.0)
        return cp[0];
    // Knots that do not fit the points (BuildKnotVector not called since an edit): no span.
    if (Knots.size() != size_t(n) + size_t(p) + 1)
        return cp[0];
    // The first span k with t <= Knots[k + 1], the last one when none, found by bisection.
    const auto span = std::lower_bound(Knots.begin() + 1, Knots.end() - 1, t);
    // With the knots 0, 0, 0, 1, 2, 3, 3, 3 and t = 1.5 the search stops at index 4, so k = 3 and
    // the points 1 to 3 carry the weight. The two limits below keep k - p to k inside the control
    // points and the span from knot k to k + 1 non-empty, so the divisions have a non-zero
    // divisor.
    int k = int(span - Knots.begin()) - 1;
    if (k < p)
        k = p;
    if (k > n - 1)
        k = n - 1;
    // The non-zero basis values by the triangular Cox-de Boor recurrence.
    std::vector<double> basis(size_t(p) + 2), left(size_t(p) + 2), right(size_t(p) + 2);
    basis[0] = 1.0;
    // Each pass raises the degree by one in place; saved carries the share of the old value that
    // belongs to the next entry. For t = 1.5 in the example above, pass 1 gives 0.5, 0.5 and pass
    // 2 gives 0.125, 0.75, 0.125, which sum to 1.
    for (int j = 1; j <= p; ++j) {
        left[size_t(j)] = t - Knots[size_t(k + 1 - j)];
        right[size_t(j)] = Knots[size_t(k + j)] - t;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            const double temp = basis[size_t(r)] / (right[size_t(r + 1)] + left[size_t(j - r)]);
            basis[size_t(r)] = saved + right[size_t(r + 1)] * temp;
            saved = left[size_t(j - r)] * temp;
        }
        basis[size_t(j)] = saved;
    }
    TDMatPoint point;
    for (int i = 0; i <= p; ++i) {
        point.X += basis[size_t(i)] * cp[k - p + i].X;
        point.Y += basis[size_t(i)] * cp[k - p + i].Y;
    }
    return point;
}

void TDVecBSpline::CalculateCurve() {
    CurvePoints.Clear();
    const int n = ControlPoints.GetCount();
    if (n < int64_t(CurveDegree()) + 1)
        return;
    const TDMatPoint* cp = ControlPoints.GetItem(0);
    CurvePoints.Add(cp[0]);
    // A sample at degree p is costed at (p + 1) squared terms. At degree 255 that is 65536, which
    // leaves 1048576 / 65536 = 16 steps, however high the resolution.
    const int64_t terms = int64_t(CurveDegree()) + 1;
    const double step = LastKnot / StepsWithinWork(CurveResolution(), terms * terms);
    // Accumulated by repeated addition, as the sample at LastKnot may fall away by rounding.
    for (double t = 0.0; t <= LastKnot; t += step)
        CurvePoints.Add(Evaluate(t));
    // Makes the polyline end exactly on the last control point; when the loop did reach LastKnot,
    // this end is there twice.
    CurvePoints.Add(*ControlPoints.GetItem(n - 1));
}

int TDVecBSpline::HitSegment(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const {
    return vec_detail::HitPolylineSegment(
        engine, ControlPoints, vec_detail::PointBox(ControlPoints), false, x, y, tolerance);
}

TDMatQuad TDVecBSpline::GetCurveBoundingCorners() const {
    return vec_detail::PointBox(CurvePoints);
}
