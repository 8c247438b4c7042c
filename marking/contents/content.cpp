/*
 * Builds, copies, stores and edits one piece of content: placement fields plus a payload held in a
 * variant, with Type naming the payload's kind. Type and Payload have to change together, so edits
 * that change the kind end in ReplacePayload, while the constructors and Assign set both
 * themselves. Text and empty payloads refer to font and colour entries in tables of the owner
 * document. FindOwnEntries and SharedEntries tell whether a new payload can take entries already
 * in use; otherwise the attributes are copied and handed to it. The reading constructors take
 * fields and payload in the order WriteBinary and WriteXml put them out.
 */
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
#include <type_traits>
#include <utility>

namespace {

// The lowest int32 value. GetMargin returns it for an unknown side and the margin setters skip it,
// so the result of a bad side code can be passed to SetMargin without changing anything.
constexpr int32_t kNoLength = int32_t(0x80000000u);

} // namespace

// The payload starts as TDEmptyContent to agree with the default of Type. Constructors that name
// no payload here start with std::monostate, the variant's first alternative, and fill it in their
// bodies.
TDContent::TDContent(TDBaseDocument* owner)
    : TDBaseComponent(owner), Payload(std::in_place_type<TDEmptyContent>, owner) {}

TDContent::TDContent(const TDContent& source, TDBaseDocument* owner) : TDBaseComponent(owner) {
    CopyPlacement(source);
    CopyPayloadOf(source, owner);
}

TDContent::TDContent(const TDContent& source, TDBaseDocument* owner, TDEmptyCopy)
    : TDBaseComponent(owner) {
    // This also copies the source's Type, which may be a picture's, so the shared path below has
    // to set Type again after building its own payload.
    CopyPlacement(source);
    int32_t font = -1, color = -1;
    if (SharedEntries(source, owner, font, color)) {
        Payload.emplace<TDEmptyContent>(owner, font, color);
        Type = kContentTypeEmpty;
        return;
    }
    // The slow path copies the whole payload for the new owner first, because SetEmpty takes its
    // font and colour from the payload this content holds at that moment.
    CopyPayloadOf(source, owner);
    SetEmpty();
}

TDContent::TDContent(const TDContent& source, TDBaseDocument* owner, TDTextUnits&& text)
    : TDBaseComponent(owner) {
    CopyPlacement(source);
    int32_t font = -1, color = -1;
    if (SharedEntries(source, owner, font, color)) {
        Payload.emplace<TDTextContent>(owner, std::move(text), font, color);
        Type = kContentTypeText;
        return;
    }
    CopyPayloadOf(source, owner);
    // For a picture source this step supplies default attributes, which SetText then finds in the
    // empty payload. For a text source it keeps the font and colour and drops only the text.
    SetEmpty();
    SetText(std::move(text));
}

TDContent::TDContent(const TDContent& source, TDBaseDocument* owner, TDTextUnits&& text,
                     const TextEntries& entries)
    : TDBaseComponent(owner), Payload(std::in_place_type<TDTextContent>, owner, std::move(text),
                                      entries.Font, entries.Color) {
    CopyPlacement(source);
    // Has to follow CopyPlacement, which has just stored the source's Type; the payload is already
    // a text.
    Type = kContentTypeText;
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
    // After a failed read the field values mean nothing, so no payload is chosen by Type and the
    // variant stays at std::monostate.
    if (reader.Failed())
        return;
    switch (Type) {
    case kContentTypeEmpty:
        // Older data goes straight on to whatever follows the nine fields. Reading a record here
        // would consume those bytes and shift everything after them.
        if (reader.GetVersion() >= kVersionWithEmptyRecord)
            Payload.emplace<TDEmptyContent>(reader, owner);
        else
            Payload.emplace<TDEmptyContent>(owner);
        break;
    case kContentTypeText:
        Payload.emplace<TDTextContent>(reader, owner);
        break;
    case kContentTypeMetafile:
        Payload = std::make_unique<TDMetafileContent>(reader, owner);
        break;
    case kContentTypeBitmap:
        Payload = std::make_unique<TDBitmapContent>(reader, owner);
        break;
    // Other types keep std::monostate. The writers put out no payload for them either, so reader
    // and writer stay in step.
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
        Payload.emplace<TDEmptyContent>(reader, owner);
        break;
    case kContentTypeText:
        Payload.emplace<TDTextContent>(reader, owner);
        break;
    case kContentTypeMetafile:
        Payload = std::make_unique<TDMetafileContent>(reader, owner);
        break;
    case kContentTypeBitmap:
        Payload = std::make_unique<TDBitmapContent>(reader, owner);
        break;
    default:
        break;
    }
    // Comes after the payload, whose element lies inside this one.
    reader.LeaveElement();
}

