#pragma once

// A full ellipse, or a circle when both radii are equal (object type Ellipse): centre, two radii
// and a rotation angle in degrees. A point (u, v) of the ellipse's own frame lies in the drawing
// at (CenterX + u cos a + v sin a, CenterY - u sin a + v cos a), a = Angle: the frame is turned
// by -Angle. Nodes: 0, 2, 4, 6 the frame corners P1..P4; 1, 3, 5, 7 the edge midpoints.

#include "vector/shapes/vec_object.h"

class TDVecEllipse : public TDVecObject {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("elip");
    static constexpr const char* kElementName = "VectorEllipse";
    // The largest device radius whose outline the hit test walks (a few milliseconds); beyond
    // it the distance from the ring decides.
    static constexpr int64_t kMaxWalkedRadius = int64_t(1) << 20;

    TDVecEllipse();
    TDVecEllipse(const TDVecEllipse& other);
    explicit TDVecEllipse(TDBinaryReader& reader);
    explicit TDVecEllipse(TDXmlReader& reader);

    // The setters store the values as given and recompute nothing.
    void SetCenter(double x, double y);
    void SetRadiusX(double radius) { Geometry.RadiusX = radius; }
    void SetRadiusY(double radius) { Geometry.RadiusY = radius; }
    void SetAngle(double degrees) { Geometry.Angle = degrees; }
    double GetAngle() const { return Geometry.Angle; }
    void SetGeometry(const TDMatEllipse& geometry) { Geometry = geometry; }
    const TDMatEllipse& GetGeometry() const { return Geometry; }
    // The drawing point of node 0..7; (0, 0) for another index.
    TDMatPoint GetNodePoint(int index) const;
    // Axis-parallel by the exact sine and cosine of the angle, or a circle.
    bool IsAxisAligned() const;

    int WriteBinary(TDBinaryWriter& writer) const override;
    uint32_t GetClassTag() const override { return kClassTag; }
    void WriteXml(TDXmlWriter& writer) const override;

    TDVecObject* Clone() const override { return new TDVecEllipse(*this); }
    void Draw(TDGraphicEngine* engine, bool xorMode) const override;
    void DrawNodes(TDGraphicEngine* engine) const override;
    // An ellipse contributes no outline.
    bool GetOutline(TDMatVarPointArrayList*& list) const override;
    bool HitTest(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const override;
    int HitNode(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const override;
    void Move(double dx, double dy) override;
    // Resizes symmetrically about the centre, which never moves.
    void MoveNode(int index, double dx, double dy, const TDMatPoint& position) override;
    void Rotate(double cx, double cy, double degrees) override;
    void TranslateToOrigin(double x, double y) override;
    void TranslateFromOrigin(double x, double y) override;
    // Always uniform, by the smaller factor.
    void Scale(double cx, double cy, double sx, double sy) override;
    TDMatQuad GetBoundingCorners() const override;
    TDMatPoint GetCenter() const override;
    // Normalises the angle and the axes, sets ResizeProportional for a circle, notifies.
    void Update() override;

protected:
    TDMatEllipse Geometry;
};
