/*
 * Keeps a text's attributes together with one placed glyph copy per character that has a glyph in
 * the font. Layout builds these copies from Text, Font and the attributes; drawing and hit testing
 * read them, while moves and turns shift them directly without a new layout. Scaling changes the
 * factors and then lays out again. MeasureText does not read the copies but repeats the same
 * placing on temporary ones, so Layout and MeasureText must change together. The setters for
 * attributes leave the glyphs stale until Layout or Update runs, and the reading constructors end
 * with a font lookup and a layout.
 */
#include "vector/texts/vec_text.h"

#include "foundation/containers/memory.h"
#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/xml_reader.h"
#include "foundation/persistence/xml_writer.h"
#include "foundation/text/code_page_helpers.h"
#include "vector/fonts/font_manager.h"
#include "vector/geometry/geometry_helpers.h"
#include "vector/geometry/graphic_engine.h"
#include "vector/geometry/name_tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// From this version on a record holds its text as wide characters, before it as an ANSI string.
constexpr uint32_t kWideTextVersion = 0x04000000;
// Below this version a record has no vertical alignment. The value lies under kWideTextVersion, so
// a record with wide text has the alignment too.
constexpr uint32_t kVerticalAlignmentVersion = 0x02010300;
constexpr double kPi180 = 0.017453292519943295;

// The converter's buffer belongs to this function and is freed here; a null result becomes an
// empty text.
std::u16string AnsiToText(const char* source) {
    char16_t* wide = AnsiToWideAlloc(source);
    std::u16string text = wide ? std::u16string(wide) : std::u16string();
    MemFreeT(wide);
    return text;
}

} // namespace

TDVecText::TDVecText() : TDVecText(uint8_t(kVecText)) {}

TDVecText::TDVecText(uint8_t objectType) : TDVecObject(objectType) {}

// FontHold is copied along with Font, so the copy keeps a shared font alive on its own, even when
// the source text goes first.
TDVecText::TDVecText(const TDVecText& other)
    : TDAbstractWritable(), TDAbstractReadable(), TDVecObject(other), OriginX(other.OriginX),
      OriginY(other.OriginY), ScaleX(other.ScaleX), ScaleY(other.ScaleY), Angle(other.Angle),
      Incline(other.Incline), LineSpacing(other.LineSpacing), CharSpacing(other.CharSpacing),
      LineWidth(other.LineWidth), Vertical(other.Vertical), Underline(other.Underline),
      Justification(other.Justification), VerticalAlignment(other.VerticalAlignment),
      Resolution(other.Resolution), Font(other.Font), FontHold(other.FontHold), Text(other.Text),
      Glyphs(other.Glyphs), GlyphLines(other.GlyphLines) {
    std::memcpy(FontName, other.FontName, sizeof(FontName));
}

// The layout runs in this constructor's body, where a virtual call reaches TDVecText::Layout and
// not an override. A derived text therefore starts from the DeferLayout constructor and attaches
// the font once its own fields are read.
TDVecText::TDVecText(TDBinaryReader& reader) : TDVecText(reader, DeferLayout{}) {
    AttachFont();
}

// The reads must keep the order of WriteBinary, as the record carries no keys. LineWidth is not in
// the record and keeps its default of 0.
TDVecText::TDVecText(TDBinaryReader& reader, DeferLayout) : TDVecObject(reader) {
    const uint32_t version = reader.GetVersion();
    OriginX = reader.ReadDouble();
    OriginY = reader.ReadDouble();
    ScaleX = reader.ReadDouble();
    ScaleY = reader.ReadDouble();
    Angle = reader.ReadDouble();
    Incline = reader.ReadDouble();
    LineSpacing = reader.ReadDouble();
    CharSpacing = reader.ReadDouble();
    Vertical = reader.ReadBool();
    Underline = reader.ReadBool();
    Justification = int8_t(reader.ReadInt());
    Resolution = reader.ReadInt();
    reader.ReadString(FontName, kNameSize);
    if (version >= kWideTextVersion) {
        char16_t* wide = reader.ReadWideStringDup();
        Text = wide ? std::u16string(wide) : std::u16string();
        MemFreeT(wide);
    } else {
        char* ansi = reader.ReadStringDup();
        Text = AnsiToText(ansi);
        MemFreeT(ansi);
    }
    // Comes after the text in the record. An older record ends before it, so reading it without
    // the version test would take bytes that belong to whatever follows.
    VerticalAlignment = version >= kVerticalAlignmentVersion ? int8_t(reader.ReadInt()) : 0;
}

