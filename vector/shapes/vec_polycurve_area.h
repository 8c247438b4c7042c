#pragma once

// A closed contour of straight segments and quadratic spline corners (object type
// PolycurveArea): the first point is repeated as the last, and a QSpline point is the control
// point of the corner between the Line points beside it. With RectangularLock (the rounded
// rectangle of 13 points) dragging a frame node scales the whole contour. A stored resolution is
// kept as read; drawing takes a negative one as 0 and at most contour_detail::kMaxResolution
// steps.

#include "vector/shapes/vec_object.h"

class TDVecPolyCurveArea : public TDVecObject {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("plca");
    static constexpr const char* kElementName = "VectorPolycurveArea";
    static constexpr int32_t kDefaultResolution = 5;
    // The points of the rounded rectangle: four corners of Line, QSpline, Line, and the
    // repeated first point.
    static constexpr int kRoundedRectanglePoints = 13;

    TDVecPolyCurveArea();
    TDVecPolyCurveArea(const TDVecPolyCurveArea& other);
    explicit TDVecPolyCurveArea(TDBinaryReader& reader);
    explicit TDVecPolyCurveArea(TDXmlReader& reader);

    // A QSpline point only between two Line points; false for a negative index.
    bool InsertPoint(int index, const TDMatConturPoint& point);
    bool AddPoint(const TDMatConturPoint& point) { return ContourPoints.Add(point); }
    // Only with more than 4 points; never the first or last point, nor a Line point between two
    // QSpline points.
    bool DeletePoint(int index);
    // Null when the index is not below the count.
    const TDMatConturPoint* GetPoint(int index) const { return ContourPoints.GetItem(index); }
    int GetPointCount() const { return ContourPoints.GetCount(); }
    const TDMatConturPoint* GetPoints() const { return ContourPoints.GetItem(0); }
    // As the poly-curve's.
    bool ToggleRoundNode(int index);
    void SetRectangularLock(bool lock) { RectangularLock = lock; }
    bool GetRectangularLock() const { return RectangularLock; }
    void SetShowControls(bool show) { ShowControls = show; }
    bool GetShowControls() const { return ShowControls; }
    void SetShowPolygon(bool show) { ShowPolygon = show; }
    bool GetShowPolygon() const { return ShowPolygon; }
    // 0 is taken as 5.
    void SetResolution(int32_t resolution) {
        Resolution = resolution == 0 ? kDefaultResolution : resolution;
    }
    int32_t GetResolution() const { return Resolution; }
    int HitSegment(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const;

    int WriteBinary(TDBinaryWriter& writer) const override;
    uint32_t GetClassTag() const override { return kClassTag; }
    void WriteXml(TDXmlWriter& writer) const override;

    TDVecObject* Clone() const override { return new TDVecPolyCurveArea(*this); }
    void Draw(TDGraphicEngine* engine, bool xorMode) const override;
    void DrawNodes(TDGraphicEngine* engine) const override;
    bool GetOutline(TDMatVarPointArrayList*& list) const override;
    bool HitTest(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const override;
    // Only when selected: a contour point, or with RectangularLock a frame node.
    int HitNode(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const override;
    void Move(double dx, double dy) override;
    void MoveNode(int index, double dx, double dy, const TDMatPoint& position) override;
    void Rotate(double cx, double cy, double degrees) override;
    void TranslateToOrigin(double x, double y) override;
    void TranslateFromOrigin(double x, double y) override;
    void Scale(double cx, double cy, double sx, double sy) override;
    TDMatQuad GetBoundingCorners() const override;
    TDMatPoint GetCenter() const override;
    // Clears RectangularLock unless the contour has 13 points; notifies the owner.
    void Update() override;

private:
    TDMatConturPointArray ContourPoints;
    bool RectangularLock = false;
    int32_t Resolution = kDefaultResolution;
    bool ShowControls = false;
    bool ShowPolygon = false;
};
