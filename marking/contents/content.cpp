#include "marking/contents/content.h"

#include "foundation/containers/memory.h"
#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "foundation/text/code_page_helpers.h"
#include "marking/contents/content_attributes.h"
#include "marking/contents/empty_content.h"
#include "marking/contents/picture_content.h"
#include "marking/contents/text_content.h"
#include "marking/text/text_attributes.h"
#include "marking/text/text_ref.h"

#include <bit>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr int32_t kNoLength = int32_t(0x80000000u);

// A copy of the payload of the type, made for the owner.
TDPersistentData* CopyPayload(const TDPersistentData* payload, int8_t type, TDBaseDocument* owner) {
    if (!payload)
        return nullptr;
    switch (type) {
    case kContentTypeEmpty:
        return new TDEmptyContent(*static_cast<const TDEmptyContent*>(payload), owner);
    case kContentTypeText:
        return new TDTextContent(*static_cast<const TDTextContent*>(payload), owner);
    case kContentTypeMetafile:
        return new TDMetafileContent(*static_cast<const TDMetafileContent*>(payload), owner);
    case kContentTypeBitmap:
        return new TDBitmapContent(*static_cast<const TDBitmapContent*>(payload), owner);
    default:
        return nullptr;
    }
}

} // namespace

TDContent::TDContent(TDBaseDocument* owner)
    : TDBaseComponent(owner), Payload(new TDEmptyContent(owner)) {}

TDContent::TDContent(const TDContent& source, TDBaseDocument* owner) : TDBaseComponent(owner) {
    CopyPlacement(source);
    Payload = CopyPayload(source.Payload, source.Type, owner);
}

TDContent::TDContent(const TDContent& source, TDBaseDocument* owner, TDEmptyCopy)
    : TDBaseComponent(owner) {
    CopyPlacement(source);
    int32_t font = -1, color = -1;
    if (SharedEntries(source, owner, font, color)) {
        Payload = new TDEmptyContent(owner, font, color);
        Type = kContentTypeEmpty;
        return;
    }
    Payload = CopyPayload(source.Payload, source.Type, owner);
    SetEmpty();
}

TDContent::TDContent(const TDContent& source, TDBaseDocument* owner, std::u16string&& text)
    : TDBaseComponent(owner) {
    CopyPlacement(source);
    int32_t font = -1, color = -1;
    if (SharedEntries(source, owner, font, color)) {
        Payload = new TDTextContent(owner, std::move(text), font, color);
        Type = kContentTypeText;
        return;
    }
    Payload = CopyPayload(source.Payload, source.Type, owner);
    SetEmpty();
    SetText(std::move(text));
}

TDContent::TDContent(TDBinaryReader& reader, TDBaseDocument* owner) : TDBaseComponent(owner) {
    Type = int8_t(reader.ReadInt());
    VerticalAlign = uint8_t(reader.ReadInt());
    HorizontalAlign = uint8_t(reader.ReadInt());
    LeftMargin = reader.ReadInt();
    RightMargin = reader.ReadInt();
    TopMargin = reader.ReadInt();
    BottomMargin = reader.ReadInt();
    Proportional = reader.ReadInt() != 0;
    Orientation = int8_t(reader.ReadInt());
    if (reader.Failed())
        return;
    switch (Type) {
    case kContentTypeEmpty:
        if (reader.GetVersion() >= kVersionWithEmptyRecord)
            Payload = new TDEmptyContent(reader, owner);
        else
            Payload = new TDEmptyContent(owner);
        break;
    case kContentTypeText:
        Payload = new TDTextContent(reader, owner);
        break;
    case kContentTypeMetafile:
        Payload = new TDMetafileContent(reader, owner);
        break;
    case kContentTypeBitmap:
        Payload = new TDBitmapContent(reader, owner);
        break;
    default:
        break;
    }
}

