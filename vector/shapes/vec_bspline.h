#pragma once

// An open, clamped, uniform B-spline of a chosen degree over its control points (object type
// BSpline), drawn as the polyline of its computed curve points. Degree and Resolution are kept
// as stored; the computation takes a degree below 1 as 2, one above kMaxCurveDegree as that, and
// a resolution below 1 as 50, and samples at most kMaxResolution steps and no more than the work
// bound of the control curves allows at the degree, so that no stored value can make it divide by
// zero, build billions of points or stall a read.

#include "vector/shapes/vec_control_curve.h"

#include <vector>

class TDVecBSpline : public TDVecControlCurve {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("bspl");
    static constexpr const char* kElementName = "VectorBSpline";
    static constexpr int32_t kDefaultResolution = 50;
    static constexpr int32_t kDefaultDegree = 2;
    static constexpr int32_t kMaxResolution = 100000;
    // The highest degree the computation uses: a sample costs the square of the degree.
    static constexpr int32_t kMaxCurveDegree = 255;

    TDVecBSpline();
    TDVecBSpline(const TDVecBSpline& other);
    // Both readers leave the knots, the curve and the extremes current.
    explicit TDVecBSpline(TDBinaryReader& reader);
    explicit TDVecBSpline(TDXmlReader& reader);

    // Before the index (0 or more); false for a negative index or one the array refuses.
    bool InsertControlPoint(int index, const TDMatPoint& point);
    // Only while more than 3 control points remain.
    bool DeleteControlPoint(int index);
    // 0 is taken as the default.
    void SetDegree(int32_t degree) { Degree = degree == 0 ? kDefaultDegree : degree; }
    int32_t GetDegree() const { return Degree; }
    void SetResolution(int32_t resolution) {
        Resolution = resolution == 0 ? kDefaultResolution : resolution;
    }
    // The knots of the control points' count and the degree.
    void BuildKnotVector();
    void CalculateCurve() override;
    // The curve point at t.
    TDMatPoint Evaluate(double t) const;
    const std::vector<double>& GetKnots() const { return Knots; }
    double GetLastKnot() const { return LastKnot; }
    // The first segment of the control polygon hit, -1 when none.
    int HitSegment(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const;
    // The box of the computed curve points.
    TDMatQuad GetCurveBoundingCorners() const;

    int WriteBinary(TDBinaryWriter& writer) const override;
    uint32_t GetClassTag() const override { return kClassTag; }
    void WriteXml(TDXmlWriter& writer) const override;
    TDVecObject* Clone() const override { return new TDVecBSpline(*this); }

private:
    // The degree and resolution the computation uses.
    int32_t CurveDegree() const {
        return Degree < 1 ? kDefaultDegree : Degree > kMaxCurveDegree ? kMaxCurveDegree : Degree;
    }
    int32_t CurveResolution() const;
    void MakeCurrent();

    int32_t Degree = kDefaultDegree;
    // Derived, never stored.
    std::vector<double> Knots;
    double LastKnot = 1.0;
};
