/*
 * Keeps the font and colour of a field without text as two indices into the owner's tables, and
 * keeps the reference counts of those entries in step. Changes of a value run through
 * SetTextAttributes, which copies the wanted attributes, releases the old entries and registers
 * the new ones. The binary constructor stores bare indices, and the destructor releases one
 * reference on both entries, so AddTextRefReferences has to run in between when the owner has
 * tables.
 */
#include "marking/contents/empty_content.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "marking/contents/content_attributes.h"
#include "marking/text/text_attributes.h"
#include "marking/text/text_ref.h"

#include <memory>
#include <utility>

TDEmptyContent::TDEmptyContent(TDBaseDocument* owner) : TDBaseComponent(owner) {
    Register(DefaultAttributesOf(owner));
}

TDEmptyContent::TDEmptyContent(TDBaseDocument* owner, const TDTextAttributes& attributes)
    : TDBaseComponent(owner) {
    Register(&attributes);
}

TDEmptyContent::TDEmptyContent(TDBaseDocument* owner, int32_t fontIndex, int32_t colorIndex)
    : TDBaseComponent(owner), FontIndex(fontIndex), ColorIndex(colorIndex) {
    if (TDTextRef* ref = TextRefOf(owner)) {
        ref->AddFontReference(fontIndex, 1);
        ref->AddColorReference(colorIndex, 1);
    }
}

TDEmptyContent::TDEmptyContent(const TDEmptyContent& source, TDBaseDocument* owner)
    : TDAbstractWritable(), TDAbstractReadable(), TDBaseComponent(owner), TDPersistentData(),
      TDTextPayload() {
    const TDTextRef* from = TextRefOf(source.GetOwner());
    TDTextRef* to = TextRefOf(owner);
    // An index below 0 names no entry and stays -1 in the copy. The entry is looked up in the
    // source's table and registered in the target's, so the copy's index may differ from the
    // source's.
    if (source.FontIndex >= 0 && to)
        FontIndex = to->AddFont(from ? from->GetFont(source.FontIndex) : nullptr, 1);
    if (source.ColorIndex >= 0 && to)
        ColorIndex = to->AddColor(from ? from->GetColor(source.ColorIndex) : nullptr, 1);
}

TDEmptyContent::TDEmptyContent(TDBinaryReader& reader, TDBaseDocument* owner)
    : TDBaseComponent(owner) {
    // The order matches WriteBinary: font, then colour.
    FontIndex = reader.ReadInt();
    ColorIndex = reader.ReadInt();
}

TDEmptyContent::TDEmptyContent(TDXmlReader& reader, TDBaseDocument* owner)
    : TDBaseComponent(owner) {
    reader.EnterElement(kElementName);
    // One reference is enough for an inline description, because the content has a single
    // position.
    ReadContentFontAndColor(reader, owner, 1, FontIndex, ColorIndex);
    reader.LeaveElement();
}

// The references move along with the indices, so no count changes. The source keeps -1 and a null
// cache, which leaves the cached copy to be deleted by one object alone.
TDEmptyContent::TDEmptyContent(TDEmptyContent&& source) noexcept
    : TDAbstractWritable(), TDAbstractReadable(), TDBaseComponent(source.GetOwner()),
      TDPersistentData(), TDTextPayload(), FontIndex(std::exchange(source.FontIndex, -1)),
      ColorIndex(std::exchange(source.ColorIndex, -1)),
      Cached(std::exchange(source.Cached, nullptr)) {}

TDEmptyContent::~TDEmptyContent() {
    // Reaches the tables through the owner, so the owner must still exist when the content is
    // deleted.
    Release();
    delete Cached;
}

TDEmptyContent* TDEmptyContent::New(TDBaseDocument* owner, const TDTextAttributes* attributes) {
    if (!attributes)
        return nullptr;
    return new TDEmptyContent(owner, *attributes);
}

int TDEmptyContent::WriteBinary(TDBinaryWriter& writer) const {
    writer.WriteInt(FontIndex);
    writer.WriteInt(ColorIndex);
    return 0;
}

void TDEmptyContent::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    // With no reference written, reading takes the description path of ReadContentFontAndColor and
    // registers an entry there.
    if (FontIndex >= 0)
        writer.WriteReference("Font", FontIndex);
    if (ColorIndex >= 0)
        writer.WriteReference("Color", ColorIndex);
    writer.EndElement();
}

const TDTextAttributes* TDEmptyContent::GetTextAttributes() const {
    const TDTextRef* ref = TextRefOf(GetOwner());
    TDTextAttributes* made = TDTextAttributes::New(ref ? ref->GetFont(FontIndex) : nullptr,
                                                   ref ? ref->GetColor(ColorIndex) : nullptr);
    // The pointer handed out by the previous call ends here, so callers that need the values
    // longer clone them.
    delete Cached;
    Cached = made;
    return Cached;
}

void TDEmptyContent::SetTextAttributes(const TDTextAttributes* attributes) {
    if (!attributes)
        attributes = DefaultAttributesOf(GetOwner());
    // The attributes may be this content's own cache: register a copy.
    std::unique_ptr<TDTextAttributes> kept(TDTextAttributes::Clone(attributes));
    // Must come before Register, which overwrites the indices that say what to release.
    Release();
    Register(kept.get());
}

void TDEmptyContent::SetFont(const TDVirtualFont* font) {
    // A clone is changed because the cached object is const to callers and is replaced on the next
    // call of GetTextAttributes.
    std::unique_ptr<TDTextAttributes> changed(TDTextAttributes::Clone(GetTextAttributes()));
    changed->SetFont(font);
    SetTextAttributes(changed.get());
}

void TDEmptyContent::SetColor(const TDTextColor* color) {
    std::unique_ptr<TDTextAttributes> changed(TDTextAttributes::Clone(GetTextAttributes()));
    changed->SetColor(color);
    SetTextAttributes(changed.get());
}

void TDEmptyContent::AddTextRefReferences() {
    if (TDTextRef* ref = TextRefOf(GetOwner())) {
        // Adds to the counts on every call, so it belongs once after a read of bare indices.
        ref->AddFontReference(FontIndex, 1);
        ref->AddColorReference(ColorIndex, 1);
    }
}

void TDEmptyContent::Register(const TDTextAttributes* attributes) {
    TDTextRef* ref = TextRefOf(GetOwner());
    ColorIndex = ref ? ref->AddColor(attributes ? attributes->GetColor() : nullptr, 1) : -1;
    FontIndex = ref ? ref->AddFont(attributes ? attributes->GetFont() : nullptr, 1) : -1;
}

void TDEmptyContent::Release() {
    if (TDTextRef* ref = TextRefOf(GetOwner())) {
        ref->ReleaseFontReference(FontIndex, 1);
        ref->ReleaseColorReference(ColorIndex, 1);
    }
}
