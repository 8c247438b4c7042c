/*
 * Holds a text together with a font and a colour index per position, and keeps the owner's
 * reference counts equal to what the positions use. Constructors set the text first, since its
 * length plus one is the number of references to register, and then fill the indices. Attribute
 * changes build a merged copy, release all old references, register the result for the stored
 * number of positions and make the indices uniform. A binary read stores indices uncounted, so
 * AddTextRefReferences has to follow before anything releases them. Runs of equal indices are
 * counted in one call to spare table searches.
 */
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
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Takes ownership of a block from the converting functions: the characters are copied first, then
// the block is freed, so the caller must not use the pointer again. Null gives an empty string.
std::u16string TakeWide(char16_t* text) {
    std::u16string result = text ? std::u16string(text) : std::u16string();
    void* block = text;
    MemFree(&block);
    return result;
}

// The index when a text position's byte holds it, else entry 0.
int32_t IndexByteOrFirst(int32_t index) {
    // For example 300 gives 0, where a plain cast to a byte would give 44; -1 gives 0 as well.
    return index >= 0 && index <= UINT8_MAX ? index : 0;
}

// count bytes of the value.
void WriteRepeated(TDBinaryWriter& writer, uint8_t value, size_t count) {
    // The chunk is filled once, no further than needed, and written repeatedly: 600 bytes go out
    // as 256, 256 and 88. A count of 0 writes nothing.
    uint8_t chunk[256];
    std::memset(chunk, value, std::min(count, sizeof chunk));
    for (size_t left = count; left > 0;) {
        const size_t n = std::min(left, sizeof chunk);
        writer.WriteBytes(chunk, int32_t(n));
        left -= n;
    }
}

// A text read ends before the line breaks that end it.
std::u16string_view WithoutTrailingBreaks(std::u16string_view text) {
    while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n'))
        text.remove_suffix(1);
    return text;
}

} // namespace

// A view cannot be built from a null pointer, so an empty literal takes its place.
TDTextContent::TDTextContent(TDBaseDocument* owner, const char16_t* text,
                             const TDTextAttributes* attributes)
    : TDTextContent(owner, TDTextUnits(std::u16string_view(text ? text : u"")), attributes) {}

TDTextContent::TDTextContent(TDBaseDocument* owner, const char16_t* text, int32_t fontIndex,
                             int32_t colorIndex)
    : TDTextContent(owner, TDTextUnits(std::u16string_view(text ? text : u"")), fontIndex,
                    colorIndex) {}

TDTextContent::TDTextContent(TDBaseDocument* owner, TDTextUnits&& text,
                             const TDTextAttributes* attributes)
    : TDBaseComponent(owner), Text(std::move(text)) {
    if (!attributes)
        attributes = DefaultAttributesOf(owner);
    // Text is already initialised here, so the length is that of the text taken over: "AB"
    // registers 3 references, the last for the position after B.
    const int32_t n = GetLength() + 1;
    TDTextRef* ref = TextRefOf(owner);
    const int32_t color =
        ref ? ref->AddColor(attributes ? attributes->GetColor() : nullptr, n) : -1;
    const int32_t font = ref ? ref->AddFont(attributes ? attributes->GetFont() : nullptr, n) : -1;
    // Without a table both indices are -1, which the cast stores as 255.
    Indices.Assign(size_t(n), uint8_t(font), uint8_t(color));
}

TDTextContent::TDTextContent(TDBaseDocument* owner, TDTextUnits&& text, int32_t fontIndex,
                             int32_t colorIndex)
    : TDBaseComponent(owner), Text(std::move(text)) {
    const int32_t n = GetLength() + 1;
    if (TDTextRef* ref = TextRefOf(owner)) {
        ref->AddFontReference(fontIndex, n);
        ref->AddColorReference(colorIndex, n);
    }
    // The indices are kept as bytes, so they must lie within 0..255; otherwise ReleaseAll would
    // name other entries than the ones counted above.
    Indices.Assign(size_t(n), uint8_t(fontIndex), uint8_t(colorIndex));
}

TDTextContent* TDTextContent::New(TDBaseDocument* owner, const char* text,
                                  const TDTextAttributes* attributes) {
    const std::u16string wide = TakeWide(AnsiToWideAlloc(text ? text : ""));
    return new TDTextContent(owner, wide.c_str(), attributes);
}