TDVecText::TDVecText(TDXmlReader& reader) : TDVecText(reader, DeferLayout{}) {
    reader.EnterElement(kElementName);
    ReadXmlTextKeys(reader);
    reader.LeaveElement();
    AttachFont();
}

TDVecText::TDVecText(TDXmlReader& reader, DeferLayout) : TDVecObject(reader) {}

// The wide copy is freed here, the UTF-8 string is not, as it stays with the reader. Without a
// Text element, Text keeps its value, which is empty in a new object.
void TDVecText::ReadXmlTextKeys(TDXmlReader& reader) {
    ReadXmlAttributes(reader);
    const char* utf8 = reader.GetElementText("Text");
    if (utf8) {
        char16_t* wide = Utf8ToWideAlloc(utf8);
        Text = wide ? std::u16string(wide) : std::u16string();
        MemFreeT(wide);
    }
    reader.ReadString("FontName", FontName, kNameSize);
    OriginX = reader.ReadDouble("OriginX");
    OriginY = reader.ReadDouble("OriginY");
    ScaleX = reader.ReadDouble("ScaleX");
    ScaleY = reader.ReadDouble("ScaleY");
    Angle = reader.ReadDouble("Angle");
    Incline = reader.ReadDouble("Incline");
    LineSpacing = reader.ReadDouble("LineSpacing");
    CharSpacing = reader.ReadDouble("CharSpacing");
    Vertical = reader.ReadBool("Vertical");
    Underline = reader.ReadBool("Underline");
    Justification = ReadEnumAttribute(EnumTextJustificationNames, reader, "Justification", 0);
    VerticalAlignment =
        ReadEnumAttribute(EnumTextVerticalAlignmentNames, reader, "VerticalAlignment", 0);
    Resolution = reader.ReadInt("Resolution", 0);
}

// When no font is found, Font is null and Layout yields no glyphs; the text and the font name are
// still kept and written back.
void TDVecText::AttachFont() {
    HoldFont(TDFontManager::GetInstance()->FindFont(FontName, 0));
    Layout();
}

void TDVecText::HoldFont(TDVecFont* font) {
    Font = font;
    // The lock gives an empty pointer for a font that no shared_ptr owns, where shared_from_this
    // would throw. Such a font must outlive the text, because Font is then a bare pointer.
    FontHold = font ? font->weak_from_this().lock() : nullptr;
}

// Writes the newest form, with wide text and vertical alignment, so the writer's version must be
// at least kWideTextVersion for the binary constructor to read it back.
int TDVecText::WriteBinary(TDBinaryWriter& writer) const {
    TDVecObject::WriteBinary(writer);
    for (double v : {OriginX, OriginY, ScaleX, ScaleY, Angle, Incline, LineSpacing, CharSpacing})
        writer.WriteDouble(v);
    writer.WriteBool(Vertical);
    writer.WriteBool(Underline);
    writer.WriteInt(Justification);
    writer.WriteInt(Resolution);
    writer.WriteString(FontName);
    writer.WriteWideString(Text.c_str());
    writer.WriteInt(VerticalAlignment);
    return 0;
}

void TDVecText::WriteXml(TDXmlWriter& writer) const {
    writer.BeginElement(kElementName);
    WriteXmlTextKeys(writer);
    writer.EndElement();
}

void TDVecText::WriteXmlTextKeys(TDXmlWriter& writer) const {
    WriteXmlAttributes(writer);
    writer.WriteWideString("Text", Text.c_str());
    writer.WriteString("FontName", FontName);
    writer.WriteDouble("OriginX", OriginX);
    writer.WriteDouble("OriginY", OriginY);
    writer.WriteDouble("ScaleX", ScaleX);
    writer.WriteDouble("ScaleY", ScaleY);
    writer.WriteDouble("Angle", Angle);
    writer.WriteDouble("Incline", Incline);
    writer.WriteDouble("LineSpacing", LineSpacing);
    writer.WriteDouble("CharSpacing", CharSpacing);
    writer.WriteBool("Vertical", Vertical);
    writer.WriteBool("Underline", Underline);
    WriteEnumAttribute(EnumTextJustificationNames, writer, "Justification", Justification);
    WriteEnumAttribute(EnumTextVerticalAlignmentNames, writer, "VerticalAlignment",
                       VerticalAlignment);
    writer.WriteInt("Resolution", Resolution);
}