TDContent::~TDContent() = default;

// Gives null when either argument is null, unlike CloneEmpty, which accepts a null owner and then
// takes the slow path of its constructor. The caller owns the result.
TDContent* TDContent::CloneForOwner(const TDContent* source, TDBaseDocument* owner) {
    return source && owner ? new TDContent(*source, owner) : nullptr;
}

TDContent* TDContent::Clone(TDContent* source) {
    return source ? new TDContent(*source, source->GetOwner()) : nullptr;
}

TDContent* TDContent::CloneEmpty(const TDContent* source, TDBaseDocument* owner) {
    return source ? new TDContent(*source, owner, TDEmptyCopy{}) : nullptr;
}

bool TDContent::SharedEntries(const TDContent& source, TDBaseDocument* owner, int32_t& font,
                              int32_t& color) {
    // The test for a null owner comes first because two contents without a document would
    // otherwise count as sharing one. Use font and color only when this returns true:
    // FindOwnEntries writes them before it checks them.
    return owner && owner == source.GetOwner() && source.FindOwnEntries(font, color);
}

void TDContent::Assign(const TDContent* other) {
    // Self-assignment has to stop here: emplace destroys the payload held before it builds the new
    // one, so the copy would read from a destroyed object.
    if (!other || other == this)
        return;
    CopyPlacement(*other);
    // The old payload gives its references back first; table entries keep their indices.
    CopyPayloadOf(*other, GetOwner());
}

// The other content must not be this one, since emplace ends the old payload first. Pictures are
// found through getters that also check the other's Type, so a picture whose class and Type
// disagree ends as no payload.
void TDContent::CopyPayloadOf(const TDContent& other, TDBaseDocument* owner) {
    if (const auto* empty = std::get_if<TDEmptyContent>(&other.Payload))
        Payload.emplace<TDEmptyContent>(*empty, owner);
    else if (const auto* text = std::get_if<TDTextContent>(&other.Payload))
        Payload.emplace<TDTextContent>(*text, owner);
    else if (const TDMetafileContent* metafile = other.GetMetafileContent())
        Payload = std::make_unique<TDMetafileContent>(*metafile, owner);
    else if (const TDBitmapContent* bitmap = other.GetBitmapContent())
        Payload = std::make_unique<TDBitmapContent>(*bitmap, owner);
    else
        Payload.emplace<std::monostate>();
}

const TDPersistentData* TDContent::PayloadObject() const {
    if (const auto* empty = std::get_if<TDEmptyContent>(&Payload))
        return empty;
    if (const auto* text = std::get_if<TDTextContent>(&Payload))
        return text;
    // Pictures are held through their base class already, so one branch serves both kinds. With
    // std::monostate get_if finds nothing and the result is null.
    const auto* picture = std::get_if<std::unique_ptr<TDPersistentData>>(&Payload);
    return picture ? picture->get() : nullptr;
}

// Type travels with the placement although the payload does not. Until the caller has copied the
// payload or set Type itself, the two may disagree.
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
    // The order is that of the reading constructor, not of the members in the class. The
    // alignments go through int8_t and are sign-extended: 255 is written as -1, and the reader's
    // cast to uint8_t turns it back into 255.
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
    // The same four types for which the reading constructor expects a payload; this range and its
    // switch have to change together.
    if (Type >= kContentTypeEmpty && Type <= kContentTypeBitmap)
        writer.WriteObject(PayloadObject());
    return 0;
}

void TDContent::WriteXml(TDXmlWriter& writer) const {
    // In XML the attributes belong to the start tag, so they are all written before the payload
    // adds its child element.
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
        writer.WriteObject(PayloadObject());
    writer.EndElement();
}

void TDContent::SetOrientation(uint8_t orientation) {
    // Without this test 255 would be stored as -1 by the cast.
    if (orientation != 255)
        Orientation = int8_t(orientation);
}

void TDContent::RotateOrientation() {
    // The leading :: reaches the free function. A plain call would find this member, which takes
    // no argument.
    Orientation = ::RotateOrientation(Orientation);
}

void TDContent::SetVerticalAlign(uint8_t align) {
    // Only the setter filters out 0; the reading constructors and CopyPlacement store whatever
    // value they get.
    if (align != 0)
        VerticalAlign = align;
}

void TDContent::SetHorizontalAlign(uint8_t align) {
    if (align != 0)
        HorizontalAlign = align;
}

void TDContent::SetLeftMargin(int32_t margin) {
    // Other negative margins are accepted: -5 is stored as -5.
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

// The side codes are single bits, but they are not combined here: 3, top and left together,
// matches no case and gives kNoLength.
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

// Goes through the single setters, so kNoLength leaves the margin as it is. An unknown or combined
// side code changes nothing.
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
    // Any value but 0 and 2 counts as true, so 3 switches scaling on just as 1 does.
    if (proportional != 2)
        Proportional = proportional != 0;
}

