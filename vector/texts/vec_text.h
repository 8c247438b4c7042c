#pragma once

// Text set in a vector font (object type Text): one or more lines (separated by code 10) held as
// glyph copies already placed, inclined, scaled and rotated in drawing coordinates. Drawing, hit
// testing and the transforms work on these copies; Layout rebuilds them from the text.

#include "vector/fonts/vec_font.h"
#include "vector/shapes/vec_object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using TDVecGlyphArray = TDObjPtrArray<TDVecGlyph>;

// The attributes of one or several texts, as the text tool windows read and set them.
struct TDVecTextAttributes {
    double ScaleX = 1.0;
    double ScaleY = 1.0;
    double Angle = 0.0;
    double Incline = 0.0;
    double LineSpacing = 1.0;
    double CharSpacing = 1.0;
    uint8_t Vertical = 0;
    uint8_t Underline = 0;
    int8_t Justification = 0;
    int8_t VerticalAlignment = 0;
    int32_t Resolution = 4;
    char FontName[TDVecFont::kNameSize] = {};
    TDVecFont* Font = nullptr;
    bool ScaleDependency = false;
    double LineWidth = 0.0;
};

class TDVecText : public TDVecObject {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("vtxt");
    static constexpr const char* kElementName = "VectorText";
    static constexpr int kNameSize = TDVecFont::kNameSize; // 31 characters and the zero

    TDVecText();
    // For a derived text of another object type; otherwise as the default.
    explicit TDVecText(uint8_t objectType);
    // Copies the glyphs as they lie; no new layout.
    TDVecText(const TDVecText& other);
    TDVecText& operator=(const TDVecText&) = delete;
    explicit TDVecText(TDBinaryReader& reader);
    explicit TDVecText(TDXmlReader& reader);

    // Replaces the text (null clears it) and lays it out again.
    void SetText(const char16_t* text);
    void SetTextAnsi(const char* text);
    const std::u16string& GetText() const { return Text; }

    double GetOriginX() const { return OriginX; }
    double GetOriginY() const { return OriginY; }
    double GetScaleX() const { return ScaleX; }
    double GetScaleY() const { return ScaleY; }
    double GetAngle() const { return Angle; }
    double GetIncline() const { return Incline; }
    double GetLineSpacing() const { return LineSpacing; }
    double GetCharSpacing() const { return CharSpacing; }
    bool GetVertical() const { return Vertical; }
    bool GetUnderline() const { return Underline; }
    int8_t GetJustification() const { return Justification; }
    int8_t GetVerticalAlignment() const { return VerticalAlignment; }
    const char* GetFontName() const { return FontName; }
    TDVecFont* GetFont() const { return Font; }
    int32_t GetResolution() const { return Resolution; }
    double GetLineWidth() const { return LineWidth; }
    int GetGlyphCount() const { return Glyphs.GetCount(); }
    const TDVecGlyph* GetGlyph(int index) const { return Glyphs.Get(index); }

    // Moves the glyphs along with the origin; no new layout.
    virtual void SetOrigin(double x, double y) { SetOriginDirect(x, y); }
    // Store the value; the caller lays out again.
    virtual void SetJustification(int8_t value) { Justification = value; }
    virtual void SetVerticalAlignment(int8_t value) { VerticalAlignment = value; }
    // Resolution above 8 or negative becomes 4. No new layout.
    virtual void SetAttributes(const TDVecTextAttributes& attributes);
    virtual void GetAttributes(TDVecTextAttributes& attributes) const;
    // A plain text ignores the flag and always depends on the scale.
    virtual void SetScaleDependency(bool) {}
    virtual bool GetScaleDependency() const { return true; }
    virtual void Layout();

    void SetOriginDirect(double x, double y);
    // The unrotated box of the glyphs' corners turned by Angle (all (0, 0) without ink), and
    // the width and height of the text in drawing units, each cut toward zero.
    void MeasureText(TDMatQuad& quad, TDMatPoint& size) const;
    // Left = width, Top = height, Right = Bottom = 0.
    RECT GetTextExtent() const;

    int WriteBinary(TDBinaryWriter& writer) const override;
    uint32_t GetClassTag() const override { return kClassTag; }
    void WriteXml(TDXmlWriter& writer) const override;

    TDVecObject* Clone() const override { return new TDVecText(*this); }
    void Draw(TDGraphicEngine* engine, bool xorMode) const override;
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
    TDMatQuad GetBoundingCorners() const override;
    TDMatPoint GetCenter() const override;
    // Brings Angle into (-360, 360), lays out and notifies.
    void Update() override;

protected:
    // The reader constructors of a derived text: the binary one reads the whole text record, the
    // XML one only the shared part of TDVecObject; the font and the layout are left to the caller.
    struct DeferLayout {};
    TDVecText(TDBinaryReader& reader, DeferLayout);
    TDVecText(TDXmlReader& reader, DeferLayout);
    // The TDVecObject values and the text keys inside the element the caller has opened.
    void ReadXmlTextKeys(TDXmlReader& reader);
    void WriteXmlTextKeys(TDXmlWriter& writer) const;

    void SetFontName(const char* name);
    // Takes the font, sharing it when it lives in shared ownership.
    void HoldFont(TDVecFont* font);
    // Looks the font up by name and lays out; the readers' last step.
    void AttachFont();
    // Every attribute but LineWidth and the scale dependency, the alignments through their slots.
    void AssignAttributes(const TDVecTextAttributes& attributes);
    // The incline and the scale about the origin of one glyph copy, as Layout and MeasureText
    // apply them.
    void InclineAndScale(TDVecGlyph& glyph) const;
    // Brings Angle into the open range (-360, 360).
    void NormalizeAngle();
    // Every glyph in the object's colour with the pen width.
    void DrawGlyphs(TDGraphicEngine* engine, bool xorMode, double penWidth) const;
    // The resize by handle, the dragged and the fixed point taken from the frame's corners and
    // edge midpoints.
    void ResizeByHandle(const TDMatQuad& frame, int index, double dx, double dy);
    // The origin turns about (cx, cy) with the glyphs, which turn about it; Angle grows. No lock.
    void RotateText(double cx, double cy, double degrees);
    // The origin scales about (cx, cy) with the glyphs; the factors go to ScaleX and ScaleY,
    // swapped at angles off the axes. No lock, no check of the factors, no layout.
    void ScaleText(double cx, double cy, double sx, double sy);

    double OriginX = 0.0;
    double OriginY = 0.0;
    double ScaleX = 1.0;
    double ScaleY = 1.0;
    double Angle = 0.0;
    double Incline = 0.0;
    double LineSpacing = 1.0;
    double CharSpacing = 1.0;
    double LineWidth = 0.0;
    bool Vertical = false;
    bool Underline = false;
    int8_t Justification = 0;
    int8_t VerticalAlignment = 0;
    int32_t Resolution = 4;
    char FontName[kNameSize] = {};
    TDVecFont* Font = nullptr;
    // Shares Font when it lives in shared ownership (the font manager's fonts), so that it stays
    // while the text can lay out with it; empty for a font its creator keeps.
    std::shared_ptr<const TDVecFont> FontHold;
    std::u16string Text;
    // The laid-out glyphs, no part of the text's record: drawing gives them the text's colour of
    // the moment.
    mutable TDVecGlyphArray Glyphs;
    // The line (from 1) of each glyph.
    std::vector<int> GlyphLines;
};