TDTextContent::TDTextContent(const TDTextContent& source, TDBaseDocument* owner)
    : TDAbstractWritable(), TDAbstractReadable(), TDBaseComponent(owner), TDPersistentData(),
      TDTextPayload(), Text(source.Text) {
    const size_t n = source.Indices.Size();
    const TDTextRef* from = TextRefOf(source.GetOwner());
    TDTextRef* to = TextRefOf(owner);
    if (!to) {
        // With no table to register in, the copy still keeps the number of positions and marks
        // them all 255.
        Indices.Assign(n, 255, 255);
        return;
    }
    // One registration per run of equal indices, with the run's length as its count: the same
    // entries and references as one registration per position, without a table search for each.
    if (source.Indices.IsUniform()) {
        const int32_t font =
            to->AddFont(from ? from->GetFont(source.Indices.Font(0)) : nullptr, int32_t(n));
        const int32_t color =
            to->AddColor(from ? from->GetColor(source.Indices.Color(0)) : nullptr, int32_t(n));
        Indices.Assign(n, uint8_t(font), uint8_t(color));
        return;
    }
    // The target's tables may number the same font or colour differently, so the new indices are
    // collected apart from the source's. Font indices 2 2 5 lead to two registrations, with counts
    // 2 and 1.
    std::vector<uint8_t> fonts(n), colors(n);
    source.Indices.ForEachFontRun([&](size_t first, size_t count, uint8_t index) {
        const auto entry =
            uint8_t(to->AddFont(from ? from->GetFont(index) : nullptr, int32_t(count)));
        std::fill_n(fonts.begin() + long(first), count, entry);
    });
    source.Indices.ForEachColorRun([&](size_t first, size_t count, uint8_t index) {
        const auto entry =
            uint8_t(to->AddColor(from ? from->GetColor(index) : nullptr, int32_t(count)));
        std::fill_n(colors.begin() + long(first), count, entry);
    });
    Indices.Assign(fonts.data(), colors.data(), n);
}

TDTextContent::TDTextContent(TDBinaryReader& reader, TDBaseDocument* owner)
    : TDBaseComponent(owner) {
    const bool wide = reader.GetVersion() >= kVersionWithWideText;
    // The text and both index arrays must fit into the bytes left.
    const int32_t n = reader.ReadCount(wide ? 4 : 3);
    if (reader.Failed() || n == 0) {
        // Not even the terminator's position: an empty text in the first font and colour.
        Indices.Assign(1, 0, 0);
        return;
    }
    if (wide) {
        // The text ends at the first zero unit, or at the end of the record if there is none, and
        // then loses its trailing breaks. The indices keep all n positions: a record of A, B, CR,
        // LF and zero gives the length 2 with 5 index pairs.
        std::vector<char16_t> units(static_cast<size_t>(n));
        reader.ReadBytes(units.data(), n * 2);
        const std::u16string_view read(units.data(), units.size());
        Text = TDTextUnits(WithoutTrailingBreaks(read.substr(0, read.find(u'\0'))));
    } else {
        // The extra zero byte ends the string even when the record carries no terminator.
        std::vector<char> bytes(static_cast<size_t>(n) + 1, 0);
        reader.ReadBytes(bytes.data(), n);
        std::u16string read = TakeWide(AnsiToWideAlloc(bytes.data()));
        read.resize(WithoutTrailingBreaks(read).size());
        Text = TDTextUnits(std::move(read));
    }
    // Fonts fill the first half and colours the second. A wide record of n units without a zero
    // can yield n characters, one position more than was read, which GrowTo makes up for.
    std::vector<uint8_t> bytes(2 * size_t(n), 0);
    reader.ReadBytes(bytes.data(), n);
    reader.ReadBytes(bytes.data() + n, n);
    Indices.Assign(bytes.data(), bytes.data() + n, size_t(n));
    // A text converted from the code page is never longer than its bytes, so every position
    // has its indices.
    Indices.GrowTo(Text.size() + 1);
}

