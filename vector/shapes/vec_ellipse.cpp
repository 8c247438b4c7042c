/*
 * Keeps an ellipse as a centre, two radii and an angle in degrees, and draws, hit-tests, reshapes
 * and stores it from those five numbers. FramePoint defines how the angle turns the ellipse's own
 * axes into drawing coordinates; the corners, nodes and centre derive from it, and HitTest undoes
 * the same turn in device pixels. Rotate and Scale may leave a large angle or a quarter turn.
 * Update brings the numbers to a normal form and sets the proportional resizing that the next
 * MoveNode obeys, so it belongs after such edits.
 */
#include "vector/shapes/vec_ellipse.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "vector/geometry/geometry_helpers.h"
#include "vector/geometry/graphic_engine.h"
#include "vector/geometry/name_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

TDVecEllipse::TDVecEllipse() : TDVecObject(kVecEllipse) {}

TDVecEllipse::TDVecEllipse(const TDVecEllipse& other)
    : TDAbstractWritable(), TDAbstractReadable(), TDVecObject(other), Geometry(other.Geometry) {}

TDVecEllipse::TDVecEllipse(TDBinaryReader& reader) : TDVecObject(reader) {
    Geometry.CenterX = reader.ReadDouble();
    Geometry.CenterY = reader.ReadDouble();
    Geometry.RadiusX = reader.ReadDouble();
    Geometry.RadiusY = reader.ReadDouble();
    Geometry.Angle = reader.ReadDouble();
}

TDVecEllipse::TDVecEllipse(TDXmlReader& reader) : TDVecObject(reader) {
    reader.EnterElement(kElementName);
    ReadXmlAttributes(reader);
    Geometry.CenterX = reader.ReadDouble("CenterX");
    Geometry.CenterY = reader.ReadDouble("CenterY");
    Geometry.RadiusX = reader.ReadDouble("RadiusX");
    Geometry.RadiusY = reader.ReadDouble("RadiusY");
    Geometry.Angle = reader.ReadDouble("Angle");
    reader.LeaveElement();
}

void TDVecEllipse::SetCenter(double x, double y) {
    Geometry.CenterX = x;
    Geometry.CenterY = y;
}

int TDVecEllipse::WriteBinary(TDBinaryWriter& writer) const {
    TDVecObject::WriteBinary(writer);
    writer.WriteDouble(Geometry.CenterX);
    writer.WriteDouble(Geometry.CenterY);
    writer.WriteDouble(Geometry.RadiusX);
    writer.WriteDouble(Geometry.RadiusY);
    writer.WriteDouble(Geometry.Angle);
    return 0;
}

void TDVecEllipse::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    WriteXmlAttributes(writer);
    writer.WriteDouble("CenterX", Geometry.CenterX);
    writer.WriteDouble("CenterY", Geometry.CenterY);
    writer.WriteDouble("RadiusX", Geometry.RadiusX);
    writer.WriteDouble("RadiusY", Geometry.RadiusY);
    writer.WriteDouble("Angle", Geometry.Angle);
    writer.EndElement();
}

namespace {

// The drawing point of the frame point (u, v).
TDMatPoint FramePoint(const TDMatEllipse& e, double u, double v) {
    // A positive angle turns the u axis towards smaller y: at 90 degrees the frame point (1, 0)
    // lands at (CenterX, CenterY - 1).
    const double a = e.Angle * kDegreesToRadians;
    const double c = std::cos(a);
    const double s = std::sin(a);
    return TDMatPoint(e.CenterX + u * c + v * s, e.CenterY - u * s + v * c);
}

bool IsZero(double v) {
    return IsNearlyEqual(v, 0.0, 4);
}

} // namespace

// The corners of the frame that turns with the ellipse, not of an upright box around it.
TDMatQuad TDVecEllipse::GetBoundingCorners() const {
    const double rx = Geometry.RadiusX;
    const double ry = Geometry.RadiusY;
    return TDMatQuad{FramePoint(Geometry, -rx, -ry), FramePoint(Geometry, rx, -ry),
                     FramePoint(Geometry, rx, ry), FramePoint(Geometry, -rx, ry)};
}

