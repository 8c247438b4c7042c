#pragma once

// The payload of an empty field: no text, but the font and colour ready for the text the user
// will type, as indices into the owner's tables, each holding one reference.
//   binary: int32 FontIndex, int32 ColorIndex.
//   XML:    "EmptyContent" with "Font" and "Color" RefersToID = index (only indices 0 and up).

#include "foundation/persistence/persistent_data.h"
#include "marking/contents/text_payload.h"
#include "marking/core/base_component.h"

#include <cstdint>

class TDBinaryReader;
class TDXmlReader;
class TDTextAttributes;
class TDTextColor;
class TDVirtualFont;

class TDEmptyContent : public TDBaseComponent, public TDPersistentData, public TDTextPayload {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("empx");
    static constexpr const char* kElementName = "EmptyContent";

    // With the owner's default attributes.
    explicit TDEmptyContent(TDBaseDocument* owner);
    TDEmptyContent(TDBaseDocument* owner, const TDTextAttributes& attributes);
    // The owner's table entries of the indices, which exist: one reference each.
    TDEmptyContent(TDBaseDocument* owner, int32_t fontIndex, int32_t colorIndex);
    // The source's font and colour registered in the owner's tables.
    TDEmptyContent(const TDEmptyContent& source, TDBaseDocument* owner);
    // The indices as read (counted later by AddTextRefReferences); inline XML descriptions are
    // registered.
    explicit TDEmptyContent(TDBinaryReader& reader, TDBaseDocument* owner = nullptr);
    explicit TDEmptyContent(TDXmlReader& reader, TDBaseDocument* owner = nullptr);
    // Takes over the source's references; the source holds none after.
    TDEmptyContent(TDEmptyContent&& source) noexcept;
    ~TDEmptyContent() override;

    // With the attributes given; null for null attributes.
    static TDEmptyContent* New(TDBaseDocument* owner, const TDTextAttributes* attributes);

    uint32_t GetClassTag() const override { return kClassTag; }
    int WriteBinary(TDBinaryWriter& writer) const override;
    void WriteXml(TDXmlWriter& writer) const override;

    void GetEntryIndices(int32_t& font, int32_t& color) const override {
        font = FontIndex;
        color = ColorIndex;
    }
    int32_t GetFontIndex() const { return FontIndex; }
    int32_t GetColorIndex() const { return ColorIndex; }
    // Made anew from the owner's entries on every call (an empty font or black for a missing
    // one); the content keeps it.
    const TDTextAttributes* GetTextAttributes() const override;
    // null: the owner's default attributes.
    void SetTextAttributes(const TDTextAttributes* attributes) override;
    void SetFont(const TDVirtualFont* font) override;
    void SetColor(const TDTextColor* color) override;
    void AddTextRefReferences() override;

private:
    void Register(const TDTextAttributes* attributes);
    void Release();

    int32_t FontIndex = -1;
    int32_t ColorIndex = -1;
    // A copy made for the caller, no part of the document.
    mutable TDTextAttributes* Cached = nullptr;
};
