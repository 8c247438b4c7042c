#pragma once

// A closed polygon whose last point joins back to the first (object type PolygonArea). A
// four-point area with four right angles is a rectangle: RectangularLock keeps it rectangular
// while a corner is dragged, and RoundCorners draws it with rounded corners of CornerRadius.
// Segment i runs from point i to point i + 1, the last one back to point 0.

#include "vector/shapes/vec_object.h"

class TDVecPolygonArea : public TDVecObject {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("plga");
    static constexpr const char* kElementName = "VectorPolygonArea";
    // CornerRadius and RoundCorners are in binary records from this version on.
    static constexpr uint32_t kVersionWithRoundCorners = 0x03000200;

    TDVecPolygonArea();
    TDVecPolygonArea(const TDVecPolygonArea& other);
    explicit TDVecPolygonArea(TDBinaryReader& reader);
    explicit TDVecPolygonArea(TDXmlReader& reader);

    // Before the index (0 or more); false for a negative index or one the array refuses.
    bool InsertPoint(int index, const TDMatPoint& point);
    bool AddPoint(const TDMatPoint& point);
    // Only while more than 3 points remain; false otherwise or out of range.
    bool DeletePoint(int index);
    int GetPointCount() const { return Points.GetCount(); }
    const TDMatPointArray& GetPoints() const { return Points; }
    void SetRectangularLock(bool lock) { RectangularLock = lock; }
    bool GetRectangularLock() const { return RectangularLock; }
    void SetCornerRadius(double radius) { CornerRadius = radius; }
    double GetCornerRadius() const { return CornerRadius; }
    void SetRoundCorners(bool round) { RoundCorners = round; }
    bool GetRoundCorners() const { return RoundCorners; }
    // The first segment of the closed outline hit, -1 when none.
    int HitSegment(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const;

    int WriteBinary(TDBinaryWriter& writer) const override;
    uint32_t GetClassTag() const override { return kClassTag; }
    void WriteXml(TDXmlWriter& writer) const override;

    TDVecObject* Clone() const override { return new TDVecPolygonArea(*this); }
    // A rounded rectangle for four points with RoundCorners, else the closed polyline.
    void Draw(TDGraphicEngine* engine, bool xorMode) const override;
    void DrawNodes(TDGraphicEngine* engine) const override;
    bool GetOutline(TDMatVarPointArrayList*& list) const override;
    // Only the outline counts, rounded corners as plain ones.
    bool HitTest(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const override;
    int HitNode(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const override;
    void Move(double dx, double dy) override;
    // With RectangularLock on four points the opposite corner stays and both neighbours follow,
    // keeping the right angles.
    void MoveNode(int index, double dx, double dy, const TDMatPoint& position) override;
    void Rotate(double cx, double cy, double degrees) override;
    void TranslateToOrigin(double x, double y) override;
    void TranslateFromOrigin(double x, double y) override;
    void Scale(double cx, double cy, double sx, double sy) override;
    TDMatQuad GetBoundingCorners() const override;
    TDMatPoint GetCenter() const override;
    // RectangularLock follows the geometry; coinciding corners beep. Notifies the owner.
    void Update() override;

protected:
    bool RectangularLock = false;
    TDMatPointArray Points;
    vec_detail::TDPointBoxCache Box; // every change of Points invalidates it
    double CornerRadius = 0.0;
    bool RoundCorners = false;

private:
    TDMatPointArray ClosedPoints() const;
};
