/*
 * Holds the description of a font as text tables store, compare and share it. Both reading
 * constructors end in Validate, which replaces a font that cannot be used; the writers put the
 * fields out in the form these constructors expect. Merge folds the fonts of a selection into one
 * with marks for what differs, and Apply takes over the values that carry no mark. Each
 * construction takes a new stamp from NewFontStamp, while IsEqual ignores stamps and reference
 * counts, so that equal fonts can share an entry.
 */
#include "marking/text/virtual_font.h"

#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "foundation/system/performance_counter.h"
#include "foundation/text/text_copy.h"

#include <atomic>
#include <cstring>

namespace {

constexpr int32_t kFallbackHeight = 3400;
constexpr int32_t kMaxHeight = 500000;
constexpr int32_t kMaxWidth = 100000;

// Any non-zero number becomes 1, since IsEqual compares the flags as numbers: a stored 5 and a
// stored 1 would otherwise make two different fonts.
uint8_t Flag(int32_t value) {
    return value != 0 ? 1 : 0;
}

// A mark once set stays: heights 3000 and 4000 give the mixed value, and a later 3000 leaves it
// there.
template <typename T> void Fold(T& mine, T other, T mixed) {
    if (mine != other)
        mine = mixed;
}

} // namespace

uint64_t NewFontStamp() {
    // The counter alone may answer the same value twice within its resolution; a replaced entry
    // must always be newer than the one it replaces.
    static std::atomic<uint64_t> last{0};
    const uint64_t now = GetPerformanceCounter();
    uint64_t previous = last.load(std::memory_order_relaxed);
    uint64_t next;
    // With last at 100, a counter of 250 gives 250 and one of 90 gives 101. When another thread
    // has stored first, the failed exchange loads its value into previous and the next round
    // counts on from there, so no two callers get the same stamp.
    do {
        next = now > previous ? now : previous + 1;
    } while (!last.compare_exchange_weak(previous, next, std::memory_order_relaxed));
    return next;
}

TDVirtualFont::TDVirtualFont() : Stamp(NewFontStamp()) {}

// The copy gets its own stamp and does not take over the reference count, which belongs to the
// source's users.
TDVirtualFont::TDVirtualFont(const TDVirtualFont& source)
    : TDAbstractWritable(), TDAbstractReadable(), TDPersistentData(), Height(source.Height),
      Width(source.Width), Italic(source.Italic), Bold(source.Bold), Underline(source.Underline),
      StrikeOut(source.StrikeOut), PitchAndFamily(source.PitchAndFamily),
      OutPrecision(source.OutPrecision), ClipPrecision(source.ClipPrecision),
      Quality(source.Quality), CharSet(source.CharSet), Plotter(source.Plotter),
      Stamp(NewFontStamp()) {
    std::memcpy(FaceName, source.FaceName, sizeof(FaceName));
}

TDVirtualFont::TDVirtualFont(TDBinaryReader& reader) : TDVirtualFont() {
    Height = reader.ReadInt();
    Width = reader.ReadInt();
    Italic = Flag(reader.ReadInt());
    Bold = Flag(reader.ReadInt());
    Underline = Flag(reader.ReadInt());
    StrikeOut = Flag(reader.ReadInt());
    PitchAndFamily = reader.ReadByte();
    OutPrecision = reader.ReadByte();
    ClipPrecision = reader.ReadByte();
    Quality = reader.ReadByte();
    CharSet = reader.ReadByte();
    reader.ReadString(FaceName, sizeof(FaceName));
    // Older records end at the face name; reading on would take bytes of whatever follows.
    if (reader.GetVersion() >= kVersionWithPlotter)
        Plotter = uint8_t(reader.ReadInt());
    Validate();
}

TDVirtualFont::TDVirtualFont(TDXmlReader& reader) : TDVirtualFont() {
    if (reader.EnterElement(kElementName)) {
        reader.ReadString("FaceName", FaceName, sizeof(FaceName));
        Height = reader.ReadInt("Height", 0);
        Width = reader.ReadInt("Width", 0);
        Italic = reader.ReadBool("Italic");
        Bold = reader.ReadBool("Bold");
        Underline = reader.ReadBool("Underline");
        StrikeOut = reader.ReadBool("StrikeOut");
        // WriteXml leaves these attributes out when they are 0, hence the fallback of 0.
        PitchAndFamily = uint8_t(reader.ReadHex("PitchAndFamily", 0));
        OutPrecision = uint8_t(reader.ReadHex("OutPrecision", 0));
        ClipPrecision = uint8_t(reader.ReadHex("ClipPrecision", 0));
        Quality = uint8_t(reader.ReadHex("Quality", 0));
        CharSet = uint8_t(reader.ReadInt("CharSet", 0));
        Plotter = reader.ReadBool("Plotter");
    }
    reader.LeaveElement();
    Validate();
}

int TDVirtualFont::WriteBinary(TDBinaryWriter& writer) const {
    writer.WriteInt(Height);
    writer.WriteInt(Width);
    writer.WriteInt(Italic);
    writer.WriteInt(Bold);
    writer.WriteInt(Underline);
    writer.WriteInt(StrikeOut);
    for (uint8_t byte : {PitchAndFamily, OutPrecision, ClipPrecision, Quality, CharSet})
        writer.WriteChar(char(byte));
    // The copy is cut at its last byte, so that WriteString finds an end even if FaceName fills
    // its array.
    char face[kFaceSize];
    std::memcpy(face, FaceName, sizeof(face));
    face[kFaceSize - 1] = 0;
    writer.WriteString(face);
    writer.WriteInt(Plotter);
    return 0;
}

