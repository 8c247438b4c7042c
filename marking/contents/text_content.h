#pragma once

// The payload of a text: UTF-16 characters, each with a font and a colour index into the owner's
// tables, and one more pair for the position after the last character. Every stored index holds
// one reference on its entry.
//   binary: int32 n = length + 1; 2n bytes of UTF-16 with the terminator (n single bytes in the
//           document code page before version 0x04000000); n font bytes; n colour bytes.
//   XML:    "TextContent" with "String" and the font and colour of the first character.

#include "foundation/persistence/persistent_data.h"
#include "marking/contents/text_indices.h"
#include "marking/contents/text_payload.h"
#include "marking/contents/text_units.h"
#include "marking/core/base_component.h"

#include <cstdint>
#include <string>
#include <vector>

class TDBinaryReader;
class TDXmlReader;
class TDTextAttributes;
class TDTextColor;
class TDVirtualFont;

struct TDTextChar {
    char16_t Character = 0;
    uint8_t FontIndex = 255;
    uint8_t ColorIndex = 255;
};

class TDTextContent : public TDBaseComponent, public TDPersistentData, public TDTextPayload {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("txtx");
    static constexpr const char* kElementName = "TextContent";
    static constexpr uint32_t kVersionWithWideText = 0x04000000;

    // A null text is empty; null attributes are the owner's defaults. One registration of
    // length + 1 references for the font and for the colour.
    TDTextContent(TDBaseDocument* owner, const char16_t* text, const TDTextAttributes* attributes);
    // A text in the owner's table entries of the indices, which exist: one reference for each
    // position, without a search of the tables.
    TDTextContent(TDBaseDocument* owner, const char16_t* text, int32_t fontIndex,
                  int32_t colorIndex);
    // The same taking the text over (a string or a view of one), up to its first null unit.
    TDTextContent(TDBaseDocument* owner, TDTextUnits&& text, const TDTextAttributes* attributes);
    TDTextContent(TDBaseDocument* owner, TDTextUnits&& text, int32_t fontIndex, int32_t colorIndex);
    // Each position's font and colour registered in the owner's tables.
    TDTextContent(const TDTextContent& source, TDBaseDocument* owner);
    explicit TDTextContent(TDBinaryReader& reader, TDBaseDocument* owner = nullptr);
    explicit TDTextContent(TDXmlReader& reader, TDBaseDocument* owner = nullptr);
    // Takes over the source's text and references; the source holds no position after.
    TDTextContent(TDTextContent&& source) noexcept;
    ~TDTextContent() override;

    static TDTextContent* New(TDBaseDocument* owner, const char16_t* text,
                              const TDTextAttributes* attributes) {
        return new TDTextContent(owner, text, attributes);
    }
    // Narrow text in the document code page.
    static TDTextContent* New(TDBaseDocument* owner, const char* text,
                              const TDTextAttributes* attributes);

    uint32_t GetClassTag() const override { return kClassTag; }
    int WriteBinary(TDBinaryWriter& writer) const override;
    void WriteXml(TDXmlWriter& writer) const override;

    const char16_t* GetText() const { return Text.c_str(); }
    int32_t GetLength() const { return int32_t(Text.size()); }
    // The character and indices at 0..length (the terminator at length); else the empty record.
    TDTextChar GetCharAt(int position) const;
    // Made anew from the first character's entries on every call; the content keeps it.
    const TDTextAttributes* GetTextAttributes() const override;
    // Lays the attributes (null: the owner's defaults) over the first character's, values marked
    // mixed keeping the current ones, and gives the result to every position.
    void SetTextAttributes(const TDTextAttributes* attributes) override;
    void SetFont(const TDVirtualFont* font) override;
    void SetColor(const TDTextColor* color) override;
    // Changes the width factor by delta within 100..10000 (1000 stored as 0); uniform result.
    void AdjustFontWidth(int32_t delta);
    // Counts a reference for every position, turning indices the tables lack into 0.
    void AddTextRefReferences() override;
    void GetEntryIndices(int32_t& font, int32_t& color) const override {
        font = Indices.Size() == 0 ? -1 : Indices.Font(0);
        color = Indices.Size() == 0 ? -1 : Indices.Color(0);
    }

private:
    void ReleaseAll();
    void Fill(int32_t fontIndex, int32_t colorIndex);

    TDTextUnits Text;
    TDTextIndices Indices; // at least length + 1 positions
    // A copy made for the caller, no part of the document.
    mutable TDTextAttributes* Cached = nullptr;
};
