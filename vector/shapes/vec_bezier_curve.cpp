/*
 * Samples one Bezier curve over all its control points into the polyline that the base class
 * draws, and reads and writes its binary record. The record holds the inputs of the curve, not its
 * points, so the polyline is rebuilt from them on demand. The field order in the reading
 * constructor must match WriteBinary.
 */
#include "vector/shapes/vec_bezier_curve.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/not_implemented.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "vector/geometry/geometry_helpers.h"

TDVecBezierCurve::TDVecBezierCurve() : TDVecControlCurve(kVecBezierCurve, kDefaultResolution) {}

TDVecBezierCurve::TDVecBezierCurve(const TDVecBezierCurve& other)
    : TDAbstractWritable(), TDAbstractReadable(), TDVecControlCurve(other) {}

TDVecBezierCurve::TDVecBezierCurve(TDBinaryReader& reader) : TDVecControlCurve(reader) {
    ReadFlagsAndResolution(reader);
    ControlPoints.ReadBinary(reader);
    // Caches the extremes of the points just read, which MoveNode needs; CurvePoints stays empty
    // here.
    Update();
}

TDVecBezierCurve::TDVecBezierCurve(TDXmlReader& reader) : TDVecControlCurve(reader) {
    reader.EnterElement(kElementName);
    ReadXmlAttributes(reader);
    reader.LeaveElement();
    ThrowNotImplemented();
}

int TDVecBezierCurve::WriteBinary(TDBinaryWriter& writer) const {
    TDVecObject::WriteBinary(writer);
    WriteFlagsAndResolution(writer);
    ControlPoints.WriteBinary(writer);
    return 0;
}

void TDVecBezierCurve::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    WriteXmlAttributes(writer);
    ThrowNotImplemented();
}

void TDVecBezierCurve::CalculateCurve() {
    // Cleared before the limit check, so a refused curve leaves no old points behind.
    CurvePoints.Clear();
    int32_t resolution = Resolution < 1 ? kDefaultResolution : Resolution;
    if (resolution > kMaxResolution)
        resolution = kMaxResolution;
    // Beyond kMaxControlPoints the binomial weights leave the range of doubles: no curve.
    const int n = ControlPoints.GetCount();
    if (n > kMaxControlPoints)
        return;
    // A sample costs n terms: at 1024 points, 100000 steps become 1048576 / 1024 = 1024.
    SampleBezier(&ControlPoints, StepsWithinWork(resolution, n), &CurvePoints);
}
