#include "marking/contents/text_content.h"

#include "foundation/containers/memory.h"
#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "foundation/text/code_page_helpers.h"
#include "marking/contents/content_attributes.h"
#include "marking/text/text_attributes.h"
#include "marking/text/text_ref.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

std::u16string TakeWide(char16_t* text) {
    std::u16string result = text ? std::u16string(text) : std::u16string();
    void* block = text;
    MemFree(&block);
    return result;
}

// The index when a text position's byte holds it, else entry 0.
int32_t IndexByteOrFirst(int32_t index) {
    return index >= 0 && index <= UINT8_MAX ? index : 0;
}

} // namespace

TDTextContent::TDTextContent(TDBaseDocument* owner, const char16_t* text,
                             const TDTextAttributes* attributes)
    : TDBaseComponent(owner), Text(text ? text : u"") {
    if (!attributes)
        attributes = DefaultAttributesOf(owner);
    const int32_t n = GetLength() + 1;
    TDTextRef* ref = TextRefOf(owner);
    const int32_t color =
        ref ? ref->AddColor(attributes ? attributes->GetColor() : nullptr, n) : -1;
    const int32_t font = ref ? ref->AddFont(attributes ? attributes->GetFont() : nullptr, n) : -1;
    FontIndices.assign(size_t(n), uint8_t(font));
    ColorIndices.assign(size_t(n), uint8_t(color));
}

TDTextContent::TDTextContent(TDBaseDocument* owner, const char16_t* text, int32_t fontIndex,
                             int32_t colorIndex)
    : TDBaseComponent(owner), Text(text ? text : u"") {
    const int32_t n = GetLength() + 1;
    if (TDTextRef* ref = TextRefOf(owner)) {
        ref->AddFontReference(fontIndex, n);
        ref->AddColorReference(colorIndex, n);
    }
    FontIndices.assign(size_t(n), uint8_t(fontIndex));
    ColorIndices.assign(size_t(n), uint8_t(colorIndex));
}

TDTextContent* TDTextContent::New(TDBaseDocument* owner, const char* text,
                                  const TDTextAttributes* attributes) {
    const std::u16string wide = TakeWide(AnsiToWideAlloc(text ? text : ""));
    return new TDTextContent(owner, wide.c_str(), attributes);
}

TDTextContent::TDTextContent(const TDTextContent& source, TDBaseDocument* owner)
    : TDAbstractWritable(), TDAbstractReadable(), TDBaseComponent(owner), TDPersistentData(),
      TDTextPayload(), Text(source.Text), FontIndices(source.FontIndices.size(), 255),
      ColorIndices(source.ColorIndices.size(), 255) {
    TDTextRef* from = TextRefOf(source.GetOwner());
    TDTextRef* to = TextRefOf(owner);
    if (!to)
        return;
    // One registration per run of equal indices, with the run's length as its count: the same
    // entries and references as one registration per position, without a table search for each.
    const auto registerRuns = [](const std::vector<uint8_t>& indices,
                                 std::vector<uint8_t>& registered, const auto& add) {
        const size_t n = indices.size();
        for (size_t i = 0, end; i < n; i = end) {
            for (end = i + 1; end < n && indices[end] == indices[i]; ++end) {
            }
            const auto index = uint8_t(add(indices[i], int32_t(end - i)));
            std::fill(registered.begin() + long(i), registered.begin() + long(end), index);
        }
    };
    registerRuns(source.FontIndices, FontIndices, [&](uint8_t index, int32_t count) {
        return to->AddFont(from ? from->GetFont(index) : nullptr, count);
    });
    registerRuns(source.ColorIndices, ColorIndices, [&](uint8_t index, int32_t count) {
        return to->AddColor(from ? from->GetColor(index) : nullptr, count);
    });
}

TDTextContent::TDTextContent(TDBinaryReader& reader, TDBaseDocument* owner)
    : TDBaseComponent(owner) {
    const bool wide = reader.GetVersion() >= kVersionWithWideText;
    // The text and both index arrays must fit into the bytes left.
    const int32_t n = reader.ReadCount(wide ? 4 : 3);
    if (reader.Failed() || n == 0) {
        // Not even the terminator's position: an empty text in the first font and colour.
        FontIndices.assign(1, 0);
        ColorIndices.assign(1, 0);
        return;
    }
    if (wide) {
        std::vector<char16_t> units(static_cast<size_t>(n));
        reader.ReadBytes(units.data(), n * 2);
        const auto end = std::find(units.begin(), units.end(), u'\0');
        Text.assign(units.begin(), end);
    } else {
        std::vector<char> bytes(static_cast<size_t>(n) + 1, 0);
        reader.ReadBytes(bytes.data(), n);
        Text = TakeWide(AnsiToWideAlloc(bytes.data()));
    }
    if (!Text.empty() && (Text.back() == u'\r' || Text.back() == u'\n'))
        while (!Text.empty() && (Text.back() == u'\r' || Text.back() == u'\n'))
            Text.pop_back();
    FontIndices.resize(size_t(n));
    ColorIndices.resize(size_t(n));
    reader.ReadBytes(FontIndices.data(), n);
    reader.ReadBytes(ColorIndices.data(), n);
    // A text converted from the code page is never longer than its bytes, so every position
    // has its indices.
    FontIndices.resize(std::max(FontIndices.size(), Text.size() + 1), 0);
    ColorIndices.resize(FontIndices.size(), 0);
}

