/*
 * Keeps glyph contours, characters and fonts in memory, transforms glyphs, and carries all three
 * through a binary record whose fields are read in the order they are written. A font record holds
 * its characters, and each character holds its code followed by its glyph as a tagged object.
 * Characters reach a font by reading or by AddCharacter, and both ways lead through
 * IndexCharacter, which fills the table that FindGlyph looks in. The index points at glyphs inside
 * the characters, so it is valid only while the font keeps those characters.
 */
#include "vector/fonts/vec_font.h"

#include "foundation/persistence/not_implemented.h"
#include "vector/geometry/geometry_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

// ---- TDVecGlyph ----

TDVecGlyph::TDVecGlyph(const TDVecGlyph& other)
    : TDAbstractWritable(), TDAbstractReadable(), TDPersistentData(), Advance(other.Advance),
      BaseLine(other.BaseLine) {
    const int n = other.Contours.GetCount();
    for (int i = 0; i < n; ++i)
        Contours.Add(new TDVecPolyCurve(*other.Contours.Get(i)));
}

namespace {

// Each coordinate is read in its own statement, which fixes the order x1, y1, x2, y2 that
// TDVecGlyph::WriteBinary uses.
TDMatLine ReadLine(TDBinaryReader& reader) {
    TDMatLine line;
    line.P1.X = reader.ReadDouble();
    line.P1.Y = reader.ReadDouble();
    line.P2.X = reader.ReadDouble();
    line.P2.Y = reader.ReadDouble();
    return line;
}

} // namespace

// Members are initialised in the order the class declares them, not the order listed here, so
// moving a field in the class would change how the record is read.
TDVecGlyph::TDVecGlyph(TDBinaryReader& reader)
    : Advance(reader.ReadDouble()), BaseLine(ReadLine(reader)), Contours(reader) {}

TDVecGlyph::TDVecGlyph(TDXmlReader&) {
    ThrowNotImplemented();
}

void TDVecGlyph::WriteXml(TDXmlWriter&) const {
    ThrowNotImplemented();
}

int TDVecGlyph::WriteBinary(TDBinaryWriter& writer) const {
    writer.WriteDouble(Advance);
    writer.WriteDouble(BaseLine.P1.X);
    writer.WriteDouble(BaseLine.P1.Y);
    writer.WriteDouble(BaseLine.P2.X);
    writer.WriteDouble(BaseLine.P2.Y);
    return Contours.WriteBinary(writer);
}

// Exchanges the contour arrays without cloning a curve, which lets a reading character take over a
// glyph that was built on the heap.
void TDVecGlyph::Swap(TDVecGlyph& other) noexcept {
    std::swap(Advance, other.Advance);
    std::swap(BaseLine, other.BaseLine);
    Contours.Swap(other.Contours);
}

void TDVecGlyph::AddContour(TDVecPolyCurve* contour) {
    // Null is dropped because the loops over Contours dereference each entry unchecked.
    if (contour)
        Contours.Add(contour);
}

// The x extent is taken once, at the call, so contours added later do not widen the line.
void TDVecGlyph::SetBaseLine(double y) {
    const TDMatQuad box = GetBoundingCorners();
    BaseLine = TDMatLine(TDMatPoint(box.P1.X, y), TDMatPoint(box.P2.X, y));
}

void TDVecGlyph::SetColor(int32_t color) {
    for (int i = 0; i < Contours.GetCount(); ++i)
        Contours.Get(i)->SetColor(color);
}

void TDVecGlyph::Draw(TDGraphicEngine* engine, bool xorMode, uint32_t resolution,
                      double penWidth) const {
    for (int i = 0; i < Contours.GetCount(); ++i)
        Contours.Get(i)->DrawWithResolution(engine, xorMode, resolution, true, penWidth);
}

bool TDVecGlyph::HitTest(TDGraphicEngine* engine, int32_t x, int32_t y, int32_t tolerance) const {
    for (int i = 0; i < Contours.GetCount(); ++i)
        if (Contours.Get(i)->HitTest(engine, double(x), double(y), tolerance))
            return true;
    return false;
}