TDContent::TDContent(TDXmlReader& reader, TDBaseDocument* owner) : TDBaseComponent(owner) {
    reader.EnterElement(kElementName);
    Type = ReadEnumAttribute(EnumContentTypeNames, reader, "Type", kContentTypeEmpty);
    VerticalAlign = uint8_t(ReadVerticalAlignAttribute(reader, "VerticalAlign", 2));
    HorizontalAlign = uint8_t(ReadHorizontalAlignAttribute(reader, "HorizontalAlign", 2));
    LeftMargin = reader.ReadInt("LeftMargin", 0);
    RightMargin = reader.ReadInt("RightMargin", 0);
    TopMargin = reader.ReadInt("TopMargin", 0);
    BottomMargin = reader.ReadInt("BottomMargin", 0);
    Proportional = reader.ReadBool("Proportional");
    Orientation = ReadOrientationAttribute(reader, "Orientation", 0);
    switch (Type) {
    case kContentTypeEmpty:
        Payload = new TDEmptyContent(reader, owner);
        break;
    case kContentTypeText:
        Payload = new TDTextContent(reader, owner);
        break;
    case kContentTypeMetafile:
        Payload = new TDMetafileContent(reader, owner);
        break;
    case kContentTypeBitmap:
        Payload = new TDBitmapContent(reader, owner);
        break;
    default:
        break;
    }
    reader.LeaveElement();
}

TDContent::~TDContent() {
    delete Payload;
}

TDContent* TDContent::CloneForOwner(const TDContent* source, TDBaseDocument* owner) {
    return source && owner ? new TDContent(*source, owner) : nullptr;
}

TDContent* TDContent::Clone(const TDContent* source) {
    return source ? new TDContent(*source, source->GetOwner()) : nullptr;
}

TDContent* TDContent::CloneEmpty(const TDContent* source, TDBaseDocument* owner) {
    return source ? new TDContent(*source, owner, TDEmptyCopy{}) : nullptr;
}

bool TDContent::SharedEntries(const TDContent& source, TDBaseDocument* owner, int32_t& font,
                              int32_t& color) {
    return owner && owner == source.GetOwner() && source.FindOwnEntries(font, color);
}

void TDContent::Assign(const TDContent* other) {
    if (!other || other == this)
        return;
    TDPersistentData* copy = CopyPayload(other->Payload, other->Type, GetOwner());
    CopyPlacement(*other);
    delete Payload;
    Payload = copy;
}

void TDContent::CopyPlacement(const TDContent& other) {
    Type = other.Type;
    VerticalAlign = other.VerticalAlign;
    HorizontalAlign = other.HorizontalAlign;
    Orientation = other.Orientation;
    Proportional = other.Proportional;
    LeftMargin = other.LeftMargin;
    RightMargin = other.RightMargin;
    TopMargin = other.TopMargin;
    BottomMargin = other.BottomMargin;
}

int TDContent::WriteBinary(TDBinaryWriter& writer) const {
    // The nine 32-bit fields in one write (the stored order is little-endian, as memory is here).
    static_assert(std::endian::native == std::endian::little);
    const int32_t fields[] = {int32_t(Type),
                              int32_t(int8_t(VerticalAlign)),
                              int32_t(int8_t(HorizontalAlign)),
                              LeftMargin,
                              RightMargin,
                              TopMargin,
                              BottomMargin,
                              int32_t(Proportional ? 1 : 0),
                              int32_t(Orientation)};
    writer.WriteBytes(fields, int(sizeof fields));
    if (Type >= kContentTypeEmpty && Type <= kContentTypeBitmap)
        writer.WriteObject(Payload);
    return 0;
}

void TDContent::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    WriteEnumAttribute(EnumContentTypeNames, writer, "Type", Type);
    WriteVerticalAlignAttribute(writer, "VerticalAlign", int8_t(VerticalAlign));
    WriteHorizontalAlignAttribute(writer, "HorizontalAlign", int8_t(HorizontalAlign));
    writer.WriteInt("LeftMargin", LeftMargin);
    writer.WriteInt("RightMargin", RightMargin);
    writer.WriteInt("TopMargin", TopMargin);
    writer.WriteInt("BottomMargin", BottomMargin);
    writer.WriteBool("Proportional", Proportional);
    WriteOrientationAttribute(writer, "Orientation", Orientation);
    if (Type >= kContentTypeEmpty && Type <= kContentTypeBitmap)
        writer.WriteObject(Payload);
    writer.EndElement();
}