TDTextContent::TDTextContent(TDXmlReader& reader, TDBaseDocument* owner) : TDBaseComponent(owner) {
    reader.EnterElement(kElementName);
    const char* text = reader.GetElementText("String");
    Text = TakeWide(Utf8ToWideAlloc(text ? text : ""));
    // Remembered so that only a stored reference is mapped to a byte. A described font without a
    // table comes back as -1 and has to stay 255.
    const bool fontReference = reader.HasReference("Font");
    const bool colorReference = reader.HasReference("Color");
    int32_t font = -1, color = -1;
    // The text must be set by now, since its length decides how many references an inline font or
    // colour gets.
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

// The owner is the source's, because the indices name entries of that owner's tables. The
// references pass over with the indices, so nothing is counted or released.
TDTextContent::TDTextContent(TDTextContent&& source) noexcept
    : TDAbstractWritable(), TDAbstractReadable(), TDBaseComponent(source.GetOwner()),
      TDPersistentData(), TDTextPayload(), Text(std::move(source.Text)),
      Indices(std::move(source.Indices)), Cached(std::exchange(source.Cached, nullptr)) {}

TDTextContent::~TDTextContent() {
    // Looks up the tables through the owner, which must therefore outlive the content.
    ReleaseAll();
    delete Cached;
}

int TDTextContent::WriteBinary(TDBinaryWriter& writer) const {
    const int32_t n = int32_t(Indices.Size());
    // The text, then zero units up to the positions' count.
    const size_t units = std::min(Text.size(), size_t(n));
    // A short record is laid out whole and written at once: a snapshot writes one per content.
    constexpr size_t kShortRecord = 512;
    // Four bytes per position after the count, so the short path covers up to 127 positions: 4 +
    // 127 * 4 = 512. For "AB" with n = 3 the size is 16: count at 0, text at 4, zero unit at 8,
    // fonts at 10, colours at 13. The long path below writes the same layout, and the two must
    // stay alike.
    const size_t size = 4 + size_t(n) * 4;
    if (size <= kShortRecord && Indices.IsUniform()) {
        // The count and the characters are copied in the host's byte order, so another order must
        // not compile.
        static_assert(std::endian::native == std::endian::little);
        uint8_t record[kShortRecord];
        std::memcpy(record, &n, 4);
        std::memcpy(record + 4, Text.data(), units * 2);
        std::memset(record + 4 + units * 2, 0, (size_t(n) - units) * 2);
        std::memset(record + 4 + size_t(n) * 2, Indices.Font(0), size_t(n));
        std::memset(record + 4 + size_t(n) * 3, Indices.Color(0), size_t(n));
        writer.WriteBytes(record, int32_t(size));
        return 0;
    }
    writer.WriteInt(n);
    writer.WriteBytes(Text.data(), int32_t(units * 2));
    WriteRepeated(writer, 0, (size_t(n) - units) * 2);
    if (Indices.IsUniform()) {
        WriteRepeated(writer, Indices.Font(0), size_t(n));
        WriteRepeated(writer, Indices.Color(0), size_t(n));
    } else {
        // The mixed arrays are asked for in this branch alone, after IsUniform has said no.
        writer.WriteBytes(Indices.MixedFonts(), n);
        writer.WriteBytes(Indices.MixedColors(), n);
    }
    return 0;
}

void TDTextContent::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    writer.WriteWideString("String", Text.c_str());
    // The pair of position 0 stands for the whole text, so differences further on are lost in XML.
    writer.WriteReference("Font", Indices.Font(0));
    writer.WriteReference("Color", Indices.Color(0));
    writer.EndElement();
}

TDTextChar TDTextContent::GetCharAt(int position) const {
    TDTextChar record;
    // The length itself is a valid position. Stored pairs beyond it, left from a longer record,
    // cannot be reached here.
    if (position < 0 || position > GetLength())
        return record;
    record.Character = position < GetLength() ? Text[size_t(position)] : u'\0';
    record.FontIndex = Indices.Font(size_t(position));
    record.ColorIndex = Indices.Color(size_t(position));
    return record;
}

const TDTextAttributes* TDTextContent::GetTextAttributes() const {
    const TDTextRef* ref = TextRefOf(GetOwner());
    TDTextAttributes* made = TDTextAttributes::New(ref ? ref->GetFont(Indices.Font(0)) : nullptr,
                                                   ref ? ref->GetColor(Indices.Color(0)) : nullptr);
    // Ends the life of the pointer returned by the previous call.
    delete Cached;
    Cached = made;
    return Cached;
}

