#pragma once

// An open or closed contour of straight and quadratic spline segments given by one list of
// contour points (object type Polycurve); also the contour type of vector-font glyphs. A closed
// contour repeats its first point as its last. Each spline segment is drawn in Resolution steps;
// a stored resolution is kept as read, and drawing takes at most
// contour_detail::kMaxResolution steps.

#include "vector/shapes/vec_object.h"

class TDVecPolyCurve : public TDVecObject {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("plyc");
    static constexpr const char* kElementName = "VectorPolycurve";
    static constexpr uint32_t kDefaultResolution = 5;

    TDVecPolyCurve();
    TDVecPolyCurve(const TDVecPolyCurve& other);
    explicit TDVecPolyCurve(TDBinaryReader& reader);
    explicit TDVecPolyCurve(TDXmlReader& reader);

    // 0 is stored as 5.
    void SetResolution(uint32_t resolution) {
        Resolution = resolution == 0 ? kDefaultResolution : resolution;
    }
    uint32_t GetResolution() const { return Resolution; }
    void SetShowControls(bool show) { ShowControls = show; }
    bool GetShowControls() const { return ShowControls; }
    void SetShowPolygon(bool show) { ShowPolygon = show; }
    bool GetShowPolygon() const { return ShowPolygon; }
    int GetPointCount() const { return ContourPoints.GetCount(); }
    // Null when the index is not below the count.
    const TDMatConturPoint* GetPoint(int index) const { return ContourPoints.GetItem(index); }
    const TDMatConturPointArray& GetPoints() const { return ContourPoints; }

    bool AddPoint(const TDMatConturPoint& point) { return ContourPoints.Add(point); }
    // Count new points at the end, zero, for the caller to fill in; null (nothing appended) when
    // the array cannot hold them or count is not positive.
    TDMatConturPoint* AppendPointSlots(int count) {
        return count > 0 ? ContourPoints.AppendSlots(count) : nullptr;
    }
    // 1 when inserted before the index; 0 for a negative index or a QSpline point that would
    // not lie between two Line points.
    int InsertPoint(int index, const TDMatConturPoint& point);
    // Keeps at least 2 points and never leaves a QSpline point at an end or beside another.
    bool DeletePoint(int index);
    // Makes a QSpline point a Line point or the other way round; an end point is refused
    // (false), a Line point beside a QSpline point stays, with the beep (true).
    bool ToggleRoundNode(int index);
    // The first pair of successive points hit, -1 when none.
    int HitSegment(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const;
    // The glyph form of Draw: every step as a line with the text flag and pen width, node marks
    // only for a selected curve, only the first control leg in rubber-band mode.
    void DrawWithResolution(TDGraphicEngine* engine, bool xorMode, uint32_t resolution,
                            bool textFlag, double penWidth) const;

    int WriteBinary(TDBinaryWriter& writer) const override;
    uint32_t GetClassTag() const override { return kClassTag; }
    void WriteXml(TDXmlWriter& writer) const override;

    TDVecObject* Clone() const override { return new TDVecPolyCurve(*this); }
    void Draw(TDGraphicEngine* engine, bool xorMode) const override;
    void DrawNodes(TDGraphicEngine* engine) const override;
    // Every contour point, flagged with its kind.
    bool GetOutline(TDMatVarPointArrayList*& list) const override;
    // The legs of every control polygon count, then the spline segments themselves.
    bool HitTest(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const override;
    int HitNode(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const override;
    void Move(double dx, double dy) override;
    void MoveNode(int index, double dx, double dy, const TDMatPoint& position) override;
    void Rotate(double cx, double cy, double degrees) override;
    void TranslateToOrigin(double x, double y) override;
    void TranslateFromOrigin(double x, double y) override;
    void Scale(double cx, double cy, double sx, double sy) override;
    // Shears every point horizontally: x -= (y - baseY) * factor (the incline of glyphs).
    void ShearHorizontally(double baseY, double factor);
    // The box of every point, control points included.
    TDMatQuad GetBoundingCorners() const override;
    TDMatPoint GetCenter() const override;
    void Update() override;

private:
    TDMatConturPointArray ContourPoints;
    uint32_t Resolution = kDefaultResolution;
    bool ShowControls = false;
    bool ShowPolygon = false;
};
