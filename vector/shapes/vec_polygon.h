#pragma once

// The open polyline through a list of points (object type Polygon). Node i is point i; segment i
// joins points i and i + 1.

#include "vector/shapes/vec_object.h"

class TDVecPolygon : public TDVecObject {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("plyg");
    static constexpr const char* kElementName = "VectorPolygon";

    TDVecPolygon();
    TDVecPolygon(const TDVecPolygon& other);
    explicit TDVecPolygon(TDBinaryReader& reader);
    explicit TDVecPolygon(TDXmlReader& reader);

    // Before the index (0 to count); false for a negative index or one the array refuses.
    bool InsertPoint(int index, const TDMatPoint& point);
    bool AddPoint(const TDMatPoint& point);
    // Only while more than 2 points remain; false otherwise or out of range.
    bool DeletePoint(int index);
    int GetPointCount() const { return Points.GetCount(); }
    const TDMatPointArray& GetPoints() const { return Points; }
    // The first segment hit, -1 when none.
    int HitSegment(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const;

    int WriteBinary(TDBinaryWriter& writer) const override;
    uint32_t GetClassTag() const override { return kClassTag; }
    void WriteXml(TDXmlWriter& writer) const override;

    TDVecObject* Clone() const override { return new TDVecPolygon(*this); }
    void Draw(TDGraphicEngine* engine, bool xorMode) const override;
    // Kind 7 on the first point, 9 on the last, 1 between, then the centre.
    void DrawNodes(TDGraphicEngine* engine) const override;
    bool GetOutline(TDMatVarPointArrayList*& list) const override;
    bool HitTest(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const override;
    int HitNode(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const override;
    void Move(double dx, double dy) override;
    void MoveNode(int index, double dx, double dy, const TDMatPoint& position) override;
    void Rotate(double cx, double cy, double degrees) override;
    void TranslateToOrigin(double x, double y) override;
    void TranslateFromOrigin(double x, double y) override;
    void Scale(double cx, double cy, double sx, double sy) override;
    // The sorted box of the points; the all-zero quad without points.
    TDMatQuad GetBoundingCorners() const override;
    TDMatPoint GetCenter() const override;
    // Nothing to recompute; tells the owner of the edit.
    void Update() override;

protected:
    TDMatPointArray Points;
    vec_detail::TDPointBoxCache Box; // every change of Points invalidates it
};