TDTextContent::TDTextContent(TDXmlReader& reader, TDBaseDocument* owner) : TDBaseComponent(owner) {
    reader.EnterElement(kElementName);
    const char* text = reader.GetElementText("String");
    Text = TakeWide(Utf8ToWideAlloc(text ? text : ""));
    const bool fontReference = reader.HasReference("Font");
    const bool colorReference = reader.HasReference("Color");
    int32_t font = -1, color = -1;
    ReadContentFontAndColor(reader, owner, GetLength() + 1, font, color);
    reader.LeaveElement();
    // A reference no index byte can hold names no entry of a table: it becomes entry 0, as any
    // index the table lacks does when the references are counted, instead of being cut to a byte
    // that names another entry.
    if (fontReference)
        font = IndexByteOrFirst(font);
    if (colorReference)
        color = IndexByteOrFirst(color);
    Fill(font, color);
}

TDTextContent::~TDTextContent() {
    ReleaseAll();
    delete Cached;
}

int TDTextContent::WriteBinary(TDBinaryWriter& writer) const {
    const int32_t n = int32_t(FontIndices.size());
    writer.WriteInt(n);
    std::vector<char16_t> units(size_t(n), u'\0');
    std::copy(Text.begin(), Text.end(), units.begin());
    writer.WriteBytes(units.data(), n * 2);
    writer.WriteBytes(FontIndices.data(), n);
    writer.WriteBytes(ColorIndices.data(), n);
    return 0;
}

void TDTextContent::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    writer.WriteWideString("String", Text.c_str());
    writer.WriteReference("Font", FontIndices[0]);
    writer.WriteReference("Color", ColorIndices[0]);
    writer.EndElement();
}

TDTextChar TDTextContent::GetCharAt(int position) const {
    TDTextChar record;
    if (position < 0 || position > GetLength())
        return record;
    record.Character = position < GetLength() ? Text[size_t(position)] : u'\0';
    record.FontIndex = FontIndices[size_t(position)];
    record.ColorIndex = ColorIndices[size_t(position)];
    return record;
}

TDTextAttributes* TDTextContent::GetTextAttributes() {
    TDTextRef* ref = TextRefOf(GetOwner());
    TDTextAttributes* made = TDTextAttributes::New(ref ? ref->GetFont(FontIndices[0]) : nullptr,
                                                   ref ? ref->GetColor(ColorIndices[0]) : nullptr);
    delete Cached;
    Cached = made;
    return Cached;
}

void TDTextContent::SetTextAttributes(const TDTextAttributes* attributes) {
    if (!attributes)
        attributes = DefaultAttributesOf(GetOwner());
    std::unique_ptr<TDTextAttributes> merged(TDTextAttributes::Clone(GetTextAttributes()));
    if (attributes) {
        merged->GetFont()->Apply(*attributes->GetFont());
        merged->GetColor()->Apply(*attributes->GetColor());
    }
    ReleaseAll();
    TDTextRef* ref = TextRefOf(GetOwner());
    const int32_t n = int32_t(FontIndices.size());
    const int32_t font = ref ? ref->AddFont(merged->GetFont(), n) : -1;
    const int32_t color = ref ? ref->AddColor(merged->GetColor(), n) : -1;
    Fill(font, color);
}

void TDTextContent::SetFont(const TDVirtualFont* font) {
    std::unique_ptr<TDTextAttributes> changed(TDTextAttributes::Clone(GetTextAttributes()));
    changed->SetFont(font);
    SetTextAttributes(changed.get());
}

void TDTextContent::SetColor(const TDTextColor* color) {
    std::unique_ptr<TDTextAttributes> changed(TDTextAttributes::Clone(GetTextAttributes()));
    changed->SetColor(color);
    SetTextAttributes(changed.get());
}

void TDTextContent::AdjustFontWidth(int32_t delta) {
    std::unique_ptr<TDTextAttributes> changed(TDTextAttributes::Clone(GetTextAttributes()));
    const int32_t current = changed->GetFont()->Width;
    int64_t width = current == 0 ? 1000 : current;
    width = std::clamp<int64_t>(width + delta, 100, 10000);
    changed->GetFont()->Width = width == 1000 ? 0 : int32_t(width);
    SetTextAttributes(changed.get());
}

void TDTextContent::AddTextRefReferences() {
    TDTextRef* ref = TextRefOf(GetOwner());
    if (!ref)
        return;
    for (size_t i = 0; i < FontIndices.size(); ++i) {
        if (!ref->HasFont(FontIndices[i]))
            FontIndices[i] = 0;
        ref->AddFontReference(FontIndices[i], 1);
        if (!ref->HasColor(ColorIndices[i]))
            ColorIndices[i] = 0;
        ref->AddColorReference(ColorIndices[i], 1);
    }
}

void TDTextContent::ReleaseAll() {
    TDTextRef* ref = TextRefOf(GetOwner());
    if (!ref)
        return;
    for (size_t i = 0; i < FontIndices.size(); ++i) {
        ref->ReleaseFontReference(FontIndices[i], 1);
        ref->ReleaseColorReference(ColorIndices[i], 1);
    }
}

void TDTextContent::Fill(int32_t fontIndex, int32_t colorIndex) {
    const size_t n = std::max(FontIndices.size(), Text.size() + 1);
    FontIndices.assign(n, uint8_t(fontIndex));
    ColorIndices.assign(n, uint8_t(colorIndex));
}