void TDVecText::SetText(const char16_t* text) {
    Text = text ? std::u16string(text) : std::u16string();
    Layout();
}

void TDVecText::SetTextAnsi(const char* text) {
    const std::u16string wide = AnsiToText(text);
    SetText(wide.c_str());
}

// Changes only the name; Font stays as it was until HoldFont or AttachFont sets it. A longer name
// is cut to kNameSize - 1 characters, and the cleared array supplies the closing zero.
void TDVecText::SetFontName(const char* name) {
    std::memset(FontName, 0, sizeof(FontName));
    if (name)
        std::strncpy(FontName, name, kNameSize - 1);
}

void TDVecText::SetAttributes(const TDVecTextAttributes& a) {
    LineWidth = a.LineWidth;
    AssignAttributes(a);
}

void TDVecText::AssignAttributes(const TDVecTextAttributes& a) {
    ScaleX = a.ScaleX;
    ScaleY = a.ScaleY;
    Angle = a.Angle;
    Incline = a.Incline;
    LineSpacing = a.LineSpacing;
    CharSpacing = a.CharSpacing;
    Vertical = a.Vertical != 0;
    Underline = a.Underline != 0;
    HoldFont(a.Font);
    // The two virtual setters have to follow the scales and the angle, since an override may
    // correct these: in a frame text a changed value makes both scales positive and the angle 0.
    // Assigned afterwards, the record's values would undo that.
    SetJustification(a.Justification);
    SetVerticalAlignment(a.VerticalAlignment);
    // 0 to 8 are kept; 9 or -1, for example, becomes 4.
    Resolution = a.Resolution > 8 || a.Resolution < 0 ? 4 : a.Resolution;
    // The last byte of the local copy stays zero, so SetFontName finds an end even when the
    // record's name fills its whole array.
    char name[kNameSize] = {};
    std::memcpy(name, a.FontName, kNameSize - 1);
    SetFontName(name);
}

void TDVecText::GetAttributes(TDVecTextAttributes& a) const {
    a.ScaleX = ScaleX;
    a.ScaleY = ScaleY;
    a.Angle = Angle;
    a.Incline = Incline;
    a.LineSpacing = LineSpacing;
    a.CharSpacing = CharSpacing;
    a.Vertical = Vertical ? 1 : 0;
    a.Underline = Underline ? 1 : 0;
    a.Justification = Justification;
    a.VerticalAlignment = VerticalAlignment;
    a.Resolution = Resolution;
    std::memcpy(a.FontName, FontName, sizeof(a.FontName));
    // Passed on as a bare pointer without a share in the font, so it is good only as long as
    // something else keeps the font alive.
    a.Font = Font;
    a.ScaleDependency = true;
    a.LineWidth = LineWidth;
}

// Shifts the glyphs by the difference between new and old origin, so the origin must still hold
// its old value during the loop. Everything in a layout is placed relative to the origin, which is
// why a plain shift is enough.
void TDVecText::SetOriginDirect(double x, double y) {
    const double dx = x - OriginX;
    const double dy = y - OriginY;
    const int n = Glyphs.GetCount();
    for (int i = 0; i < n; ++i)
        Glyphs.Get(i)->Move(dx, dy);
    OriginX = x;
    OriginY = y;
}

