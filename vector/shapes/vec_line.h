#pragma once

// The straight segment between two points (object type Line). Nodes: 0 start, 1 end.

#include "vector/shapes/vec_object.h"

class TDVecLine : public TDVecObject {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("line");
    static constexpr const char* kElementName = "VectorLine";

    TDVecLine();
    TDVecLine(const TDVecLine& other);
    explicit TDVecLine(TDBinaryReader& reader);
    explicit TDVecLine(TDXmlReader& reader);

    void SetLine(const TDMatLine& line);
    void SetPoints(const TDMatPoint& start, const TDMatPoint& end);
    TDMatLine GetLine() const { return TDMatLine(TDMatPoint(X1, Y1), TDMatPoint(X2, Y2)); }

    int WriteBinary(TDBinaryWriter& writer) const override;
    uint32_t GetClassTag() const override { return kClassTag; }
    void WriteXml(TDXmlWriter& writer) const override;

    TDVecObject* Clone() const override { return new TDVecLine(*this); }
    void Draw(TDGraphicEngine* engine, bool xorMode) const override;
    void DrawNodes(TDGraphicEngine* engine) const override;
    bool GetOutline(TDMatVarPointArrayList*& list) const override;
    // Within the tolerance of the infinite line through the segment, inside the segment's
    // device box widened by the tolerance.
    bool HitTest(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const override;
    // Only on a selected line: the start before the end.
    int HitNode(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const override;
    void Move(double dx, double dy) override;
    void MoveNode(int index, double dx, double dy, const TDMatPoint& position) override;
    void Rotate(double cx, double cy, double degrees) override;
    void TranslateToOrigin(double x, double y) override;
    void TranslateFromOrigin(double x, double y) override;
    void Scale(double cx, double cy, double sx, double sy) override;
    // (X1, Y1), (X2, Y1), (X2, Y2), (X1, Y2), not sorted.
    TDMatQuad GetBoundingCorners() const override;
    TDMatPoint GetCenter() const override;
    // Nothing to recompute; tells the owner of the edit.
    void Update() override;

protected:
    double X1 = 0.0;
    double Y1 = 0.0;
    double X2 = 0.0;
    double Y2 = 0.0;
};
