#pragma once

// The font and colour tables of one document, held together. Text and empty contents name
// entries by index and register a reference for every index they store.
//   binary: the font table's record, then the colour table's;
//   XML:    "TextAttributes" holding "Fonts", then "Colors".

#include "foundation/persistence/persistent_data.h"
#include "marking/text/text_tables.h"

#include <cstdint>

class TDBinaryReader;
class TDXmlReader;

class TDTextRef : public TDPersistentData {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("txrf");
    static constexpr const char* kElementName = "TextAttributes";

    // Without tables.
    TDTextRef() = default;
    TDTextRef(const TDTextRef&) = delete;
    TDTextRef& operator=(const TDTextRef&) = delete;
    explicit TDTextRef(TDBinaryReader& reader);
    explicit TDTextRef(TDXmlReader& reader);
    ~TDTextRef() override;

    // With an empty font table and an empty colour table.
    static TDTextRef* New();
    static TDTextRef* NewEmpty() { return new TDTextRef(); }
    static void Delete(TDTextRef* ref) { delete ref; }

    uint32_t GetClassTag() const override { return kClassTag; }
    int WriteBinary(TDBinaryWriter& writer) const override;
    void WriteXml(TDXmlWriter& writer) const override;

    // The table's Add; -1 without the table.
    int32_t AddFont(const TDVirtualFont* font, int32_t n);
    int32_t AddColor(const TDTextColor* color, int32_t n);
    // The entry, or null (also without a table).
    const TDVirtualFont* GetFont(int index) const;
    const TDTextColor* GetColor(int index) const;
    TDVirtualFont* GetFont(int index);
    TDTextColor* GetColor(int index);
    bool HasFont(int index) const { return GetFont(index) != nullptr; }
    bool HasColor(int index) const { return GetColor(index) != nullptr; }
    // -1 without a font table.
    int32_t GetFontCount() const { return Fonts ? Fonts->GetCount() : -1; }
    bool HasFonts() const { return GetFontCount() > 0; }
    // n more or fewer references on the entry; an index outside the table is ignored.
    void AddFontReference(int index, int32_t n);
    void AddColorReference(int index, int32_t n);
    void ReleaseFontReference(int index, int32_t n) { AddFontReference(index, -n); }
    void ReleaseColorReference(int index, int32_t n) { AddColorReference(index, -n); }
    void Purge();

    // Const tables from a const reference.
    const TDVirtualFontArray* GetFontTable() const { return Fonts; }
    const TDTextColorArray* GetColorTable() const { return Colors; }
    TDVirtualFontArray* GetFontTable() { return Fonts; }
    TDTextColorArray* GetColorTable() { return Colors; }

private:
    TDTextColorArray* Colors = nullptr;
    TDVirtualFontArray* Fonts = nullptr;
};