void TDVecText::Layout() {
    // Pointers obtained from GetGlyph do not survive this. GlyphLines is cleared with the glyphs
    // because the two run in parallel, index by index.
    Glyphs.DeleteAll();
    GlyphLines.clear();
    if (Text.empty())
        return;
    const int n = int(Text.size());
    const int lines = 1 + int(std::count(Text.begin(), Text.end(), u'\n'));
    // Lines count from 1, so entry 0 stays unused.
    std::vector<double> widths(size_t(lines) + 1, 0.0);
    double x = 0.0;
    double y = 0.0;
    int line = 1;
    for (int k = 0; k < n; ++k) {
        const char16_t c = Text[size_t(k)];
        if (c == u'\n') {
            widths[size_t(line)] = x;
            y += (Font ? Font->GetLineHeight() : 0.0) + LineSpacing;
            x = 0.0;
            ++line;
        } else if (const TDVecGlyph* found = Font ? Font->FindGlyph(c) : nullptr) {
            // The pen runs in unscaled units from the origin. Scaling about the origin later
            // stretches the advances, the character spacing and the line steps as well: a pen at
            // 10 ends up 20 from the origin at ScaleX 2.
            const double penX = OriginX + x;
            const double penY = OriginY + y;
            // A glyph without ink, such as a blank, advances by the font's space width. Its copy
            // is still added, whereas a character missing from the font adds neither a glyph nor
            // any width.
            const double advance = found->IsEmpty() ? Font->GetSpaceWidth() : found->GetAdvance();
            x += advance + CharSpacing;
            TDVecGlyph* glyph = found->NewCopy();
            glyph->Move(penX, penY);
            Glyphs.Add(glyph);
            GlyphLines.push_back(line);
        }
        // Stands outside the branches so that the last line gets its width whatever its last
        // character is. After a closing line break, line and x already belong to the new, empty
        // line, which gets 0.
        if (k == n - 1)
            widths[size_t(line)] = x;
    }
    const int count = Glyphs.GetCount();
    // Shifts each line by its gap to the widest one, wholly for 2 and by half for 1. With a widest
    // line of 100, a line of 60 moves by 40 or by 20. This must come before scaling, as the widths
    // are unscaled.
    if ((Justification == 1 || Justification == 2) && lines > 1) {
        const double widest = *std::max_element(widths.begin() + 1, widths.end());
        const double share = Justification == 2 ? 1.0 : 0.5;
        for (int i = 0; i < count; ++i)
            Glyphs.Get(i)->Move((widest - widths[size_t(GlyphLines[size_t(i)])]) * share, 0.0);
    }
    // The turn comes last: the scale works along the drawing axes, and these match the text's own
    // axes only while the glyph is unrotated.
    for (int i = 0; i < count; ++i) {
        TDVecGlyph* glyph = Glyphs.Get(i);
        InclineAndScale(*glyph);
        if (Angle != 0.0) // a turn by 0 only rounds
            glyph->Rotate(OriginX, OriginY, Angle);
    }
}

void TDVecText::InclineAndScale(TDVecGlyph& glyph) const {
    if (Incline != 0.0) // an incline of 0 leaves the glyph as it is
        glyph.Incline(Incline, ScaleY != 0.0 ? 1.0 : 0.0);
    if (ScaleX != 1.0 || ScaleY != 1.0) // a scale by 1 only rounds
        glyph.Scale(OriginX, OriginY, ScaleX, ScaleY);
}

// Walks the text as Layout does, but leaves out the turn until the box is complete, so the box
// lies close around the text at any angle.
void TDVecText::MeasureText(TDMatQuad& quad, TDMatPoint& size) const {
    double width = 0.0;
    double widest = 0.0;
    double height = 0.0;
    double y = 0.0;
    bool any = false;
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    const double lineStep = (Font ? Font->GetLineHeight() : 0.0) + LineSpacing;
    for (const char16_t c : Text) {
        if (c == u'\n') {
            height += lineStep;
            y += lineStep;
            widest = std::max(widest, width);
            width = 0.0;
            continue;
        }
        const TDVecGlyph* found = Font ? Font->FindGlyph(c) : nullptr;
        if (!found)
            continue;
        const double advance = found->IsEmpty() ? Font->GetSpaceWidth() : found->GetAdvance();
        if (!found->IsEmpty()) {
            std::unique_ptr<TDVecGlyph> glyph(found->NewCopy());
            glyph->Move(OriginX + width, OriginY + y);
            InclineAndScale(*glyph);
            const TDMatQuad q = glyph->GetBoundingCorners();
            for (const TDMatPoint& p : {q.P1, q.P2, q.P3, q.P4}) {
                // The first corner starts the box; starting from the zeros would stretch it to the
                // point (0, 0).
                if (!any) {
                    minX = maxX = p.X;
                    minY = maxY = p.Y;
                    any = true;
                }
                minX = std::min(minX, p.X);
                maxX = std::max(maxX, p.X);
                minY = std::min(minY, p.Y);
                maxY = std::max(maxY, p.Y);
            }
        }
        width += advance + CharSpacing;
    }
    widest = std::max(widest, width);
    // Adds the last line, which no line break closes. Two lines with a line height of 10 and a
    // spacing of 1 give 22.
    if (Font)
        height += lineStep;
    size = TDMatPoint(std::trunc(widest * ScaleX), std::trunc(height * ScaleY));
    quad = TDMatQuad();
    if (any) {
        quad.P1 = TDMatPoint(minX, minY);
        quad.P2 = TDMatPoint(maxX, minY);
        quad.P3 = TDMatPoint(maxX, maxY);
        quad.P4 = TDMatPoint(minX, maxY);
        quad.RotateAbout(TDMatPoint(OriginX, OriginY), Angle);
    }
}

