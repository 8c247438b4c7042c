#include "vector/geometry/geometry_types.h"

#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "vector/geometry/geometry_helpers.h"
#include "vector/geometry/name_tables.h"

#include <algorithm>
#include <cmath>

TDMatPoint TDMatPoint::FromVarPoint(const TDMatVarPoint& point) {
    return TDMatPoint(point.X, point.Y);
}

void TDMatPoint::RotateAbout(const TDMatPoint& center, double degrees) {
    const double a = degrees * kDegreesToRadians;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double dx = X - center.X;
    const double dy = Y - center.Y;
    X = c * dx - s * dy + center.X;
    Y = s * dx + c * dy + center.Y;
}

void TDMatPoint::ScaleAbout(const TDMatPoint& reference, double sx, double sy) {
    X = (1.0 - sx) * reference.X + sx * X;
    Y = (1.0 - sy) * reference.Y + sy * Y;
}

void TDMatPoint::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement("Point");
    writer.WriteDouble("X", X);
    writer.WriteDouble("Y", Y);
    writer.EndElement();
}

void TDMatPoint::ReadXml(TDXmlReader& reader) {
    // Without the element the reads would take the values of the enclosing one.
    const bool entered = reader.EnterElement("Point");
    X = entered ? reader.ReadDouble("X") : 0.0;
    Y = entered ? reader.ReadDouble("Y") : 0.0;
    reader.LeaveElement();
}

void TDMatConturPoint::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement("ContourPoint");
    WriteConturPointKindAttribute(writer, "Type", int8_t(Type));
    writer.WriteBool("Joint", Joint);
    writer.WriteDouble("X", X);
    writer.WriteDouble("Y", Y);
    writer.EndElement();
}

void TDMatConturPoint::ReadXml(TDXmlReader& reader) {
    *this = TDMatConturPoint();
    if (reader.EnterElement("ContourPoint")) {
        Type = uint8_t(ReadConturPointKindAttribute(reader, "Type", int8_t(kConturPointLine)));
        Joint = reader.ReadBool("Joint");
        X = reader.ReadDouble("X");
        Y = reader.ReadDouble("Y");
    }
    reader.LeaveElement();
}

double TDMatLine::GetLength() const {
    if (P1.X == P2.X && P1.Y == P2.Y)
        return 0.0;
    return Distance(P1.X, P1.Y, P2.X, P2.Y);
}

double TDMatLine::GetAngle() const {
    if (IsNearlyEqual(P2.Y, P1.Y, 4))
        return 0.0;
    if (IsNearlyEqual(P2.X, P1.X, 4))
        return P2.Y > P1.Y ? 90.0 : (P2.Y < P1.Y ? -90.0 : 0.0);
    return std::atan2(P2.Y - P1.Y, P2.X - P1.X) * kRadiansToDegrees;
}

TDMatLineEquation TDMatLine::GetEquation() const {
    TDMatLineEquation eq;
    eq.P1 = P1;
    eq.P2 = P2;
    const bool sameX = IsNearlyEqual(P1.X, P2.X, 4);
    const bool sameY = IsNearlyEqual(P1.Y, P2.Y, 4);
    if (sameX && sameY) {
        eq.Kind = kLineDegenerate;
    } else if (sameX) {
        eq.Kind = kLineVertical;
    } else if (sameY) {
        eq.Kind = kLineHorizontal;
        eq.Slope = 0.0;
        eq.Intercept = P1.Y;
    } else {
        eq.Kind = kLineGeneral;
        eq.Slope = (P2.Y - P1.Y) / (P2.X - P1.X);
        eq.Intercept = P1.Y - eq.Slope * P1.X;
    }
    return eq;
}

void TDMatQuad::SetRect(const TDMatPoint& a, const TDMatPoint& b) {
    P1 = TDMatPoint(a.X, a.Y);
    P2 = TDMatPoint(b.X, a.Y);
    P3 = TDMatPoint(b.X, b.Y);
    P4 = TDMatPoint(a.X, b.Y);
}

TDMatPoint TDMatQuad::GetCorner(int index) const {
    switch (index) {
    case 1:
        return P1;
    case 2:
        return P2;
    case 3:
        return P3;
    case 4:
        return P4;
    default:
        return TDMatPoint();
    }
}

