#pragma once

// Vector fonts: a named set of characters, each a 16-bit code with a glyph of stroke or outline
// contours. Glyph coordinates grow right and down from the top left of the character cell, in
// the font's own units. The classes exist in the binary object form only; their XML forms raise
// TDNotImplementedException.

#include "foundation/persistence/obj_ptr_array.h"
#include "vector/geometry/geometry_types.h"
#include "vector/shapes/vec_polycurve.h"

#include <array>
#include <cstdint>
#include <memory>

class TDGraphicEngine;

class TDVecGlyph : public TDPersistentData {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("vgly");

    TDVecGlyph() = default;
    // Deep: every contour is cloned.
    TDVecGlyph(const TDVecGlyph& other);
    TDVecGlyph& operator=(const TDVecGlyph&) = delete;
    explicit TDVecGlyph(TDBinaryReader& reader);
    explicit TDVecGlyph(TDXmlReader& reader);

    TDVecGlyph* NewCopy() const { return new TDVecGlyph(*this); }
    // Exchanges advance, base line and contours with the other glyph.
    void Swap(TDVecGlyph& other) noexcept;
    bool IsEmpty() const { return Contours.GetCount() == 0; }
    void SetAdvance(double advance) { Advance = advance; }
    double GetAdvance() const { return Advance; }
    // Takes ownership; nothing for no contour.
    void AddContour(TDVecPolyCurve* contour);
    int GetContourCount() const { return Contours.GetCount(); }
    const TDVecPolyCurve* GetContour(int index) const { return Contours.Get(index); }
    // The horizontal line at y across the contours' x extent; (0, y)-(0, y) without contours.
    void SetBaseLine(double y);
    // The same when the caller knows the contours' x extent, left to right.
    void SetBaseLine(double y, double left, double right) {
        BaseLine = TDMatLine(TDMatPoint(left, y), TDMatPoint(right, y));
    }
    const TDMatLine& GetBaseLine() const { return BaseLine; }
    void SetColor(int32_t color);

    void Draw(TDGraphicEngine* engine, bool xorMode, uint32_t resolution, double penWidth) const;
    bool HitTest(TDGraphicEngine* engine, int32_t x, int32_t y, int32_t tolerance) const;
    void Move(double dx, double dy);
    void Rotate(double cx, double cy, double degrees);
    void Scale(double cx, double cy, double sx, double sy);
    // Shears the contours horizontally about the base line's y1: points above it move right for
    // a positive angle (times the direction). Nothing for |angle| >= 90, an angle whose sine or
    // cosine is 0 or +-1, or a glyph of zero height.
    void Incline(double degrees, double direction);
    // The box of all contours' corners; all (0, 0) without contours.
    TDMatQuad GetBoundingCorners() const;
    double GetHeight() const;

    int WriteBinary(TDBinaryWriter& writer) const override;
    uint32_t GetClassTag() const override { return kClassTag; }
    void WriteXml(TDXmlWriter& writer) const override;

private:
    // In the order of the binary record.
    double Advance = 0.0;
    TDMatLine BaseLine;
    TDObjPtrArray<TDVecPolyCurve> Contours;
};

class TDVecCharacter : public TDPersistentData {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("vchr");

    TDVecCharacter();
    TDVecCharacter(const TDVecCharacter& other);
    TDVecCharacter& operator=(const TDVecCharacter&) = delete;
    // A nested object that is no glyph fails the reader; the character keeps an empty glyph.
    explicit TDVecCharacter(TDBinaryReader& reader);
    explicit TDVecCharacter(TDXmlReader& reader);
    ~TDVecCharacter() override;

    void SetCode(uint16_t code) { Code = code; }
    uint16_t GetCode() const { return Code; }
    // Never null.
    TDVecGlyph* GetGlyph() { return &Glyph; }
    const TDVecGlyph* GetGlyph() const { return &Glyph; }
    void AddContour(TDVecPolyCurve* contour) { Glyph.AddContour(contour); }
    void SetAdvance(double advance) { Glyph.SetAdvance(advance); }
    void SetBaseLine(double y) { Glyph.SetBaseLine(y); }

    int WriteBinary(TDBinaryWriter& writer) const override;
    uint32_t GetClassTag() const override { return kClassTag; }
    void WriteXml(TDXmlWriter& writer) const override;

private:
    uint16_t Code = 0;
    TDVecGlyph Glyph; // held in place: a font of many characters takes one block for each
};

using TDVecCharacterArray = TDObjPtrArray<TDVecCharacter>;

// A font may live in shared ownership (the font manager's fonts); a text that takes such a font
// shares it through weak_from_this.
class TDVecFont : public TDPersistentData, public std::enable_shared_from_this<TDVecFont> {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("vfnt");
    static constexpr int kNameSize = 32; // 31 characters and the terminating zero

    TDVecFont() = default;
    TDVecFont(const TDVecFont&) = delete;
    TDVecFont& operator=(const TDVecFont&) = delete;
    // A longer stored name keeps its first 31 characters.
    explicit TDVecFont(TDBinaryReader& reader);
    explicit TDVecFont(TDXmlReader& reader);

    void SetLineHeight(double value) { LineHeight = value; }
    double GetLineHeight() const { return LineHeight; }
    void SetBaseLine(double value) { BaseLine = value; }
    double GetBaseLine() const { return BaseLine; }
    void SetSpaceWidth(double value) { SpaceWidth = value; }
    double GetSpaceWidth() const { return SpaceWidth; }
    // Keeps the first 31 characters; null clears the name.
    void SetName(const char* name);
    const char* GetName() const { return Name; }
    // Takes ownership; nothing for no character. The character's code is set before.
    void AddCharacter(TDVecCharacter* character);
    int GetCharacterCount() const { return Characters.GetCount(); }
    const TDVecCharacter* GetCharacter(int index) const { return Characters.Get(index); }
    // The glyph of the first character in list order with the code; null when none.
    const TDVecGlyph* FindGlyph(uint16_t code) const;

    int WriteBinary(TDBinaryWriter& writer) const override;
    uint32_t GetClassTag() const override { return kClassTag; }
    void WriteXml(TDXmlWriter& writer) const override;

private:
    double LineHeight = 0.0;
    double BaseLine = 0.0;
    double SpaceWidth = 0.0;
    char Name[kNameSize] = {};
    TDVecCharacterArray Characters;
    // The glyph of each code, the first character in list order holding it: 256 pages of 256
    // codes, a page made when a character of one of its codes is added.
    std::array<std::unique_ptr<const TDVecGlyph*[]>, 256> GlyphIndex;
    void IndexCharacter(const TDVecCharacter* character);
};