void TDTextContent::SetTextAttributes(const TDTextAttributes* attributes) {
    if (!attributes)
        attributes = DefaultAttributesOf(GetOwner());
    // The first character's values are the base, and merged belongs to this method, so it stays
    // usable after the old references are released.
    std::unique_ptr<TDTextAttributes> merged(TDTextAttributes::Clone(GetTextAttributes()));
    if (attributes) {
        merged->GetFont()->Apply(*attributes->GetFont());
        merged->GetColor()->Apply(*attributes->GetColor());
    }
    ReleaseAll();
    TDTextRef* ref = TextRefOf(GetOwner());
    // Counts the stored positions rather than the length, since ReleaseAll released that many and
    // Fill writes that many again.
    const int32_t n = int32_t(Indices.Size());
    const int32_t font = ref ? ref->AddFont(merged->GetFont(), n) : -1;
    const int32_t color = ref ? ref->AddColor(merged->GetColor(), n) : -1;
    Fill(font, color);
}

void TDTextContent::SetFont(const TDVirtualFont* font) {
    // A clone is needed because SetTextAttributes calls GetTextAttributes again, which deletes the
    // cached object.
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
    // A stored 0 means 1000, so it is expanded before delta is added: 0 with -50 gives 950, and
    // 950 with 50 gives 1000, stored as 0 again. The sum is formed in 64 bits so that a large
    // delta cannot overflow before the clamp.
    int64_t width = current == 0 ? 1000 : current;
    width = std::clamp<int64_t>(width + delta, 100, 10000);
    changed->GetFont()->Width = width == 1000 ? 0 : int32_t(width);
    SetTextAttributes(changed.get());
}

void TDTextContent::AddTextRefReferences() {
    TDTextRef* ref = TextRefOf(GetOwner());
    if (!ref)
        return;
    const size_t n = Indices.Size();
    if (Indices.IsUniform() && n > 0) {
        // Missing entries are replaced before counting, so that the references counted are the
        // ones ReleaseAll later gives back. A second call would count them all again.
        const uint8_t font = ref->HasFont(Indices.Font(0)) ? Indices.Font(0) : 0;
        const uint8_t color = ref->HasColor(Indices.Color(0)) ? Indices.Color(0) : 0;
        Indices.Assign(n, font, color);
        ref->AddFontReference(font, int32_t(n));
        ref->AddColorReference(color, int32_t(n));
        return;
    }
    // Mixed positions are checked one by one: if the table lacks font 9, that position becomes 0
    // and entry 0 gets the reference.
    for (size_t i = 0; i < n; ++i) {
        if (!ref->HasFont(Indices.Font(i)))
            Indices.SetFont(i, 0);
        ref->AddFontReference(Indices.Font(i), 1);
        if (!ref->HasColor(Indices.Color(i)))
            Indices.SetColor(i, 0);
        ref->AddColorReference(Indices.Color(i), 1);
    }
}

// Leaves the indices as they are, so the caller must refill them or be destroying the content; a
// second release would give back references no longer held.
void TDTextContent::ReleaseAll() {
    TDTextRef* ref = TextRefOf(GetOwner());
    if (!ref)
        return;
    // One release per run of equal indices, with the run's length as its count.
    Indices.ForEachFontRun([&](size_t, size_t count, uint8_t index) {
        // Font indices 2 2 5 release two references on entry 2 and one on entry 5.
        ref->ReleaseFontReference(index, int32_t(count));
    });
    Indices.ForEachColorRun([&](size_t, size_t count, uint8_t index) {
        ref->ReleaseColorReference(index, int32_t(count));
    });
}

// Never shrinks the positions: 5 stored pairs for "AB" stay 5, while a new content gets the length
// plus one. An index of -1 becomes 255.
void TDTextContent::Fill(int32_t fontIndex, int32_t colorIndex) {
    Indices.Assign(std::max(Indices.Size(), Text.size() + 1), uint8_t(fontIndex),
                   uint8_t(colorIndex));
}