TDMatPoint TDVecEllipse::GetNodePoint(int index) const {
    if (index < 0 || index > 7)
        return TDMatPoint();
    // Even indices are corners and odd ones edge middles, both counted from 1: index 2 takes
    // corner 2 at (rx, -ry), and index 5 takes 5 / 2 + 1 = 3, the third middle.
    const TDMatQuad q =
        index % 2 == 0 ? GetBoundingCorners() : GetBoundingCorners().GetEdgeMidpoints();
    return q.GetCorner(index / 2 + 1);
}

TDMatPoint TDVecEllipse::GetCenter() const {
    const TDMatQuad q = GetBoundingCorners();
    return TDMatPoint((q.P1.X + q.P3.X) / 2.0, (q.P1.Y + q.P3.Y) / 2.0);
}

bool TDVecEllipse::IsAxisAligned() const {
    const double a = Geometry.Angle * kDegreesToRadians;
    const double s = std::sin(a);
    const double c = std::cos(a);
    // Exact comparisons work because sine and cosine round to 1 or -1 at their peaks: the sine
    // catches 90 degrees, where the computed cosine is not quite 0, and the cosine catches 180. A
    // circle counts as aligned at any angle.
    if (s == 0.0 || s == 1.0 || s == -1.0 || c == 1.0 || c == -1.0 || c == 0.0)
        return true;
    return IsNearlyEqual(Geometry.RadiusX, Geometry.RadiusY, 4);
}

void TDVecEllipse::Draw(TDGraphicEngine* engine, bool xorMode) const {
    if (!engine)
        return;
    TDVecObject::Draw(engine, xorMode);
    engine->DrawEllipse(Geometry, xorMode);
}

void TDVecEllipse::DrawNodes(TDGraphicEngine* engine) const {
    DrawFrameNodesAndCenter(engine);
}

bool TDVecEllipse::GetOutline(TDMatVarPointArrayList*&) const {
    return false;
}