RECT TDVecText::GetTextExtent() const {
    TDMatQuad quad;
    TDMatPoint size;
    MeasureText(quad, size);
    // A font's or the text's measures may take the text beyond the range of a length.
    RECT r{};
    r.left = TruncateToInt(size.X);
    r.top = TruncateToInt(size.Y);
    return r;
}

void TDVecText::Draw(TDGraphicEngine* engine, bool xorMode) const {
    if (!engine)
        return;
    TDVecObject::Draw(engine, xorMode);
    DrawGlyphs(engine, xorMode, LineWidth);
}

void TDVecText::DrawGlyphs(TDGraphicEngine* engine, bool xorMode, double penWidth) const {
    const int n = Glyphs.GetCount();
    for (int i = 0; i < n; ++i) {
        TDVecGlyph* glyph = Glyphs.Get(i);
        glyph->SetColor(GetColor());
        glyph->Draw(engine, xorMode, uint32_t(Resolution), penWidth);
    }
}

void TDVecText::DrawNodes(TDGraphicEngine* engine) const {
    if (!engine)
        return;
    DrawFrameNodesAndCenter(engine);
    engine->DrawNodeImage(OriginX, OriginY, kNodeControl, false);
}

// False means that a text offers no outline; the list pointer is left as the caller passed it.
bool TDVecText::GetOutline(TDMatVarPointArrayList*&) const {
    return false;
}

