#pragma once

// A vector text in a rectangular frame that is drawn with it (object type FrameText), the frame
// optionally with rounded corners. After a layout the text is aligned inside the frame once, by
// its justification and vertical alignment (Fitted then holds the origin); resizing the frame
// scales the text with it only when ScaleDependency is on.

#include "vector/texts/vec_text.h"

class TDVecFrameText : public TDVecText {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("ftxt");
    static constexpr const char* kElementName = "VectorFrameText";
    // CornerRadius and RoundCorners are in binary records from this version on.
    static constexpr uint32_t kVersionWithRoundCorners = 0x03000100;

    TDVecFrameText();
    // Copies the glyphs as they lie, Fitted included; no new layout.
    TDVecFrameText(const TDVecFrameText& other);
    explicit TDVecFrameText(TDBinaryReader& reader);
    explicit TDVecFrameText(TDXmlReader& reader);

    // Replaces the frame and updates.
    void SetFrame(const TDMatQuad& quad);
    TDMatQuad GetFrame() const { return Quad; }
    // The caller updates.
    void SetCornerRadius(double radius) { CornerRadius = radius; }
    double GetCornerRadius() const { return CornerRadius; }
    void SetRoundCorners(bool round) { RoundCorners = round; }
    bool GetRoundCorners() const { return RoundCorners; }
    bool IsFitted() const { return Fitted; }

    // A changed value makes both scales positive, the angle 0 and clears Fitted.
    void SetJustification(int8_t value) override;
    void SetVerticalAlignment(int8_t value) override;
    // Ignored when a scale of the record is 0; the text is laid out at the frame's top left with
    // the new attributes and aligned by its own alignment at the next layout.
    void SetAttributes(const TDVecTextAttributes& attributes) override;
    // The record's LineWidth is left as it is.
    void GetAttributes(TDVecTextAttributes& attributes) const override;
    void SetScaleDependency(bool flag) override { ScaleDependency = flag; }
    bool GetScaleDependency() const override { return ScaleDependency; }
    // The text's layout, then, while not Fitted, its alignment in the frame.
    void Layout() override;

    int WriteBinary(TDBinaryWriter& writer) const override;
    uint32_t GetClassTag() const override { return kClassTag; }
    void WriteXml(TDXmlWriter& writer) const override;

    TDVecObject* Clone() const override { return new TDVecFrameText(*this); }
    // The frame (a text frame), then the glyphs with the thinnest pen.
    void Draw(TDGraphicEngine* engine, bool xorMode) const override;
    void DrawNodes(TDGraphicEngine* engine) const override;
    // The frame's edges, then the glyphs.
    bool HitTest(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const override;
    int HitNode(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const override;
    void Move(double dx, double dy) override;
    void MoveNode(int index, double dx, double dy, const TDMatPoint& position) override;
    // The text turns inside a frame that stays; no lock applies.
    void Rotate(double cx, double cy, double degrees) override;
    void TranslateToOrigin(double x, double y) override;
    void TranslateFromOrigin(double x, double y) override;
    void Scale(double cx, double cy, double sx, double sy) override;
    // The frame for a blank text, else the box of the frame and the text's measured quad.
    TDMatQuad GetBoundingCorners() const override;
    TDMatPoint GetCenter() const override;
    // Also normalises an axis-parallel frame to its sorted box.
    void Update() override;

private:
    // Places the origin so that the measured text sits in the frame by the two alignments.
    void Fit();
    // Makes both scales positive, the angle 0 and clears Fitted.
    void ClearOrientation();

    TDMatQuad Quad;
    bool Fitted = false;
    bool ScaleDependency = true;
    double CornerRadius = 0.0;
    bool RoundCorners = false;
};