bool TDVecEllipse::HitTest(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const {
    if (!engine)
        return false;
    const POINT p = vec_detail::ToDevice(engine, x, y);
    const POINT center = vec_detail::ToDevice(engine, Geometry.CenterX, Geometry.CenterY);
    const double dx = double(p.x) - center.x;
    const double dy = double(p.y) - center.y;
    // A shortcut for circles: with r = 50 and tolerance 3, distances strictly between 47 and 53
    // hit. A miss is not final and goes on to the general test.
    if (Geometry.RadiusX == Geometry.RadiusY) {
        const double r = engine->WorldLengthToDeviceX(Geometry.RadiusX);
        const double d = std::sqrt(dx * dx + dy * dy);
        if (r - tolerance < d && d < r + tolerance)
            return true;
    }
    // The point in the ellipse's own frame, and the sum of its distances from the foci.
    const double a = -Geometry.Angle * kDegreesToRadians;
    // The inverse of FramePoint: at an Angle of 90 the offset (0, -1) comes back as (1, 0).
    const double u = std::cos(a) * dx + std::sin(a) * dy;
    const double v = -std::sin(a) * dx + std::cos(a) * dy;
    const int32_t rx = engine->WorldLengthToDeviceX(Geometry.RadiusX);
    const int32_t ry = engine->WorldLengthToDeviceY(Geometry.RadiusY);
    // Half the distance between the foci, which lie on the longer axis; the absolute value serves
    // either order of the radii. Radii 50 and 30 give f = 40, and each point of the ring has
    // distances to the foci that sum to 2 * 50 = 100.
    const double f = std::sqrt(std::fabs(double(rx) * rx - double(ry) * ry));
    double sum, major;
    if (Geometry.RadiusX > Geometry.RadiusY) {
        sum = Distance(u, v, -f, 0.0) + Distance(u, v, f, 0.0);
        major = 2.0 * rx;
    } else {
        sum = Distance(u, v, 0.0, -f) + Distance(u, v, 0.0, f);
        major = 2.0 * ry;
    }
    // Rounded as RoundToInt rounds, in doubles: the sum of a saturated ellipse exceeds int32.
    const double whole = std::floor(sum);
    const double k = (sum - whole) * 10.0 >= 5.0 ? whole + 1.0 : whole;
    // A cheap rejection before the costlier tests: for a sum of 100 and tolerance 3, rounded sums
    // from 98 to 102 go on.
    if (k <= major - tolerance || k >= major + tolerance)
        return false;
    // Near the ring of an ellipse too large to walk in a moment (its outline has millions of
    // pixels, and up to 2^33 at saturated radii): the distance from the ring decides, which the
    // outline follows to within a pixel.
    if (std::max(std::abs(int64_t(rx)), std::abs(int64_t(ry))) > kMaxWalkedRadius)
        return DistanceToEllipse(rx, ry, u, v) <= tolerance + 0.5;
    // Otherwise the flattened outline decides, as a polygon's hit test on its device points.
    // Only the segments that can come within the tolerance are made.
    TDMatEllipse device = Geometry;
    // The angle is kept from Geometry, while centre and radii are replaced by their device values,
    // to match p.
    device.CenterX = center.x;
    device.CenterY = center.y;
    device.RadiusX = rx;
    device.RadiusY = ry;
    bool hit = false;
    EllipseSegmentsNear(device, p.x, p.y, tolerance, [&](const POINT& from, const POINT& to) {
        // Each segment overwrites hit, so the callback returns false at the first hit to keep a
        // later segment from clearing it.
        hit = HitSegmentRule(p.x, p.y, tolerance, from.x, from.y, to.x, to.y);
        return !hit;
    });
    return hit;
}

int TDVecEllipse::HitNode(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const {
    // The nodes are the frame handles.
    return HitFrameHandle(engine, x, y, tolerance);
}

void TDVecEllipse::Move(double dx, double dy) {
    if (!LockSize)
        TranslateFromOrigin(dx, dy);
}

void TDVecEllipse::MoveNode(int index, double dx, double dy, const TDMatPoint& position) {
    if (LockResize)
        return;
    const double rx = Geometry.RadiusX;
    const double ry = Geometry.RadiusY;
    double nx = rx;
    double ny = ry;
    // The centre stays put and the drag is added to the radius, so the opposite side moves as
    // well: radius 10 and dx = 3 on node 3 give 13 to both sides. Reading dx as a change of
    // RadiusX suits Angle 0, to which Update brings an ellipse turned by 90 degrees.
    if (IsAxisAligned()) {
        switch (index) {
        case 0:
            nx = rx - dx;
            ny = ry - dy;
            break;
        case 1:
            ny = ry - dy;
            break;
        case 2:
            nx = rx + dx;
            ny = ry - dy;
            break;
        case 3:
            nx = rx + dx;
            break;
        case 4:
            nx = rx + dx;
            ny = ry + dy;
            break;
        case 5:
            ny = ry + dy;
            break;
        case 6:
            nx = rx - dx;
            ny = ry + dy;
            break;
        case 7:
            nx = rx - dx;
            break;
        default:
            break;
        }
    } else {
        const TDMatPoint c(Geometry.CenterX, Geometry.CenterY);
        const bool rightSide = index == 2 || index == 3 || index == 4;
        // The ellipse's own x axis, drawn from the centre towards the side on which the dragged
        // handle lies.
        const TDMatLine xAxis(c, GetNodePoint(rightSide ? 3 : 7));
        switch (index) {
        case 0:
        case 2:
        case 4:
        case 6: {
            // The foot splits the way from the centre to the pointer into its parts along and
            // across the x axis: a pointer 30 along and 40 across gives radii 30 and 40.
            const TDMatPoint foot = FootOfPerpendicularOnLine(xAxis, position);
            nx = Distance(c.X, c.Y, foot.X, foot.Y);
            ny = Distance(foot.X, foot.Y, position.X, position.Y);
            break;
        }
        case 1:
        case 5: {
            // Only the pointer's y counts for these two nodes: the horizontal line through it is
            // cut with the ellipse's own y axis, and the distance of the cut from the centre is
            // the new radius.
            TDMatLineEquation row;
            row.Kind = kLineHorizontal;
            row.Slope = 0.0;
            row.Intercept = position.Y;
            const TDMatLine yAxis(c, GetNodePoint(index));
            const TDMatVarPoint cross = IntersectLines(row, yAxis.GetEquation());
            ny = Distance(c.X, c.Y, cross.X, cross.Y);
            break;
        }
        case 3:
        case 7: {
            // Here only the pointer's x counts. At an Angle of 60, a pointer 10 beside the centre
            // meets the axis at 10 / cos 60 = 20, the new radius.
            const TDMatVarPoint at = PointOnLineAtX(xAxis.GetEquation(), position.X);
            nx = Distance(c.X, c.Y, at.X, at.Y);
            break;
        }
        default:
            break;
        }
    }
    // One factor for both radii keeps their ratio, taken from the radius that changed more. From
    // 10 and 5 to a wanted 15 and 6, the changes are 5 and 1, so the factor is 1.5 and the result
    // 15 and 7.5. Zero radii are left out because they would be divisors.
    if (ResizeProportional && !IsZero(rx) && !IsZero(ry)) {
        const double ex = std::fabs(nx - rx);
        const double ey = std::fabs(ny - ry);
        double factor = 1.0;
        if (!IsZero(ex) && IsZero(ey))
            factor = std::fabs(nx) / rx;
        else if (IsZero(ex) && !IsZero(ey))
            factor = std::fabs(ny) / ry;
        else if (!IsZero(ex) && !IsZero(ey))
            factor = ex >= ey ? std::fabs(nx) / rx : std::fabs(ny) / ry;
        Geometry.RadiusX = rx * factor;
        Geometry.RadiusY = ry * factor;
    } else {
        Geometry.RadiusX = nx;
        Geometry.RadiusY = ny;
    }
    // A handle dragged past the centre makes a radius negative; it is mirrored, so radius 10 less
    // 25 becomes 15.
    if (Geometry.RadiusX < 0.0 || Geometry.RadiusY < 0.0) {
        Geometry.RadiusX = std::fabs(Geometry.RadiusX);
        Geometry.RadiusY = std::fabs(Geometry.RadiusY);
    }
}

void TDVecEllipse::Rotate(double cx, double cy, double degrees) {
    if (LockSize)
        return;
    const double t = degrees * kDegreesToRadians;
    const double s = std::sin(t);
    const bool quarterTurn = s == 1.0 || s == -1.0 || std::cos(t) == 0.0;
    const bool axisAligned = IsAxisAligned();
    TDMatPoint center(Geometry.CenterX, Geometry.CenterY);
    center.RotateAbout(TDMatPoint(cx, cy), degrees);
    SetCenter(center.X, center.Y);
    // An aligned ellipse turned by a quarter is the same as one with its radii swapped, so the
    // angle stays as it is and gathers no rounding. Otherwise the angle falls by degrees, as Angle
    // counts in the opposite sense.
    if (axisAligned && quarterTurn)
        std::swap(Geometry.RadiusX, Geometry.RadiusY);
    else
        Geometry.Angle -= degrees;
}

void TDVecEllipse::TranslateToOrigin(double x, double y) {
    Geometry.CenterX -= x;
    Geometry.CenterY -= y;
}

void TDVecEllipse::TranslateFromOrigin(double x, double y) {
    Geometry.CenterX += x;
    Geometry.CenterY += y;
}

void TDVecEllipse::Scale(double cx, double cy, double sx, double sy) {
    if (LockResize)
        return;
    // Both axes take the smaller factor, so 2 and 3 scale by 2 and the ellipse keeps its
    // proportions; the centre moves by this factor too.
    sx = sy = sx < sy ? sx : sy;
    const double A = Geometry.RadiusX * Geometry.RadiusX;
    const double B = Geometry.RadiusY * Geometry.RadiusY;
    const double X = sx * sx;
    const double Y = sy * sy;
    // A zero radius or factor cannot go through the equation below, which divides by all four
    // squares. With a zero factor the ellipse shrinks to a point and its angle is dropped.
    if (A * B * X * Y <= 0.0) {
        Geometry.RadiusX = std::fabs(sx * Geometry.RadiusX);
        Geometry.RadiusY = std::fabs(sy * Geometry.RadiusY);
        if (X * Y <= 0.0)
            Geometry.Angle = 0.0;
    } else {
        double t = Geometry.Angle * kDegreesToRadians;
        const double c2 = std::cos(t) * std::cos(t);
        const double s2 = std::sin(t) * std::sin(t);
        // P, Q and R are the factors of x squared, y squared and xy in the equation of the scaled
        // ellipse about its centre, where their sum equals 1.
        const double P = (c2 / A + s2 / B) / X;
        const double Q = (c2 / B + s2 / A) / Y;
        const double R = std::sin(2.0 * t) * (A - B) / (A * B) / (sx * sy);
        // Half the angle of (Q - P, R) removes the mixed term and puts the longer axis on RadiusX.
        // Radii 2 and 4 at Angle 0, scaled by 2, thus come out as 8 and 4 with a quarter turn,
        // which Update swaps back to 4 and 8 at Angle 0. Equal P and Q need a case of their own:
        // 45 degrees with a mixed term, 0 for a circle.
        if (std::fabs(Q - P) > 0.0)
            Geometry.Angle = std::atan2(R, Q - P) * kRadiansToDegrees * 0.5;
        else if (std::fabs(R) > 0.0)
            Geometry.Angle = 45.0;
        else
            Geometry.Angle = 0.0;
        t = Geometry.Angle * kDegreesToRadians;
        const double c = std::cos(t);
        const double s = std::sin(t);
        const double u = P * c * c + Q * s * s - R * s * c;
        const double v = Q * c * c + P * s * s + R * s * c;
        // In the turned frame the equation is u * x * x + v * y * y = 1, so a radius is one over
        // the root of its factor. A factor that rounding or overflow leaves at 0 or below gives
        // radius 0 instead of an invalid number.
        Geometry.RadiusX = u > 0.0 ? 1.0 / std::sqrt(u) : 0.0;
        Geometry.RadiusY = v > 0.0 ? 1.0 / std::sqrt(v) : 0.0;
    }
    Geometry.CenterX = (Geometry.CenterX - cx) * sx + cx;
    Geometry.CenterY = (Geometry.CenterY - cy) * sy + cy;
}

void TDVecEllipse::Update() {
    double& angle = Geometry.Angle;
    // Brings the angle into -360 to 360, both ends allowed: 800 takes ceil(440 / 360) = 2 steps
    // and becomes 80. An infinite angle is kept out, as subtracting 360 from it would not end the
    // loops.
    if (std::isfinite(angle) && std::fabs(angle) > 360.0) {
        // As many steps of 360 as repeated additions would take, in one; the loops only mend
        // rounding. Beyond 2^50 no such step is exact any more.
        if (std::fabs(angle) > 1125899906842624.0)
            angle = std::fmod(angle, 360.0);
        const double steps = std::ceil((std::fabs(angle) - 360.0) / 360.0);
        angle -= std::copysign(steps * 360.0, angle);
        while (angle > 360.0)
            angle -= 360.0;
        while (angle < -360.0)
            angle += 360.0;
    }
    // What is left here is a quarter turn, such as 90 or 270, or a circle: the radii are swapped
    // and the angle cleared, which describes the same shape. Half and full turns keep their angle,
    // since a swap would turn the ellipse.
    if (IsAxisAligned() && angle != 0.0 && !IsNearlyEqual(angle, 180.0, 4) &&
        !IsNearlyEqual(angle, -180.0, 4) && !IsNearlyEqual(angle, 360.0, 4) &&
        !IsNearlyEqual(angle, -360.0, 4)) {
        std::swap(Geometry.RadiusX, Geometry.RadiusY);
        angle = 0.0;
    }
    // A circle has no direction, so its angle is cleared, and its next resizing keeps it a circle.
    // ResizeProportional is set from the radii at each Update, so a value set elsewhere does not
    // last.
    if (IsNearlyEqual(Geometry.RadiusX, Geometry.RadiusY, 4)) {
        angle = 0.0;
        ResizeProportional = true;
    } else {
        ResizeProportional = false;
    }
    // Comes last, so that the owner is told once the angle and radii are in their final form.
    NotifyChanged();
}
