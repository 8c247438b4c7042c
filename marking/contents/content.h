#pragma once

// What fills one element of a carrier or one strip cell: how it is placed in its field
// (alignments, margins, orientation, proportional scaling) and one payload of the kind its type
// names (empty, text, metafile, bitmap; none for undefined).
//   binary: int32 each of Type, VerticalAlign, HorizontalAlign, Left-, Right-, Top-,
//           BottomMargin, Proportional (0 or 1), Orientation; then the payload's record for the
//           types 0 to 3.
//   XML:    "Content" with Type, the alignments, the margins, Proportional, Orientation and the
//           payload's element.
// Setters ignore the values by which editors report a mixed selection: 0 for the alignments,
// 255 for the orientation, 0x80000000 for margins.

#include "foundation/persistence/persistent_data.h"
#include "marking/contents/empty_content.h"
#include "marking/contents/text_content.h"
#include "marking/core/base_component.h"
#include "marking/core/marking_enums.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

class TDBinaryReader;
class TDXmlReader;
class TDBitmapContent;
class TDMetafileContent;
class TDTextAttributes;
class TDTextColor;
class TDTextPayload;
class TDVirtualFont;

enum TDMarginSide : int { kMarginTop = 1, kMarginLeft = 2, kMarginBottom = 4, kMarginRight = 8 };

// Asks TDContent's copy constructor for the copy as SetEmpty leaves it.
struct TDEmptyCopy {};

class TDContent : public TDBaseComponent, public TDPersistentData {
public:
    static constexpr uint32_t kClassTag = MakeClassTag("cntx");
    static constexpr const char* kElementName = "Content";
    // Before this version an empty content has no payload record.
    static constexpr uint32_t kVersionWithEmptyRecord = 0x02010000;
    static constexpr int kMinBinarySize = 9 * 4;

    // Empty with the owner's default attributes, middle and centre, upright, margins 0.
    explicit TDContent(TDBaseDocument* owner);
    // Every field and a payload copy made for the owner.
    TDContent(const TDContent& source, TDBaseDocument* owner);
    // Every placement field and an empty payload in the source's font and colour; within one
    // document a text or picture is not copied first.
    TDContent(const TDContent& source, TDBaseDocument* owner, TDEmptyCopy);
    // The same as SetText(text) then leaves it: the text (up to its first null unit) in the
    // source's font and colour, with no empty payload made only to be replaced.
    TDContent(const TDContent& source, TDBaseDocument* owner, TDTextUnits&& text);
    // The font and colour entries of a text payload in its document's tables.
    struct TextEntries {
        int32_t Font = -1;
        int32_t Color = -1;
    };
    // The same with the text in the entries given, which FindSharedEntries answered for this
    // source or for a content whose payload holds the same entries: the tables are not asked.
    TDContent(const TDContent& source, TDBaseDocument* owner, TDTextUnits&& text,
              const TextEntries& entries);
    explicit TDContent(TDBinaryReader& reader, TDBaseDocument* owner = nullptr);
    explicit TDContent(TDXmlReader& reader, TDBaseDocument* owner = nullptr);
    ~TDContent() override;

    static TDContent* New(TDBaseDocument* owner) { return new TDContent(owner); }
    static TDContent* CloneForOwner(const TDContent* source, TDBaseDocument* owner);
    // A copy in the source's document, which takes its table references: the source is writable.
    static TDContent* Clone(TDContent* source);
    // A copy for the owner as SetEmpty leaves it (TDEmptyCopy); null for null.
    static TDContent* CloneEmpty(const TDContent* source, TDBaseDocument* owner);
    static void Delete(TDContent* content) { delete content; }
    // Takes every field and a payload copy from the other; nothing for null.
    void Assign(const TDContent* other);

    uint32_t GetClassTag() const override { return kClassTag; }
    int WriteBinary(TDBinaryWriter& writer) const override;
    void WriteXml(TDXmlWriter& writer) const override;

    int8_t GetType() const { return Type; }
    int8_t GetOrientation() const { return Orientation; }
    void SetOrientation(uint8_t orientation);
    void RotateOrientation();
    uint8_t GetVerticalAlign() const { return VerticalAlign; }
    void SetVerticalAlign(uint8_t align);
    uint8_t GetHorizontalAlign() const { return HorizontalAlign; }
    void SetHorizontalAlign(uint8_t align);
    int32_t GetLeftMargin() const { return LeftMargin; }
    int32_t GetRightMargin() const { return RightMargin; }
    int32_t GetTopMargin() const { return TopMargin; }
    int32_t GetBottomMargin() const { return BottomMargin; }
    void SetLeftMargin(int32_t margin);
    void SetRightMargin(int32_t margin);
    void SetTopMargin(int32_t margin);
    void SetBottomMargin(int32_t margin);
    // The margin of one side code (TDMarginSide); 0x80000000 for any other code.
    int32_t GetMargin(int side) const;
    void SetMargin(int side, int32_t margin);
    bool IsProportional() const { return Proportional; }
    // 0 or 1; 2 (mixed) is ignored.
    void SetProportional(uint8_t proportional);

