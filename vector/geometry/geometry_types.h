#pragma once

// The plain geometry values that vector objects, tools and engines exchange: points, contour
// points, flagged points, line segments with their equations, four-corner quads and ellipses.
// Coordinates are drawing coordinates in micrometres; angles are degrees.

#include "platform/types/win_types.h"

#include <cstdint>

class TDXmlReader;
class TDXmlWriter;

constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr double kRadiansToDegrees = 57.29577951308232;

struct TDMatVarPoint;

struct TDMatPoint {
    double X = 0.0;
    double Y = 0.0;

    TDMatPoint() = default;
    TDMatPoint(double x, double y) : X(x), Y(y) {}
    explicit TDMatPoint(TDXmlReader& reader) { ReadXml(reader); }
    static TDMatPoint FromVarPoint(const TDMatVarPoint& point);

    void SetXY(double x, double y) {
        X = x;
        Y = y;
    }
    void Move(double dx, double dy) {
        X += dx;
        Y += dy;
    }
    void RotateAbout(const TDMatPoint& center, double degrees);
    // x' = (1 - sx) * r.x + sx * x, likewise y.
    void ScaleAbout(const TDMatPoint& reference, double sx, double sy);
    void Add(const TDMatPoint& other) { Move(other.X, other.Y); }
    void Subtract(const TDMatPoint& other) { Move(-other.X, -other.Y); }

    // Element "Point" with "X" and "Y"; a missing value reads as 0.
    void WriteXml(TDXmlWriter& writer) const;
    void ReadXml(TDXmlReader& reader);
};

// Contour-point kinds.
constexpr uint8_t kConturPointLine = 1;
constexpr uint8_t kConturPointQSpline = 2;

struct TDMatConturPoint {
    double X = 0.0;
    double Y = 0.0;
    uint8_t Type = kConturPointLine;
    bool Joint = false;

    TDMatConturPoint() = default;
    explicit TDMatConturPoint(TDXmlReader& reader) { ReadXml(reader); }

    // Element "ContourPoint" with "Type" (by name), "Joint", "X", "Y".
    void WriteXml(TDXmlWriter& writer) const;
    // A missing or unknown "Type" reads as Line.
    void ReadXml(TDXmlReader& reader);
};

// A point with a flag whose meaning is its producer's (1 for outline points, 0 for "no point").
struct TDMatVarPoint {
    double X = 0.0;
    double Y = 0.0;
    uint8_t Flag = 0;

    void SetFlag(uint8_t flag) { Flag = flag; }
    uint8_t GetFlag() const { return Flag; }
};

// Kinds of a line equation.
constexpr uint8_t kLineHorizontal = 0;
constexpr uint8_t kLineVertical = 1;
constexpr uint8_t kLineGeneral = 2;
constexpr uint8_t kLineDegenerate = 255; // both ends equal

struct TDMatLineEquation {
    uint8_t Kind = kLineDegenerate;
    double Slope = 0.0;     // only for kLineGeneral (0 for kLineHorizontal)
    double Intercept = 0.0; // only for kLineGeneral and kLineHorizontal
    TDMatPoint P1;
    TDMatPoint P2;

    uint8_t GetKind() const { return Kind; }
};

struct TDMatLine {
    TDMatPoint P1; // start
    TDMatPoint P2; // end

    TDMatLine() = default;
    TDMatLine(const TDMatPoint& p1, const TDMatPoint& p2) : P1(p1), P2(p2) {}

    void SetPoints(const TDMatPoint& p1, const TDMatPoint& p2) {
        P1 = p1;
        P2 = p2;
    }
    // 0 when both ends are exactly equal, else the Euclidean length.
    double GetLength() const;
    // The direction from P1 towards P2 in degrees; 0 for a nearly horizontal line whichever way
    // it points, +-90 for a nearly vertical one.
    double GetAngle() const;
    // The equation, the ends compared to 4 decimals.
    TDMatLineEquation GetEquation() const;
    void Move(double dx, double dy) {
        P1.Move(dx, dy);
        P2.Move(dx, dy);
    }
    void RotateAbout(const TDMatPoint& center, double degrees) {
        P1.RotateAbout(center, degrees);
        P2.RotateAbout(center, degrees);
    }
    void ScaleAbout(const TDMatPoint& reference, double sx, double sy) {
        P1.ScaleAbout(reference, sx, sy);
        P2.ScaleAbout(reference, sx, sy);
    }
    // By the equation's kind.
    bool IsPoint() const { return GetEquation().Kind == kLineDegenerate; }
    bool IsVertical() const { return GetEquation().Kind == kLineVertical; }
    bool IsHorizontal() const { return GetEquation().Kind == kLineHorizontal; }
};

// A closed four-corner frame P1-P2-P3-P4; axis-parallel in rectangle order P1 = (x1, y1),
// P2 = (x2, y1), P3 = (x2, y2), P4 = (x1, y2).
struct TDMatQuad {
    TDMatPoint P1;
    TDMatPoint P2;
    TDMatPoint P3;
    TDMatPoint P4;

    // The rectangle spanned by a and b in rectangle order, not sorted.
    void SetRect(const TDMatPoint& a, const TDMatPoint& b);
    // Pi for i = 1..4, (0, 0) otherwise.
    TDMatPoint GetCorner(int index) const;
    // The midpoints of P1-P2, P2-P3, P3-P4 and P4-P1.
    TDMatQuad GetEdgeMidpoints() const;
    // Every corner within [min, max] on both axes, bounds included.
    bool IsInsideRect(const TDMatPoint& min, const TDMatPoint& max) const;
    // When the edge P1-P2 is axis-parallel (exact sine and cosine tests), the quad becomes the
    // sorted box of its corners and the result is true; otherwise it stays and the result is false.
    bool NormalizeRect();
    // The normalised quad as left and top with width and height in right and bottom, each cut
    // towards zero.
    RECT GetBoundsRect() const;
    void Move(double dx, double dy);
    void RotateAbout(const TDMatPoint& center, double degrees);
    void ScaleAbout(const TDMatPoint& reference, double sx, double sy);
    void Add(const TDMatPoint& point) { Move(point.X, point.Y); }
    void Subtract(const TDMatPoint& point) { Move(-point.X, -point.Y); }

    // Element "Quad" with four "Point" elements.
    void WriteXml(TDXmlWriter& writer) const;
    void ReadXml(TDXmlReader& reader);
};

// The frame of an object without points.
inline constexpr TDMatQuad kEmptyQuad{};

struct TDMatEllipse {
    double CenterX = 0.0;
    double CenterY = 0.0;
    double RadiusX = 0.0;
    double RadiusY = 0.0;
    double Angle = 0.0;

    // Centre and half extents of the box of a and b, angle 0.
    void SetFromRect(const TDMatPoint& a, const TDMatPoint& b);
    // The circle whose diameter is the longer side of the box of a and b, centred in it.
    void SetCircleFromRect(const TDMatPoint& a, const TDMatPoint& b);
};