void TDVecGlyph::Move(double dx, double dy) {
    // An empty glyph keeps its base line where it is; otherwise the line follows the contours.
    // Advance is left alone here, as in Rotate and Scale.
    if (IsEmpty())
        return;
    for (int i = 0; i < Contours.GetCount(); ++i)
        Contours.Get(i)->Move(dx, dy);
    BaseLine.Move(dx, dy);
}

void TDVecGlyph::Rotate(double cx, double cy, double degrees) {
    if (IsEmpty())
        return;
    for (int i = 0; i < Contours.GetCount(); ++i)
        Contours.Get(i)->Rotate(cx, cy, degrees);
    BaseLine.RotateAbout(TDMatPoint(cx, cy), degrees);
}

void TDVecGlyph::Scale(double cx, double cy, double sx, double sy) {
    if (IsEmpty())
        return;
    for (int i = 0; i < Contours.GetCount(); ++i)
        Contours.Get(i)->Scale(cx, cy, sx, sy);
    BaseLine.ScaleAbout(TDMatPoint(cx, cy), sx, sy);
}

void TDVecGlyph::Incline(double degrees, double direction) {
    if (degrees >= 90.0 || degrees <= -90.0)
        return;
    const double radians = degrees * M_PI / 180.0;
    const double s = std::sin(radians);
    const double c = std::cos(radians);
    // Also catches angles so small that their cosine rounds to 1, for which the shift below would
    // be 0.
    if (s == 0.0 || std::fabs(s) == 1.0 || c == 0.0 || std::fabs(c) == 1.0)
        return;
    const double h = GetHeight();
    if (IsNearlyEqual(h, 0.0, 4))
        return;
    // This is height times the tangent of the angle, without its sign, which the next step
    // restores. At 45 degrees and height 10 it is 10, so factor becomes 1; at -45 degrees factor
    // is -1. The height cancels out in factor, but a height near zero would spoil the division,
    // hence the test above.
    double shift = std::sqrt((1.0 - c * c) * h * h / (c * c));
    if (degrees < 0)
        shift = -shift;
    shift *= direction;
    const double factor = shift / h;
    for (int i = 0; i < Contours.GetCount(); ++i)
        Contours.Get(i)->ShearHorizontally(BaseLine.P1.Y, factor);
}

TDMatQuad TDVecGlyph::GetBoundingCorners() const {
    TDMatQuad quad;
    const int n = Contours.GetCount();
    if (n == 0)
        return quad;
    // The extremes start inverted so that the first corner replaces them.
    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = -minX, maxY = -minX;
    for (int i = 0; i < n; ++i) {
        const TDMatQuad box = Contours.Get(i)->GetBoundingCorners();
        // All four corners are compared, so nothing depends on the order in which a contour
        // reports them. Boxes (0, 0)-(4, 10) and (3, -2)-(6, 5) together give (0, -2)-(6, 10).
        for (const TDMatPoint& p : {box.P1, box.P2, box.P3, box.P4}) {
            minX = std::min(minX, p.X);
            maxX = std::max(maxX, p.X);
            minY = std::min(minY, p.Y);
            maxY = std::max(maxY, p.Y);
        }
    }
    // GetHeight relies on P1 and P3 being opposite corners, and SetBaseLine on P1 and P2 spanning
    // the width.
    quad.P1 = TDMatPoint(minX, minY);
    quad.P2 = TDMatPoint(maxX, minY);
    quad.P3 = TDMatPoint(maxX, maxY);
    quad.P4 = TDMatPoint(minX, maxY);
    return quad;
}

double TDVecGlyph::GetHeight() const {
    const TDMatQuad box = GetBoundingCorners();
    return box.P3.Y - box.P1.Y;
}

// ---- TDVecCharacter ----

TDVecCharacter::TDVecCharacter() = default;

