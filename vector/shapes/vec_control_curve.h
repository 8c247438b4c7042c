#pragma once

// What the B-spline and the Bezier curve share: control points with their frame, the computed
// curve polyline, the two display flags, the resolution and the cached extremes of the control
// points. Each curve computes its own polyline (CalculateCurve) and writes its own record.

#include "vector/shapes/vec_object.h"

class TDVecControlCurve : public TDVecObject {
public:
    // Point operations change no derived data: the tools recompute the curve afterwards.
    bool AddControlPoint(const TDMatPoint& point);
    // Moves one control point when 0 <= index < count.
    void MoveControlPoint(int index, double dx, double dy);
    int GetControlPointCount() const { return ControlPoints.GetCount(); }
    const TDMatPointArray& GetControlPoints() const { return ControlPoints; }
    const TDMatPointArray& GetCurvePoints() const { return CurvePoints; }
    void SetShowControls(bool show) { ShowControls = show; }
    bool GetShowControls() const { return ShowControls; }
    void SetShowPolygon(bool show) { ShowPolygon = show; }
    bool GetShowPolygon() const { return ShowPolygon; }
    int32_t GetResolution() const { return Resolution; }
    // The first control point within the tolerance, -1 when none.
    int HitControlPoint(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const;
    // Rebuilds the curve polyline from the control points.
    virtual void CalculateCurve() = 0;

    // The work one curve computation may take (basis or Bernstein terms): a curve sampled
    // finer than it takes fewer steps, so that no stored degree, resolution or point count can
    // stall a read or a repaint.
    static constexpr int64_t kMaxCurveWork = int64_t(1) << 20;
    // The steps a computation of resolution steps at cost terms a sample takes: the resolution,
    // at most kMaxCurveWork / cost, at least one.
    static int32_t StepsWithinWork(int32_t resolution, int64_t cost);

    // The control polygon when shown, the curve polyline, the control marks when shown and not
    // in XOR mode.
    void Draw(TDGraphicEngine* engine, bool xorMode) const override;
    // The eight frame nodes of the control points' box, then the centre.
    void DrawNodes(TDGraphicEngine* engine) const override;
    bool GetOutline(TDMatVarPointArrayList*& list) const override;
    // The control polygon when shown, else the curve polyline.
    bool HitTest(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const override;
    // Only when selected: the frame node hit, corners first.
    int HitNode(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const override;
    void Move(double dx, double dy) override;
    // Resizes the control points by a frame node, the opposite side kept.
    void MoveNode(int index, double dx, double dy, const TDMatPoint& position) override;
    void Rotate(double cx, double cy, double degrees) override;
    void TranslateToOrigin(double x, double y) override;
    void TranslateFromOrigin(double x, double y) override;
    void Scale(double cx, double cy, double sx, double sy) override;
    // The box of the control points.
    TDMatQuad GetBoundingCorners() const override;
    TDMatPoint GetCenter() const override;
    // Recomputes the extremes of the control points and notifies the owner.
    void Update() override;

protected:
    TDVecControlCurve(uint8_t type, int32_t resolution);
    TDVecControlCurve(const TDVecControlCurve& other);
    explicit TDVecControlCurve(TDBinaryReader& reader);
    explicit TDVecControlCurve(TDXmlReader& reader);

    // The indices of the control points with the smallest x, smallest y, largest x and largest
    // y (the first on ties), and the width and height of their box.
    struct TDExtremes {
        int minX = 0;
        int minY = 0;
        int maxX = 0;
        int maxY = 0;
        double width = 0.0;
        double height = 0.0;
    };
    void ComputeExtremes();
    // The curve's record after the shared part: the flags, then the resolution.
    void WriteFlagsAndResolution(TDBinaryWriter& writer) const;
    void ReadFlagsAndResolution(TDBinaryReader& reader);
    // The curve polyline when computable, from the drawing operations that need it current.
    void CurrentCurve() const;

    bool ShowControls = false;
    bool ShowPolygon = false;
    int32_t Resolution;
    TDMatPointArray ControlPoints;
    // Derived, never stored.
    TDMatPointArray CurvePoints;
    TDExtremes Extremes;
};