const char16_t* TDContent::GetText() const {
    // Decided by Type alone, without asking the payload. Null is left for pictures and a missing
    // payload, so callers can tell "no text possible" from "no text yet".
    if (Type == kContentTypeEmpty)
        return u"";
    const TDTextContent* text = GetTextContent();
    return text ? text->GetText() : nullptr;
}

void TDContent::ReplacePayload(TDEmptyContent&& payload) {
    // emplace destroys the old payload before it moves the new one in, so the argument must be a
    // separate object, never the payload held here.
    Payload.emplace<TDEmptyContent>(std::move(payload));
    Type = kContentTypeEmpty;
}

void TDContent::ReplacePayload(TDTextContent&& payload) {
    Payload.emplace<TDTextContent>(std::move(payload));
    Type = kContentTypeText;
}

// Takes ownership of the picture. The type has to name its real class, because PictureOf checks
// both and returns null when they differ.
void TDContent::ReplacePayload(TDPersistentData* picture, int8_t type) {
    Payload = std::unique_ptr<TDPersistentData>(picture);
    Type = type;
}

bool TDContent::FindOwnEntries(int32_t& font, int32_t& color) const {
    const TDTextPayload* payload = GetTextPayload();
    const TDTextRef* ref = payload ? TextRefOf(GetOwner()) : nullptr;
    if (!ref)
        return false;
    // Both indices have to be from 0 to 254: -1 and 255 fail. The tables are asked only about
    // indices in that range, and a miss sends the callers to copying the attributes.
    payload->GetEntryIndices(font, color);
    // A text keeps its indices in bytes.
    return font >= 0 && font < 255 && color >= 0 && color < 255 && ref->HasFont(font) &&
           ref->HasColor(color);
}

// The caller owns the copy. It is separate from the one GetTextAttributes keeps inside the
// content, so it does not depend on the payload about to be replaced.
TDTextAttributes* TDContent::CopyOfAttributes() const {
    const TDTextAttributes* current = GetTextAttributes();
    return current ? TDTextAttributes::Clone(current) : nullptr;
}

void TDContent::SetText(const char16_t* text, const TDTextAttributes* attributes) {
    // A null text is treated as an empty one; the result is still of type Text, not Empty.
    SetText(TDTextUnits(std::u16string_view(text ? text : u"")), attributes);
}

void TDContent::SetText(TDTextUnits&& text, const TDTextAttributes* attributes) {
    // A text in the font and colour the content has: the new payload takes references on the
    // same table entries, with no copy of the attributes and no search of the tables.
    int32_t font = -1, color = -1;
    if (!attributes && FindOwnEntries(font, color)) {
        ReplacePayload(TDTextContent(GetOwner(), std::move(text), font, color));
        return;
    }
    // Stays null for a picture or a missing payload, and the new text payload is then built with
    // null attributes.
    std::unique_ptr<TDTextAttributes> own(attributes ? nullptr : CopyOfAttributes());
    // The new payload is built before ReplacePayload ends the old one, so attributes obtained from
    // this content's own payload can still be read.
    ReplacePayload(TDTextContent(GetOwner(), std::move(text), attributes ? attributes : own.get()));
}

bool TDContent::SetTextInEntriesOf(const TDContent& model, TDTextUnits&& text) {
    int32_t font = -1, color = -1;
    // The text is moved from only after this check. On false the caller still has it and can pass
    // it to SetText.
    if (!SharedEntries(model, GetOwner(), font, color))
        return false;
    ReplacePayload(TDTextContent(GetOwner(), std::move(text), font, color));
    return true;
}

void TDContent::SetText(const char* text, const TDTextAttributes* attributes) {
    char16_t* wide = AnsiToWideAlloc(text ? text : "");
    SetText(wide, attributes);
    // The converted block belongs to this method and is freed once the text is set. The extra
    // variable is needed because a char16_t** does not convert to a void**.
    void* block = wide;
    MemFree(&block);
}

void TDContent::AppendText(const char16_t* text, const TDTextAttributes* attributes) {
    if (!text || !*text)
        return;
    const char16_t* current = GetText();
    // Joined into a separate string first, since SetText replaces the payload the current text
    // comes from. "AB" and "12" give "AB12"; a picture has no text, so it is replaced by "12"
    // alone.
    const std::u16string joined = current ? std::u16string(current) + text : std::u16string(text);
    SetText(joined.c_str(), attributes);
}