TDVecCharacter::TDVecCharacter(const TDVecCharacter& other)
    : TDAbstractWritable(), TDAbstractReadable(), TDPersistentData(), Code(other.Code),
      Glyph(other.Glyph) {}

TDVecCharacter::TDVecCharacter(TDBinaryReader& reader) : Code(reader.ReadUShort()) {
    if (reader.Failed())
        return;
    // The pointer owns whatever was read, so an object of another class is freed here too. A glyph
    // gives up its contents by Swap and its shell is then deleted.
    std::unique_ptr<TDAbstractReadable> object(reader.ReadTaggedObject());
    if (auto* glyph = dynamic_cast<TDVecGlyph*>(object.get()))
        Glyph.Swap(*glyph);
    else if (object)
        reader.SetFailed();
}

TDVecCharacter::TDVecCharacter(TDXmlReader&) {
    ThrowNotImplemented();
}

TDVecCharacter::~TDVecCharacter() = default;

void TDVecCharacter::WriteXml(TDXmlWriter&) const {
    ThrowNotImplemented();
}

int TDVecCharacter::WriteBinary(TDBinaryWriter& writer) const {
    writer.WriteUShort(Code);
    return writer.WriteTaggedObject(&Glyph);
}

// ---- TDVecFont ----

TDVecFont::TDVecFont(TDBinaryReader& reader)
    : LineHeight(reader.ReadDouble()), BaseLine(reader.ReadDouble()),
      SpaceWidth(reader.ReadDouble()) {
    reader.ReadString(Name, kNameSize);
    if (reader.Failed())
        return;
    // Read into a temporary array first, so that each character passes through Add and
    // IndexCharacter. Going in ascending order keeps the first of several characters with the same
    // code in the index.
    TDVecCharacterArray characters(reader);
    const int n = characters.GetCount();
    for (int i = 0; i < n; ++i) {
        TDVecCharacter* character = characters.Detach(i);
        if (Characters.Add(character))
            IndexCharacter(character);
    }
}

TDVecFont::TDVecFont(TDXmlReader&) {
    ThrowNotImplemented();
}

void TDVecFont::WriteXml(TDXmlWriter&) const {
    ThrowNotImplemented();
}

int TDVecFont::WriteBinary(TDBinaryWriter& writer) const {
    writer.WriteDouble(LineHeight);
    writer.WriteDouble(BaseLine);
    writer.WriteDouble(SpaceWidth);
    writer.WriteString(Name);
    return Characters.WriteBinary(writer);
}

void TDVecFont::SetName(const char* name) {
    // The length is capped at 31 so the terminator fits: a name of 40 characters fills Name[0] to
    // Name[30] and the zero goes to Name[31].
    const size_t length = name ? strnlen(name, kNameSize - 1) : 0;
    if (length)
        std::memcpy(Name, name, length);
    Name[length] = 0;
}

void TDVecFont::AddCharacter(TDVecCharacter* character) {
    if (character && Characters.Add(character))
        IndexCharacter(character);
}

void TDVecFont::IndexCharacter(const TDVecCharacter* character) {
    if (!character)
        return;
    // The high byte of the code picks the page and the low byte the slot: code 0x0141 goes to page
    // 1, slot 0x41. The code is read only now, so a later SetCode on the character does not move
    // its entry.
    std::unique_ptr<const TDVecGlyph*[]>& page = GlyphIndex[character->GetCode() >> 8];
    // make_unique clears the new page, so codes without a character read as null in FindGlyph.
    if (!page)
        page = std::make_unique<const TDVecGlyph*[]>(256);
    const TDVecGlyph*& slot = page[character->GetCode() & 0xFF];
    // A slot already taken is kept, so a later character with the same code stays in the list but
    // is not found by code.
    if (!slot)
        slot = character->GetGlyph();
}

const TDVecGlyph* TDVecFont::FindGlyph(uint16_t code) const {
    const std::unique_ptr<const TDVecGlyph*[]>& page = GlyphIndex[code >> 8];
    return page ? page[code & 0xFF] : nullptr;
}