namespace {
TDMatPoint Middle(const TDMatPoint& a, const TDMatPoint& b) {
    return TDMatPoint((a.X + b.X) / 2.0, (a.Y + b.Y) / 2.0);
}
bool Within(const TDMatPoint& p, const TDMatPoint& min, const TDMatPoint& max) {
    return min.X <= p.X && p.X <= max.X && min.Y <= p.Y && p.Y <= max.Y;
}
} // namespace

TDMatQuad TDMatQuad::GetEdgeMidpoints() const {
    return TDMatQuad{Middle(P1, P2), Middle(P2, P3), Middle(P3, P4), Middle(P4, P1)};
}

bool TDMatQuad::IsInsideRect(const TDMatPoint& min, const TDMatPoint& max) const {
    return Within(P1, min, max) && Within(P2, min, max) && Within(P3, min, max) &&
           Within(P4, min, max);
}

bool TDMatQuad::NormalizeRect() {
    const double a = TDMatLine(P1, P2).GetAngle() * kDegreesToRadians;
    const double s = std::sin(a);
    const double c = std::cos(a);
    if (!(s == 0.0 || c == 1.0 || c == -1.0 || c == 0.0 || s == 1.0 || s == -1.0))
        return false;
    const double minX = std::min({P1.X, P2.X, P3.X, P4.X});
    const double maxX = std::max({P1.X, P2.X, P3.X, P4.X});
    const double minY = std::min({P1.Y, P2.Y, P3.Y, P4.Y});
    const double maxY = std::max({P1.Y, P2.Y, P3.Y, P4.Y});
    SetRect(TDMatPoint(minX, minY), TDMatPoint(maxX, maxY));
    return true;
}

RECT TDMatQuad::GetBoundsRect() const {
    TDMatQuad q = *this;
    q.NormalizeRect();
    return RECT{TruncateToInt(q.P1.X), TruncateToInt(q.P1.Y), TruncateToInt(q.P3.X - q.P1.X),
                TruncateToInt(q.P3.Y - q.P1.Y)};
}

void TDMatQuad::Move(double dx, double dy) {
    P1.Move(dx, dy);
    P2.Move(dx, dy);
    P3.Move(dx, dy);
    P4.Move(dx, dy);
}

void TDMatQuad::RotateAbout(const TDMatPoint& center, double degrees) {
    P1.RotateAbout(center, degrees);
    P2.RotateAbout(center, degrees);
    P3.RotateAbout(center, degrees);
    P4.RotateAbout(center, degrees);
}

void TDMatQuad::ScaleAbout(const TDMatPoint& reference, double sx, double sy) {
    P1.ScaleAbout(reference, sx, sy);
    P2.ScaleAbout(reference, sx, sy);
    P3.ScaleAbout(reference, sx, sy);
    P4.ScaleAbout(reference, sx, sy);
}

void TDMatQuad::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement("Quad");
    P1.WriteXml(writer);
    P2.WriteXml(writer);
    P3.WriteXml(writer);
    P4.WriteXml(writer);
    writer.EndElement();
}

void TDMatQuad::ReadXml(TDXmlReader& reader) {
    const bool entered = reader.EnterElement("Quad");
    TDMatPoint* corners[] = {&P1, &P2, &P3, &P4};
    for (TDMatPoint* corner : corners)
        *corner = entered && reader.NextElement("Point") ? TDMatPoint(reader) : TDMatPoint();
    reader.LeaveElement();
}

void TDMatEllipse::SetFromRect(const TDMatPoint& a, const TDMatPoint& b) {
    CenterX = (a.X + b.X) / 2.0;
    CenterY = (a.Y + b.Y) / 2.0;
    RadiusX = std::fabs(a.X - b.X) / 2.0;
    RadiusY = std::fabs(a.Y - b.Y) / 2.0;
    Angle = 0.0;
}

void TDMatEllipse::SetCircleFromRect(const TDMatPoint& a, const TDMatPoint& b) {
    TDMatQuad q;
    q.SetRect(a, b);
    q.NormalizeRect();
    const double w = Distance(q.P1.X, q.P1.Y, q.P2.X, q.P2.Y);
    const double h = Distance(q.P2.X, q.P2.Y, q.P3.X, q.P3.Y);
    const double d = w >= h ? w : h;
    CenterX = (q.P1.X + q.P3.X) / 2.0;
    CenterY = (q.P1.Y + q.P3.Y) / 2.0;
    RadiusX = RadiusY = d / 2.0;
    Angle = 0.0;
}
