#pragma once

// One Bezier curve of any degree over all its control points (object type BezierCurve), drawn
// as a polyline of Resolution + 1 computed points. It has no XML form: writing it raises
// TDNotImplementedException after opening its element, and so does reading its element.

#include "vector/shapes/vec_control_curve.h"

class TDVecBezierCurve : public TDVecControlCurve {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("bezr");
    static constexpr const char* kElementName = "VectorBezierCurve";
    static constexpr int32_t kDefaultResolution = 20;
    static constexpr int32_t kMaxResolution = 100000;
    // The most control points a curve is computed for: the binomial weights of more overflow.
    static constexpr int kMaxControlPoints = 1024;

    TDVecBezierCurve();
    TDVecBezierCurve(const TDVecBezierCurve& other);
    // The curve is computed at the first drawing.
    explicit TDVecBezierCurve(TDBinaryReader& reader);
    // Raises TDNotImplementedException.
    explicit TDVecBezierCurve(TDXmlReader& reader);

    // 0 is taken as the default.
    void SetResolution(int32_t resolution) {
        Resolution = resolution == 0 ? kDefaultResolution : resolution;
    }
    // Resolution + 1 points of the Bernstein sum over all control points; a stored resolution
    // below 1 is taken as the default, one above kMaxResolution as that, and fewer steps are
    // taken where the steps times the control points exceed the work bound of the control
    // curves. No points beyond kMaxControlPoints control points.
    void CalculateCurve() override;

    int WriteBinary(TDBinaryWriter& writer) const override;
    uint32_t GetClassTag() const override { return kClassTag; }
    // Raises TDNotImplementedException.
    void WriteXml(TDXmlWriter& writer) const override;
    TDVecObject* Clone() const override { return new TDVecBezierCurve(*this); }
};