void TDContent::SetOrientation(uint8_t orientation) {
    if (orientation != 255)
        Orientation = int8_t(orientation);
}

void TDContent::RotateOrientation() {
    Orientation = ::RotateOrientation(Orientation);
}

void TDContent::SetVerticalAlign(uint8_t align) {
    if (align != 0)
        VerticalAlign = align;
}

void TDContent::SetHorizontalAlign(uint8_t align) {
    if (align != 0)
        HorizontalAlign = align;
}

void TDContent::SetLeftMargin(int32_t margin) {
    if (margin != kNoLength)
        LeftMargin = margin;
}

void TDContent::SetRightMargin(int32_t margin) {
    if (margin != kNoLength)
        RightMargin = margin;
}

void TDContent::SetTopMargin(int32_t margin) {
    if (margin != kNoLength)
        TopMargin = margin;
}

void TDContent::SetBottomMargin(int32_t margin) {
    if (margin != kNoLength)
        BottomMargin = margin;
}

int32_t TDContent::GetMargin(int side) const {
    switch (side) {
    case kMarginTop:
        return TopMargin;
    case kMarginLeft:
        return LeftMargin;
    case kMarginBottom:
        return BottomMargin;
    case kMarginRight:
        return RightMargin;
    default:
        return kNoLength;
    }
}

void TDContent::SetMargin(int side, int32_t margin) {
    switch (side) {
    case kMarginTop:
        SetTopMargin(margin);
        break;
    case kMarginLeft:
        SetLeftMargin(margin);
        break;
    case kMarginBottom:
        SetBottomMargin(margin);
        break;
    case kMarginRight:
        SetRightMargin(margin);
        break;
    default:
        break;
    }
}

void TDContent::SetProportional(uint8_t proportional) {
    if (proportional != 2)
        Proportional = proportional != 0;
}

const char16_t* TDContent::GetText() const {
    if (Type == kContentTypeEmpty)
        return u"";
    const TDTextContent* text = GetTextContent();
    return text ? text->GetText() : nullptr;
}

void TDContent::ReplacePayload(TDPersistentData* payload, int8_t type) {
    delete Payload;
    Payload = payload;
    Type = type;
}

bool TDContent::FindOwnEntries(int32_t& font, int32_t& color) const {
    const TDTextPayload* payload = GetTextPayload();
    const TDTextRef* ref = payload ? TextRefOf(GetOwner()) : nullptr;
    if (!ref)
        return false;
    payload->GetEntryIndices(font, color);
    // A text keeps its indices in bytes.
    return font >= 0 && font < 255 && color >= 0 && color < 255 && ref->HasFont(font) &&
           ref->HasColor(color);
}

TDTextAttributes* TDContent::CopyOfAttributes() const {
    const TDTextAttributes* current = GetTextAttributes();
    return current ? TDTextAttributes::Clone(current) : nullptr;
}

void TDContent::SetText(const char16_t* text, const TDTextAttributes* attributes) {
    SetText(std::u16string(text ? text : u""), attributes);
}

void TDContent::SetText(std::u16string&& text, const TDTextAttributes* attributes) {
    // A text in the font and colour the content has: the new payload takes references on the
    // same table entries, with no copy of the attributes and no search of the tables.
    int32_t font = -1, color = -1;
    if (!attributes && FindOwnEntries(font, color)) {
        ReplacePayload(new TDTextContent(GetOwner(), std::move(text), font, color),
                       kContentTypeText);
        return;
    }
    std::unique_ptr<TDTextAttributes> own(attributes ? nullptr : CopyOfAttributes());
    ReplacePayload(
        new TDTextContent(GetOwner(), std::move(text), attributes ? attributes : own.get()),
        kContentTypeText);
}