    // "" for Empty, the text for Text, null otherwise.
    const char16_t* GetText() const;
    // The payload becomes a text with the attributes given, else the current payload's, else
    // the owner's defaults.
    void SetText(const char16_t* text, const TDTextAttributes* attributes = nullptr);
    // The same taking the text over (a string or a view of one, up to its first null unit).
    void SetText(TDTextUnits&& text, const TDTextAttributes* attributes = nullptr);
    // Narrow text in the document code page.
    void SetText(const char* text, const TDTextAttributes* attributes = nullptr);
    // The text in the font and colour entries the model content (of the same document) holds,
    // as SetText with the model's attributes would find them, without searching the tables;
    // false, and nothing changed, when the model holds no such entries.
    bool SetTextInEntriesOf(const TDContent& model, TDTextUnits&& text);
    // The entries a text copied from this content for the owner takes in the owner's tables;
    // false when a copy shares none (another document, no tables, a picture).
    bool FindSharedEntries(TDBaseDocument* owner, TextEntries& entries) const {
        return SharedEntries(*this, owner, entries.Font, entries.Color);
    }
    // The current text (Empty counts as "") followed by the text, all with one set of
    // attributes; nothing for a null or empty text.
    void AppendText(const char16_t* text, const TDTextAttributes* attributes = nullptr);
    // The payload becomes empty with the attributes given, else the current payload's, else
    // default-constructed ones.
    void SetEmpty(const TDTextAttributes* attributes = nullptr);
    // Empty in the font and colour entries the model content (of the same document) holds, as
    // SetEmpty with the model's attributes would find them, without searching the tables; false,
    // and nothing changed, when the model holds no such entries.
    bool SetEmptyInEntriesOf(const TDContent& model);
    void SetTextContent(const TDTextContent* content);
    void SetMetafileContent(const TDMetafileContent* content);
    void SetBitmapContent(const TDBitmapContent* content);
    // The payload of the kind, null for another kind: const from a const content.
    const TDEmptyContent* GetEmptyContent() const;
    const TDTextContent* GetTextContent() const;
    const TDMetafileContent* GetMetafileContent() const;
    const TDBitmapContent* GetBitmapContent() const;
    TDEmptyContent* GetEmptyContent();
    TDTextContent* GetTextContent();
    TDMetafileContent* GetMetafileContent();
    TDBitmapContent* GetBitmapContent();
    // The Empty or Text payload; null for other types.
    const TDTextPayload* GetTextPayload() const;
    TDTextPayload* GetTextPayload();

    // Empty and Text only (null otherwise): a copy of the payload's attributes that the content
    // keeps until the next call.
    const TDTextAttributes* GetTextAttributes() const;
    const TDTextColor* GetTextColor() const;
    void SetTextAttributes(const TDTextAttributes* attributes);
    void SetFont(const TDVirtualFont* font);
    void SetColor(const TDTextColor* color);
    void AdjustFontWidth(int32_t delta);
    void AddTextRefReferences();

private:
    // Within one document the table entries the source's text payload uses are the copy's own:
    // a copy's payload takes references on them directly. False otherwise.
    static bool SharedEntries(const TDContent& source, TDBaseDocument* owner, int32_t& font,
                              int32_t& color);
    void CopyPlacement(const TDContent& other);
    // The picture payload when the type is the content's, null otherwise; const from a const
    // content.
    template <typename Picture, typename Content>
    static auto* PictureOf(Content& content, int8_t type);
    // The payload, whatever its kind; null for none.
    const TDPersistentData* PayloadObject() const;
    // Gives up the payload for the new one made before (its references taken before the old
    // payload's are given back) and its type.
    void ReplacePayload(TDEmptyContent&& payload);
    void ReplacePayload(TDTextContent&& payload);
    // Deletes the payload and takes the new picture of the type.
    void ReplacePayload(TDPersistentData* picture, int8_t type);
    // The payload copy of the other's kind made for the owner.
    void CopyPayloadOf(const TDContent& other, TDBaseDocument* owner);
    // A copy of the current Empty or Text payload's attributes; null for other types.
    TDTextAttributes* CopyOfAttributes() const;
    // The table entries of the text payload's font and colour when both exist and a text can
    // hold them; false otherwise.
    bool FindOwnEntries(int32_t& font, int32_t& color) const;

    int8_t Type = kContentTypeEmpty;
    uint8_t VerticalAlign = 2;
    uint8_t HorizontalAlign = 2;
    int8_t Orientation = 0;
    bool Proportional = false;
    int32_t LeftMargin = 0;
    int32_t RightMargin = 0;
    int32_t TopMargin = 0;
    int32_t BottomMargin = 0;
    // An empty or text payload lives in the content itself: numbering or filling many fields
    // replaces payloads without a heap block for each. Pictures are held on the heap.
    std::variant<std::monostate, TDEmptyContent, TDTextContent, std::unique_ptr<TDPersistentData>>
        Payload;
};