void TDVirtualFont::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    char face[kFaceSize];
    std::memcpy(face, FaceName, sizeof(face));
    face[kFaceSize - 1] = 0;
    writer.WriteString("FaceName", face);
    writer.WriteInt("Height", Height);
    writer.WriteInt("Width", Width);
    writer.WriteBool("Italic", Italic != 0);
    writer.WriteBool("Bold", Bold != 0);
    writer.WriteBool("Underline", Underline != 0);
    writer.WriteBool("StrikeOut", StrikeOut != 0);
    const struct {
        const char* name;
        uint8_t value;
    } hexValues[] = {{"PitchAndFamily", PitchAndFamily},
                     {"OutPrecision", OutPrecision},
                     {"ClipPrecision", ClipPrecision},
                     {"Quality", Quality}};
    for (const auto& value : hexValues)
        if (value.value != 0)
            writer.WriteHex(value.name, value.value);
    if (CharSet != 0)
        writer.WriteInt("CharSet", CharSet);
    writer.WriteBool("Plotter", Plotter != 0);
    writer.EndElement();
}

// Leaves height 0, which Validate would replace; the stamp is not renewed.
void TDVirtualFont::Clear() {
    Height = Width = 0;
    Italic = Bold = Underline = StrikeOut = 0;
    PitchAndFamily = OutPrecision = ClipPrecision = Quality = CharSet = 0;
    std::memset(FaceName, 0, sizeof(FaceName));
    Plotter = 0;
    ReferenceCount = 0;
}

void TDVirtualFont::SetFaceName(const char* name) {
    // Clearing first leaves no rest of a longer name behind, but it also means that name must not
    // point into this font's own FaceName.
    std::memset(FaceName, 0, sizeof(FaceName));
    if (name)
        StrCopyA(FaceName, name, kFaceSize);
}

// A marked value leaves this font's own in place: a mixed height with Bold set changes the weight
// and keeps the height.
void TDVirtualFont::Apply(const TDVirtualFont& other) {
    if (other.Height != kMixedValue)
        Height = other.Height;
    if (other.Width != kMixedValue)
        Width = other.Width;
    uint8_t* mine[] = {&Italic, &Bold, &Underline, &StrikeOut, &Plotter};
    const uint8_t theirs[] = {other.Italic, other.Bold, other.Underline, other.StrikeOut,
                              other.Plotter};
    for (int i = 0; i < 5; ++i)
        if (theirs[i] != kMixedFlag)
            *mine[i] = theirs[i];
    if (other.FaceName[0] != 0) {
        // The local copy is ended at its last byte, and it survives the clearing in SetFaceName
        // when other is this font.
        char face[kFaceSize];
        std::memcpy(face, other.FaceName, sizeof(face));
        face[kFaceSize - 1] = 0;
        SetFaceName(face);
    }
    PitchAndFamily = other.PitchAndFamily;
    OutPrecision = other.OutPrecision;
    ClipPrecision = other.ClipPrecision;
    Quality = other.Quality;
    CharSet = other.CharSet;
}

void TDVirtualFont::Merge(const TDVirtualFont& other) {
    // An empty name is the mark for differing faces, and it stays: the next real name differs from
    // it too. The bytes below go with the face, so they are cleared together with it.
    if (std::strncmp(FaceName, other.FaceName, kFaceSize) != 0) {
        std::memset(FaceName, 0, sizeof(FaceName));
        PitchAndFamily = OutPrecision = ClipPrecision = Quality = CharSet = 0;
    }
    Fold(Height, other.Height, kMixedValue);
    Fold(Width, other.Width, kMixedValue);
    Fold(Italic, other.Italic, kMixedFlag);
    Fold(Bold, other.Bold, kMixedFlag);
    Fold(Underline, other.Underline, kMixedFlag);
    Fold(StrikeOut, other.StrikeOut, kMixedFlag);
    Fold(Plotter, other.Plotter, kMixedFlag);
}

bool TDVirtualFont::IsEqual(const TDVirtualFont& other) const {
    // The numbers first: a table search mostly meets fonts of another height or style, which
    // they tell apart without comparing the face names.
    return Height == other.Height && Width == other.Width && Italic == other.Italic &&
           Bold == other.Bold && Underline == other.Underline && StrikeOut == other.StrikeOut &&
           PitchAndFamily == other.PitchAndFamily && OutPrecision == other.OutPrecision &&
           ClipPrecision == other.ClipPrecision && Quality == other.Quality &&
           CharSet == other.CharSet && Plotter == other.Plotter &&
           std::strncmp(FaceName, other.FaceName, kFaceSize) == 0;
}

void TDVirtualFont::Validate() {
    // Underline and strike-out are real styles of the font dialog and the printer, and bytes
    // from 128 up are letters of the code page: neither makes a font unusable.
    bool usable = Height >= 1 && Height <= kMaxHeight && Width >= 0 && Width <= kMaxWidth;
    // The cast matters where char is signed: byte 233 would be -23 and fail as a control
    // character. An empty name passes.
    for (int i = 0; usable && i < kFaceSize && FaceName[i] != 0; ++i)
        usable = uint8_t(FaceName[i]) >= 32;
    if (usable)
        return;
    // Size, styles and face are replaced together, so a height of 500001 ends as 3400 in the
    // fallback face; the pitch, precision, quality and character set bytes and Plotter stay as
    // read.
    Height = kFallbackHeight;
    Width = 1000;
    Italic = Bold = Underline = StrikeOut = 0;
    SetFaceName("Modern");
}