void TDContent::SetText(const char* text, const TDTextAttributes* attributes) {
    char16_t* wide = AnsiToWideAlloc(text ? text : "");
    SetText(wide, attributes);
    void* block = wide;
    MemFree(&block);
}

void TDContent::AppendText(const char16_t* text, const TDTextAttributes* attributes) {
    if (!text || !*text)
        return;
    const char16_t* current = GetText();
    const std::u16string joined = current ? std::u16string(current) + text : std::u16string(text);
    SetText(joined.c_str(), attributes);
}

void TDContent::SetEmpty(const TDTextAttributes* attributes) {
    int32_t font = -1, color = -1;
    if (!attributes && FindOwnEntries(font, color)) {
        ReplacePayload(new TDEmptyContent(GetOwner(), font, color), kContentTypeEmpty);
        return;
    }
    std::unique_ptr<TDTextAttributes> own(attributes ? nullptr : CopyOfAttributes());
    if (!attributes && !own)
        own.reset(TDTextAttributes::NewDefault());
    TDPersistentData* made = TDEmptyContent::New(GetOwner(), attributes ? attributes : own.get());
    ReplacePayload(made, kContentTypeEmpty);
}

void TDContent::SetTextContent(const TDTextContent* content) {
    if (content)
        ReplacePayload(new TDTextContent(*content, GetOwner()), kContentTypeText);
}

void TDContent::SetMetafileContent(const TDMetafileContent* content) {
    if (content)
        ReplacePayload(new TDMetafileContent(*content, GetOwner()), kContentTypeMetafile);
}

void TDContent::SetBitmapContent(const TDBitmapContent* content) {
    if (content)
        ReplacePayload(new TDBitmapContent(*content, GetOwner()), kContentTypeBitmap);
}

// The payload is always of the class its type names (or null): every change of either is made
// here, together. The text-bearing payloads are asked for on every text set, so they are cast
// without a run-time search of the class graph.
TDEmptyContent* TDContent::GetEmptyContent() const {
    return Type == kContentTypeEmpty ? static_cast<TDEmptyContent*>(Payload) : nullptr;
}

TDTextContent* TDContent::GetTextContent() const {
    return Type == kContentTypeText ? static_cast<TDTextContent*>(Payload) : nullptr;
}

TDMetafileContent* TDContent::GetMetafileContent() const {
    return Type == kContentTypeMetafile ? dynamic_cast<TDMetafileContent*>(Payload) : nullptr;
}

TDBitmapContent* TDContent::GetBitmapContent() const {
    return Type == kContentTypeBitmap ? dynamic_cast<TDBitmapContent*>(Payload) : nullptr;
}

TDTextPayload* TDContent::GetTextPayload() const {
    if (TDEmptyContent* empty = GetEmptyContent())
        return empty;
    return GetTextContent();
}

TDTextAttributes* TDContent::GetTextAttributes() const {
    TDTextPayload* payload = GetTextPayload();
    return payload ? payload->GetTextAttributes() : nullptr;
}

TDTextColor* TDContent::GetTextColor() const {
    TDTextAttributes* attributes = GetTextAttributes();
    return attributes ? attributes->GetColor() : nullptr;
}

void TDContent::SetTextAttributes(const TDTextAttributes* attributes) {
    if (TDTextPayload* payload = attributes ? GetTextPayload() : nullptr)
        payload->SetTextAttributes(attributes);
}

void TDContent::SetFont(const TDVirtualFont* font) {
    if (TDTextPayload* payload = font ? GetTextPayload() : nullptr)
        payload->SetFont(font);
}

void TDContent::SetColor(const TDTextColor* color) {
    if (TDTextPayload* payload = color ? GetTextPayload() : nullptr)
        payload->SetColor(color);
}

void TDContent::AdjustFontWidth(int32_t delta) {
    if (TDTextContent* text = GetTextContent())
        text->AdjustFontWidth(delta);
}

void TDContent::AddTextRefReferences() {
    if (TDTextPayload* payload = GetTextPayload())
        payload->AddTextRefReferences();
}
