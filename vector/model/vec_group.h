#pragma once

// A set of member objects moved, scaled, rotated, coloured, drawn and hit as one (object type
// Group). Members are held in group space, relative to the origin and without the group's scale
// and rotation; drawing, hit tests and outlines use the members carried into drawing space. Those
// placed copies are kept until the group or its members change, so that drawing a large group
// costs about what drawing its members does.

#include "vector/model/vec_obj_list.h"
#include "vector/shapes/vec_object.h"

#include <memory>

class TDVecGroup : public TDVecObject {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("grup");
    static constexpr const char* kElementName = "VectorGroup";
    // Groups nested deeper than this in read data fail the read.
    static constexpr int kMaxNesting = 32;

    TDVecGroup();
    // Every field but Quad (all zero) and a clone of every member.
    TDVecGroup(const TDVecGroup& other);
    // Deeper nesting than kMaxNesting fails the reader.
    explicit TDVecGroup(TDBinaryReader& reader);
    // Deeper nesting than kMaxNesting raises TDDamagedGroupNesting. A missing ScaleX or ScaleY
    // reads as 1.
    explicit TDVecGroup(TDXmlReader& reader);
    ~TDVecGroup() override;

    // Clears the object's locks and proportional flag and appends it (taking ownership); the
    // object is in drawing space until TakeMembers.
    void AddMember(TDVecObject* object);
    // Takes the extent of the members, puts the origin in its centre and moves the members into
    // group space.
    void TakeMembers();
    void ComputeExtents();
    bool GetResolveLock() const { return ResolveLock; }
    void SetResolveLock(bool lock) { ResolveLock = lock; }
    int GetMemberCount() const { return Members->GetCount(); }
    const TDVecObject* GetMember(int index) const { return Members->Get(index); }
    // Carries member i into drawing space in place, updates it and answers it; null out of range.
    TDVecObject* PlaceMember(int index);
    // A clone of member i in drawing space (owned by the caller); null out of range.
    TDVecObject* GetPlacedMemberCopy(int index) const;

    double GetRotationAngle() const { return RotationAngle; }
    double GetScaleX() const { return ScaleX; }
    double GetScaleY() const { return ScaleY; }
    TDMatPoint GetOrigin() const { return TDMatPoint(OriginX, OriginY); }
    double GetLengthX() const { return LengthX; }
    double GetLengthY() const { return LengthY; }
    int32_t GetCount() const { return Count; }
    const TDMatQuad& GetQuad() const { return Quad; }
    // The extent of the last TakeMembers: Top and Left are its minimum x and y, Right and Bottom
    // its maximum x and y.
    TDMatQuad GetExtent() const;

    int WriteBinary(TDBinaryWriter& writer) const override;
    uint32_t GetClassTag() const override { return kClassTag; }
    void WriteXml(TDXmlWriter& writer) const override;

    TDVecObject* Clone() const override { return new TDVecGroup(*this); }
    // Each member placed, in its own colour.
    void Draw(TDGraphicEngine* engine, bool xorMode) const override;
    void DrawNodes(TDGraphicEngine* engine) const override;
    bool GetOutline(TDMatVarPointArrayList*& list) const override;
    bool HitTest(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const override;
    // The frame handle under the point, only when selected.
    int HitNode(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const override;
    void Move(double dx, double dy) override;
    void MoveNode(int index, double dx, double dy, const TDMatPoint& position) override;
    // Bakes the turn into the members: RotationAngle 0 and the scales 1 afterwards.
    void Rotate(double cx, double cy, double degrees) override;
    void TranslateToOrigin(double x, double y) override;
    void TranslateFromOrigin(double x, double y) override;
    // Scales the frame about (cx, cy); the members keep their group-space coordinates.
    void Scale(double cx, double cy, double sx, double sy) override;
    TDMatQuad GetBoundingCorners() const override;
    TDMatPoint GetCenter() const override;
    void Update() override;
    // Colours every member; the group's own colour stays.
    void SetColor(int32_t color) override;
    // The members' shared colour; -1 without members or when they differ.
    int32_t GetColor() const override;

private:
    // Carries a member in place from group space into drawing space.
    void Place(TDVecObject& member) const;
    // The placed copies, made once until something changes.
    const TDVecObjList& Placed() const;
    void Changed() { placed_.reset(); }
    void ReplaceMembers(TDVecObjList* members);

    double RotationAngle = 0.0;
    double ScaleX = 1.0;
    double ScaleY = 1.0;
    double Top = 0.0;
    double Left = 0.0;
    double Right = 0.0;
    double Bottom = 0.0;
    double OriginX = 0.0;
    double OriginY = 0.0;
    double LengthX = 0.0;
    double LengthY = 0.0;
    int32_t Count = 0;
    bool ResolveLock = false;
    TDMatQuad Quad;
    TDVecObjList* Members;
    mutable std::unique_ptr<TDVecObjList> placed_;
};

// Raised by the XML reader of a group nested too deeply: the read that made the reader fails.
class TDDamagedGroupNesting : public std::exception {
public:
    const char* what() const noexcept override { return "group nesting too deep"; }
};