void TDContent::SetEmpty(const TDTextAttributes* attributes) {
    int32_t font = -1, color = -1;
    if (!attributes && FindOwnEntries(font, color)) {
        ReplacePayload(TDEmptyContent(GetOwner(), font, color));
        return;
    }
    std::unique_ptr<TDTextAttributes> own(attributes ? nullptr : CopyOfAttributes());
    // TDEmptyContent takes its attributes here by reference, so there has to be an object even
    // when the old payload was a picture or missing. SetText can pass null instead.
    if (!attributes && !own)
        own.reset(TDTextAttributes::NewDefault());
    ReplacePayload(TDEmptyContent(GetOwner(), attributes ? *attributes : *own));
}

// The indices are copied out before the payload changes, so the model may be this content itself.
bool TDContent::SetEmptyInEntriesOf(const TDContent& model) {
    int32_t font = -1, color = -1;
    if (!SharedEntries(model, GetOwner(), font, color))
        return false;
    ReplacePayload(TDEmptyContent(GetOwner(), font, color));
    return true;
}

void TDContent::SetTextContent(const TDTextContent* content) {
    // The copy is complete before the old payload goes, so the argument may even be this content's
    // own payload. The two picture setters below work in the same order.
    if (content)
        ReplacePayload(TDTextContent(*content, GetOwner()));
}

void TDContent::SetMetafileContent(const TDMetafileContent* content) {
    if (content)
        ReplacePayload(new TDMetafileContent(*content, GetOwner()), kContentTypeMetafile);
}

void TDContent::SetBitmapContent(const TDBitmapContent* content) {
    if (content)
        ReplacePayload(new TDBitmapContent(*content, GetOwner()), kContentTypeBitmap);
}

// The payload is always of the class its type names (or none): every change of either is made
// here, together.
const TDEmptyContent* TDContent::GetEmptyContent() const {
    return std::get_if<TDEmptyContent>(&Payload);
}

const TDTextContent* TDContent::GetTextContent() const {
    return std::get_if<TDTextContent>(&Payload);
}

TDEmptyContent* TDContent::GetEmptyContent() {
    return std::get_if<TDEmptyContent>(&Payload);
}

TDTextContent* TDContent::GetTextContent() {
    return std::get_if<TDTextContent>(&Payload);
}

// Stands ahead of the getters that call it, because a return type of auto has to be deduced from
// the body before use.
template <typename Picture, typename Content>
auto* TDContent::PictureOf(Content& content, int8_t type) {
    auto* picture = std::get_if<std::unique_ptr<TDPersistentData>>(&content.Payload);
    using Result = std::conditional_t<std::is_const_v<Content>, const Picture, Picture>;
    // dynamic_cast gives null for a null pointer as well as for the wrong class, so no separate
    // test of the picture is needed.
    return content.Type == type && picture ? dynamic_cast<Result*>(picture->get()) : nullptr;
}

const TDMetafileContent* TDContent::GetMetafileContent() const {
    return PictureOf<TDMetafileContent>(*this, kContentTypeMetafile);
}

const TDBitmapContent* TDContent::GetBitmapContent() const {
    return PictureOf<TDBitmapContent>(*this, kContentTypeBitmap);
}

TDMetafileContent* TDContent::GetMetafileContent() {
    return PictureOf<TDMetafileContent>(*this, kContentTypeMetafile);
}

TDBitmapContent* TDContent::GetBitmapContent() {
    return PictureOf<TDBitmapContent>(*this, kContentTypeBitmap);
}

const TDTextPayload* TDContent::GetTextPayload() const {
    if (const TDEmptyContent* empty = GetEmptyContent())
        return empty;
    return GetTextContent();
}

TDTextPayload* TDContent::GetTextPayload() {
    if (TDEmptyContent* empty = GetEmptyContent())
        return empty;
    return GetTextContent();
}

const TDTextAttributes* TDContent::GetTextAttributes() const {
    const TDTextPayload* payload = GetTextPayload();
    return payload ? payload->GetTextAttributes() : nullptr;
}

const TDTextColor* TDContent::GetTextColor() const {
    const TDTextAttributes* attributes = GetTextAttributes();
    // The colour is reached through the attributes GetTextAttributes returns, so it should not be
    // kept longer than they are.
    return attributes ? attributes->GetColor() : nullptr;
}

void TDContent::SetTextAttributes(const TDTextAttributes* attributes) {
    // Null attributes and a content without a text payload both end as a null pointer and change
    // nothing. SetFont and SetColor use the same form.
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
    // Applies to Text only: an Empty payload is passed over here, although SetFont does reach it.
    if (TDTextContent* text = GetTextContent())
        text->AdjustFontWidth(delta);
}

void TDContent::AddTextRefReferences() {
    if (TDTextPayload* payload = GetTextPayload())
        payload->AddTextRefReferences();
}