bool TDVecText::HitTest(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const {
    // The glyphs take the probe in whole micrometres: one beyond that range (or not a number)
    // hits no glyph.
    constexpr double kLow = double(std::numeric_limits<int32_t>::min());
    constexpr double kHigh = double(std::numeric_limits<int32_t>::max());
    // Written as a negated range test because comparisons with a NaN are false, so a NaN ends here
    // too and never reaches the integer conversion.
    if (!(x >= kLow && x <= kHigh && y >= kLow && y <= kHigh))
        return false;
    const int32_t px = int32_t(std::trunc(x));
    const int32_t py = int32_t(std::trunc(y));
    const int n = Glyphs.GetCount();
    for (int i = 0; i < n; ++i)
        if (Glyphs.Get(i)->HitTest(engine, px, py, tolerance))
            return true;
    return false;
}

int TDVecText::HitNode(TDGraphicEngine* engine, double x, double y, int32_t tolerance) const {
    return HitFrameHandle(engine, x, y, tolerance);
}

void TDVecText::Move(double dx, double dy) {
    if (!LockSize)
        SetOriginDirect(OriginX + dx, OriginY + dy);
}

// The resize ends in the virtual Scale, which tests LockResize, so either lock stops a dragged
// handle.
void TDVecText::MoveNode(int index, double dx, double dy, const TDMatPoint&) {
    if (!LockSize)
        ResizeByHandle(GetBoundingCorners(), index, dx, dy);
}

// Even indexes are corners and odd ones edge midpoints, going round the frame, so the opposite
// point is four places on: for corner 0 it is corner 4, P3.
void TDVecText::ResizeByHandle(const TDMatQuad& q, int index, double dx, double dy) {
    if (index < 0 || index > 7)
        return;
    const TDMatQuad m = q.GetEdgeMidpoints();
    // The dragged point and the fixed point opposite it.
    const TDMatPoint* dragged[] = {&q.P1, &m.P1, &q.P2, &m.P2, &q.P3, &m.P3, &q.P4, &m.P4};
    const TDMatPoint h = *dragged[index];
    const TDMatPoint o = *dragged[(index + 4) % 8];
    // The factor is the new distance to the fixed point divided by the old one. With the fixed
    // point at 0 and the handle at 100, a drag by 50 gives -150 / -100 = 1.5. A distance of 0 on
    // an axis gives 1, which avoids the division and leaves that axis alone.
    const double fx = o.X - h.X == 0.0 ? 1.0 : (o.X - (h.X + dx)) / (o.X - h.X);
    const double fy = o.Y - h.Y == 0.0 ? 1.0 : (o.Y - (h.Y + dy)) / (o.Y - h.Y);
    const double s = std::sin(Angle * kPi180);
    const double c = std::cos(Angle * kPi180);
    // Both sine and cosine are tested because rounding spoils one of them: at 180 degrees the sine
    // is not exactly 0, but the cosine is exactly -1. At angles that are neither level nor upright
    // the drag has no effect.
    const bool level = s == 0.0 || c == 1.0 || c == -1.0;
    const bool upright = s == 1.0 || s == -1.0 || c == 0.0;
    if (index % 2 == 0) {
        if (level || upright)
            Scale(o.X, o.Y, fx, fy);
    } else if (index == 1 || index == 5) {
        // This pair of edges faces the drawing's Y axis in a level text and its X axis in an
        // upright one, so the drag counts on that axis only. The other pair below is the reverse.
        if (level)
            Scale(o.X, o.Y, 1.0, fy);
        else if (upright)
            Scale(o.X, o.Y, fx, 1.0);
    } else {
        if (level)
            Scale(o.X, o.Y, fx, 1.0);
        else if (upright)
            Scale(o.X, o.Y, 1.0, fy);
    }
}

void TDVecText::Rotate(double cx, double cy, double degrees) {
    if (!LockSize)
        RotateText(cx, cy, degrees);
}

// Moving the origin along its circle and then turning the glyphs about the new origin equals one
// turn about (cx, cy). An origin at (10, 0) turned by 90 about (0, 0) goes to (0, 10). Angle may
// leave its range here; Update brings it back.
void TDVecText::RotateText(double cx, double cy, double degrees) {
    const double t = degrees * kPi180;
    const double c = std::cos(t);
    const double s = std::sin(t);
    const double x = cx + c * (OriginX - cx) - s * (OriginY - cy);
    const double y = cy + s * (OriginX - cx) + c * (OriginY - cy);
    SetOriginDirect(x, y);
    const int n = Glyphs.GetCount();
    for (int i = 0; i < n; ++i)
        Glyphs.Get(i)->Rotate(OriginX, OriginY, degrees);
    Angle += degrees;
}

// This and TranslateFromOrigin undo each other when given the same point, and neither asks for
// LockSize.
void TDVecText::TranslateToOrigin(double x, double y) {
    SetOriginDirect(OriginX - x, OriginY - y);
}

void TDVecText::TranslateFromOrigin(double x, double y) {
    SetOriginDirect(OriginX + x, OriginY + y);
}

void TDVecText::Scale(double cx, double cy, double sx, double sy) {
    // A factor of 0 would make ScaleX or ScaleY 0 for good, since later factors are only
    // multiplied onto it.
    if (LockResize || IsNearlyEqual(sx, 0.0, 4) || IsNearlyEqual(sy, 0.0, 4))
        return;
    ScaleText(cx, cy, sx, sy);
    Layout();
}

void TDVecText::ScaleText(double cx, double cy, double sx, double sy) {
    // The glyphs only move with the origin here and keep their old size; the layout that Scale
    // runs next rebuilds them with the new factors.
    SetOriginDirect((1.0 - sx) * cx + sx * OriginX, (1.0 - sy) * cy + sy * OriginY);
    const double s = std::sin(Angle * kPi180);
    const double c = std::cos(Angle * kPi180);
    if (s == 0.0 || c == 1.0 || c == -1.0) {
        ScaleX *= sx;
        ScaleY *= sy;
    } else {
        // The factors are meant along the drawing axes. In a text turned by 90 degrees the lines
        // run along Y, so sy stretches their length and belongs to ScaleX.
        ScaleX *= sy;
        ScaleY *= sx;
    }
}

TDMatQuad TDVecText::GetBoundingCorners() const {
    TDMatQuad quad;
    TDMatPoint size;
    MeasureText(quad, size);
    return quad;
}

// The middle of the diagonal is the centre of the box at any angle. A text without ink gives (0,
// 0), wherever its origin lies.
TDMatPoint TDVecText::GetCenter() const {
    const TDMatQuad q = GetBoundingCorners();
    return TDMatPoint((q.P1.X + q.P3.X) / 2.0, (q.P1.Y + q.P3.Y) / 2.0);
}

// The angle is reduced before the layout uses it, and the notification comes last, when the glyphs
// match the attributes again.
void TDVecText::Update() {
    NormalizeAngle();
    Layout();
    NotifyChanged();
}

void TDVecText::NormalizeAngle() {
    // An infinite angle would never leave the loops below, as taking 360 from it changes nothing.
    if (std::isfinite(Angle)) {
        // One step for the whole turns, the loops for what rounding leaves.
        if (std::fabs(Angle) >= 720.0)
            Angle = std::fmod(Angle, 360.0);
        while (Angle >= 360.0)
            Angle -= 360.0;
        while (Angle <= -360.0)
            Angle += 360.0;
    }
}
