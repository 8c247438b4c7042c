/*
 * Finds the font file for a logical font, scales its design metrics to pixels, and measures,
 * outlines and draws text with it. A request goes through fontconfig to a FaceFile, which is
 * cached for the process and shared by each TextFace made from it; the TextFace adds only scales,
 * metrics and an image cache. Glyphs stay in font units, so one cached glyph serves every size.
 * Drawing goes through Qt paths, while native outlines are read again from FreeType as fixed-point
 * points. TextDevice holds the selected face and answers device queries with it.
 */
#include "platform/surface/text_device.h"

#include "platform/surface/fixed_point.h"
#include "platform/text/ascii_case.h"
#include "platform/text/code_page.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <map>
#include <mutex>
#include <unordered_map>

namespace platform {

// One face file opened with FreeType, its design metrics in font units, and the glyphs used so
// far (outlines in font units, y upwards). Shared by every TextFace of that file.
struct FaceFile {
    struct Glyph {
        int32_t advance = 0;
        QPainterPath outline;
    };

    FT_Face face = nullptr;
    std::string family, style, file;
    bool sfnt = false, fixedPitch = false;
    double unitsPerEm = 1000;
    // Font units like all metrics here. winDescent is a distance below the baseline, so it is
    // positive where FreeType's descender is negative.
    double winAscent = 0, winDescent = 0, lineGap = 0, hheaHeight = 0;
    double averageWidth = 0, maxAdvance = 0;
    double underlinePosition = 0, underlineSize = 0, strikePosition = 0, strikeSize = 0;

    // Guards the glyph map and also the face: FreeType loads each glyph into the face's single
    // slot, so loading and reading the slot must happen under one lock.
    std::mutex mutex;
    std::unordered_map<char32_t, Glyph> glyphs;

    const Glyph& GlyphOf(char32_t character);
};

namespace {

// FreeType, fontconfig and the faces opened, for the whole process.
struct FontSystem {
    // Guards both maps and the FreeType library, in which faces may not be opened from two threads
    // at once.
    std::mutex mutex;
    FT_Library library = nullptr;
    bool fontconfig = false;
    std::map<std::pair<std::string, int>, std::shared_ptr<FaceFile>> files;
    // Results by requested name, weight and slant, failed ones included; several keys may lead to
    // the same file.
    std::map<std::string, std::shared_ptr<FaceFile>> matches;

    FontSystem() {
        if (FT_Init_FreeType(&library) != 0)
            library = nullptr;
        fontconfig = FcInit() == FcTrue;
    }
};

FontSystem& Fonts() {
    static FontSystem* system = new FontSystem; // kept to the end of the process
    return *system;
}

LONG Saturate(double value) {
    // The negated comparison also catches NaN, which becomes 0; other values at or above the limit
    // become INT32_MAX. Converting them directly would be undefined behaviour.
    if (!(value < 2147483647.0))
        return value != value ? 0 : INT32_MAX;
    if (value < -2147483648.0)
        return INT32_MIN;
    return LONG(value);
}

LONG RoundToLong(double value) {
    // Halves go up, not away from zero: 2.5 gives 3 and -2.5 gives -2.
    return Saturate(std::floor(value + 0.5));
}

// The faces that stand in for the common Windows faces.
std::string StandIn(const std::string& family) {
    static const std::pair<const char*, const char*> table[] = {
        {"arial", "Liberation Sans"},
        {"times new roman", "Liberation Serif"},
        {"courier new", "Liberation Mono"},
    };
    const std::string lower = AsciiLower(family);
    for (const auto& [name, standIn] : table)
        if (lower == name)
            return standIn;
    return family;
}

// A face name of the generic family of lfPitchAndFamily, for an empty face name.
const char* GenericFamily(BYTE pitchAndFamily) {
    if ((pitchAndFamily & 0x03) == FIXED_PITCH)
        return "monospace";
    switch (pitchAndFamily & 0xf0) {
    case FF_ROMAN:
        return "serif";
    case FF_MODERN:
        return "monospace";
    case FF_SCRIPT:
        return "cursive";
    case FF_DECORATIVE:
        return "fantasy";
    default:
        return "sans-serif";
    }
}

// Opens a face once per path and index, and fills in metrics the font lacks. The caller must hold
// the FontSystem mutex. A null return leaves the slot empty, so a later call with the same path
// tries again.
std::shared_ptr<FaceFile> OpenFile(FontSystem& fonts, const std::string& path, int index) {
    auto& slot = fonts.files[{path, index}];
    if (slot)
        return slot;
    FT_Face face = nullptr;
    if (!fonts.library || FT_New_Face(fonts.library, path.c_str(), index, &face) != 0)
        return nullptr;
    // Everything later divides by or scales from the em size, so bitmap-only faces and a zero em
    // are refused.
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    auto file = std::make_shared<FaceFile>();
    file->face = face;
    file->file = path;
    file->family = face->family_name ? face->family_name : "";
    file->style = face->style_name ? face->style_name : "";
    file->sfnt = FT_IS_SFNT(face);
    file->fixedPitch = FT_IS_FIXED_WIDTH(face);
    file->unitsPerEm = face->units_per_EM;
    file->maxAdvance = face->max_advance_width;
    // With ascender 900 and descender -200 the height is 1100; a line distance of 1150 then leaves
    // a gap of 50.
    file->hheaHeight = double(face->ascender) - face->descender;
    file->lineGap = double(face->height) - file->hheaHeight;
    file->underlinePosition = face->underline_position;
    file->underlineSize = face->underline_thickness;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks an absent OS/2 table with version 0xffff. Without usable values the ascender
    // and descender serve instead, and the average width and strikeout stay 0 for the fallbacks
    // below.
    if (os2 && os2->version != 0xffff && os2->usWinAscent + os2->usWinDescent > 0) {
        file->winAscent = os2->usWinAscent;
        file->winDescent = os2->usWinDescent;
        file->averageWidth = os2->xAvgCharWidth;
        file->strikePosition = os2->yStrikeoutPosition;
        file->strikeSize = os2->yStrikeoutSize;
    } else {
        file->winAscent = face->ascender;
        file->winDescent = -double(face->descender);
    }
    // The cell height must end up above zero, because TextFace divides by it.
    if (file->winAscent + file->winDescent <= 0) {
        file->winAscent = file->unitsPerEm * 0.8;
        file->winDescent = file->unitsPerEm * 0.2;
    }
    // GlyphOf takes the file's mutex while the FontSystem mutex is held. Nothing here locks them
    // in the opposite order, which could deadlock.
    if (file->averageWidth <= 0)
        file->averageWidth = file->GlyphOf(U'x').advance;
    if (file->averageWidth <= 0)
        file->averageWidth = file->unitsPerEm / 2;
    if (file->strikeSize <= 0) {
        file->strikePosition = file->unitsPerEm * 0.25;
        file->strikeSize = file->underlineSize > 0 ? file->underlineSize : file->unitsPerEm / 20;
    }
    if (file->underlineSize <= 0)
        file->underlineSize = file->unitsPerEm / 20;
    slot = file;
    return file;
}

// The face fontconfig chooses for a family name, weight and slant.
std::shared_ptr<FaceFile> MatchFace(const std::string& family, int weight, bool italic,
                                    BYTE pitchAndFamily) {
    FontSystem& fonts = Fonts();
    std::lock_guard lock(fonts.mutex);
    const std::string requested = family.empty() ? GenericFamily(pitchAndFamily) : StandIn(family);
    // For a plain request of Arial the key is "liberation sans", "400" and "r" on three lines, so
    // asking for Liberation Sans by name finds the same entry.
    const std::string key =
        AsciiLower(requested) + '\n' + std::to_string(weight) + '\n' + (italic ? "i" : "r");
    if (auto found = fonts.matches.find(key); found != fonts.matches.end())
        return found->second;

    std::shared_ptr<FaceFile> result;
    if (fonts.fontconfig) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(requested.c_str()));
        if (requested != family && !family.empty())
            FcPatternAddString(pattern, FC_FAMILY,
                               reinterpret_cast<const FcChar8*>(family.c_str()));
        // Fontconfig has its own weight scale: 400 becomes 80 and 700 becomes 200.
        FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult outcome = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &outcome)) {
            FcChar8* path = nullptr;
            int index = 0;
            // The path belongs to the match pattern, so it has to be used before that pattern is
            // destroyed; OpenFile keeps its own copy.
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
                FcPatternGetInteger(match, FC_INDEX, 0, &index);
                result = OpenFile(fonts, reinterpret_cast<const char*>(path), index);
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    // A null result is stored too, so a family that cannot be opened is not searched for again.
    fonts.matches[key] = result;
    return result;
}

struct OutlineSink {
    QPainterPath* path;
};

int MoveTo(const FT_Vector* to, void* user) {
    auto* sink = static_cast<OutlineSink*>(user);
    // FreeType reports no end of a contour, so each new start closes the one before. The last
    // contour is closed by GlyphOf after the walk.
    sink->path->closeSubpath();
    sink->path->moveTo(to->x, to->y);
    return 0;
}
int LineTo(const FT_Vector* to, void* user) {
    static_cast<OutlineSink*>(user)->path->lineTo(to->x, to->y);
    return 0;
}
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    static_cast<OutlineSink*>(user)->path->quadTo(control->x, control->y, to->x, to->y);
    return 0;
}
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    static_cast<OutlineSink*>(user)->path->cubicTo(c1->x, c1->y, c2->x, c2->y, to->x, to->y);
    return 0;
}

// The characters of UTF-16 text; a lone surrogate stands for itself.
template <typename Visit> void ForEachCharacter(std::u16string_view text, Visit visit) {
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        size_t units = 1;
        if (c >= 0xd800 && c < 0xdc00 && i + 1 < text.size() && text[i + 1] >= 0xdc00 &&
            text[i + 1] < 0xe000) {
            // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xd800) << 10) + (text[i + 1] - 0xdc00);
            units = 2;
        }
        visit(c, i, units);
        // The loop adds one itself, so only the second unit of a pair is skipped here.
        i += units - 1;
    }
}

} // namespace

// Returns the glyph of a character in font units, loading it on first use. The reference stays
// good after the lock is released: map entries do not move when others are added, none is removed,
// and a filled one is not written again.
const FaceFile::Glyph& FaceFile::GlyphOf(char32_t character) {
    std::lock_guard lock(mutex);
    auto [entry, added] = glyphs.try_emplace(character);
    if (!added)
        return entry->second;
    Glyph& glyph = entry->second;
    // Index 0 is the font's missing-glyph shape, which is kept and drawn like any other, unlike in
    // ReadNativeContours.
    const FT_UInt index = FT_Get_Char_Index(face, character);
    // On failure the entry already added stays as an empty glyph with advance 0, so the load is
    // not tried again.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return glyph;
    glyph.advance = int32_t(face->glyph->metrics.horiAdvance);
    if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        static const FT_Outline_Funcs funcs = {MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
        OutlineSink sink{&glyph.outline};
        FT_Outline_Decompose(&face->glyph->outline, &funcs, &sink);
        glyph.outline.closeSubpath();
        // Overlapping contours of one glyph must stay filled; the default odd-even rule would cut
        // holes where they overlap.
        glyph.outline.setFillRule(Qt::WindingFill);
    }
    return glyph;
}

// The images of the texts drawn so far, by text and colour. Emptied when it holds too much: a
// repaint draws again what it drew before, so what a screen shows stays in it.
struct TextFace::ImageCache {
    // 262144 pixels, for example 512 by 512. At four bytes each that is 1 MiB, an eighth of
    // kMaxBytes.
    static constexpr qsizetype kMaxImagePixels = 1 << 18;
    static constexpr qsizetype kMaxBytes = 8 << 20;
    static constexpr size_t kMaxImages = 8192;

    struct Key {
        std::u16string text;
        QRgb color;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const {
            return std::hash<std::u16string_view>()(key.text) * 31 + key.color;
        }
    };

    std::mutex mutex;
    std::unordered_map<Key, TextImage, KeyHash> images;
    // Sum of the sizes of the images and key texts held; it must change together with the map,
    // under the same mutex.
    qsizetype bytes = 0;
};

TextFace::TextFace(std::shared_ptr<FaceFile> file, const LOGFONTA& font)
    : file_(std::move(file)), images_(std::make_unique<ImageCache>()) {
    const FaceFile& f = *file_;
    const double cellUnits = f.winAscent + f.winDescent;
    // lfHeight 0 asks for the default: a 16-pixel cell.
    const int64_t height = font.lfHeight == 0 ? 16 : int64_t(font.lfHeight);
    // A positive height is that of the whole cell, a negative one that of the em. With a cell of
    // 2200 units and an em of 2000, heights 22 and -20 both give a scale of 0.01. The sign is
    // changed in 64 bits because the lowest LONG has no positive counterpart.
    scaleY_ = height > 0 ? double(height) / cellUnits : double(-height) / f.unitsPerEm;
    const int64_t width = font.lfWidth < 0 ? -int64_t(font.lfWidth) : int64_t(font.lfWidth);
    // A width asks for that average character width, whatever its sign; 0 keeps the proportions of
    // the font.
    scaleX_ = width > 0 ? double(width) / f.averageWidth : scaleY_;
    escapement_ = font.lfEscapement;

    TEXTMETRIC& m = metrics_;
    m.tmAscent = RoundToLong(f.winAscent * scaleY_);
    // For a cell height the descent is what the ascent leaves, so tmHeight is exactly the height
    // asked for. Ascent 1536 and descent 512 at height 10 scale to 7.5 and 2.5; rounding both
    // would give 8 + 3 = 11, the remainder gives 8 + 2.
    m.tmDescent =
        height > 0 ? Saturate(double(height) - m.tmAscent) : RoundToLong(f.winDescent * scaleY_);
    m.tmHeight = Saturate(double(m.tmAscent) + m.tmDescent);
    m.tmInternalLeading = Saturate(m.tmHeight - double(RoundToLong(f.unitsPerEm * scaleY_)));
    // The font's line distance beyond the cell: 2300 units against a cell of 2200 at scale 0.01
    // gives 1 pixel. A cell taller than the line distance gives 0.
    m.tmExternalLeading =
        std::max<LONG>(0, RoundToLong((f.hheaHeight + f.lineGap - cellUnits) * scaleY_));
    m.tmAveCharWidth = width > 0 ? Saturate(double(width)) : RoundToLong(f.averageWidth * scaleX_);
    m.tmMaxCharWidth = RoundToLong(f.maxAdvance * scaleX_);
    m.tmWeight = font.lfWeight > 0 ? font.lfWeight : FW_NORMAL;
    m.tmItalic = font.lfItalic ? 1 : 0;
    m.tmUnderlined = font.lfUnderline ? 1 : 0;
    m.tmStruckOut = font.lfStrikeOut ? 1 : 0;
    // TMPF_FIXED_PITCH means the reverse of its name in the Windows interface: the bit is set for
    // a variable-pitch font.
    m.tmPitchAndFamily =
        BYTE((font.lfPitchAndFamily & 0xf0) | (f.fixedPitch ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR |
             (f.sfnt ? TMPF_TRUETYPE : 0));
    m.tmCharSet = font.lfCharSet;
}

TextFace::~TextFace() = default;

namespace {

std::shared_ptr<const TextFace> CreateFace(const LOGFONTA& font, const std::string& family) {
    auto file = MatchFace(family, font.lfWeight > 0 ? font.lfWeight : FW_NORMAL, font.lfItalic != 0,
                          font.lfPitchAndFamily);
    if (!file)
        return nullptr;
    return std::make_shared<const TextFace>(std::move(file), font);
}

} // namespace

std::shared_ptr<const TextFace> TextFace::Create(const LOGFONTA& font) {
    // A name may fill the whole array with no terminating zero, so the search stops at
    // LF_FACESIZE.
    const size_t length = strnlen(font.lfFaceName, LF_FACESIZE);
    return CreateFace(font, AnsiToUtf8(std::string_view(font.lfFaceName, length)));
}

std::shared_ptr<const TextFace> TextFace::Create(const LOGFONTW& font) {
    LOGFONTA narrow{};
    // The two structures have the same fields up to the face name, so everything before it is
    // copied as one block; the name is converted separately.
    std::memcpy(&narrow, &font, offsetof(LOGFONTA, lfFaceName));
    size_t length = 0;
    while (length < size_t(LF_FACESIZE) && font.lfFaceName[length] != 0)
        ++length;
    return CreateFace(narrow, WideToUtf8(std::u16string_view(font.lfFaceName, length)));
}

const std::string& TextFace::Family() const {
    return file_->family;
}

const std::string& TextFace::Style() const {
    return file_->style;
}

const std::string& TextFace::File() const {
    return file_->file;
}

// Rounds each character to whole pixels, so that Extent and Outline, which both add up these
// values, agree on the width of a text.
LONG TextFace::Advance(char32_t character) const {
    return RoundToLong(file_->GlyphOf(character).advance * scaleX_);
}

namespace {

// A FreeType outline coordinate (font units) as 16.16 fixed-point pixels; the scale is given
// times 65536, which changes no rounding.
int32_t ToFixed(FT_Pos v, double scale65536) {
    return RoundToFixed(double(v) * scale65536);
}

// Writes the points of an outline that FreeType walks into room made beforehand; a walk that
// would pass its end stops and says so.
struct NativeWalk {
    using Point = NativeContours::Point;
    NativeContours& contours;
    Point* point;
    Point* pointEnd;
    double sx, sy; // the scales times 65536
    bool overflow = false;

    // Room for n more points; false (and the walk stops) when there is none.
    bool Room(int n) {
        // Each walk function asks for the room of a whole piece before writing its first point, so
        // a stopped walk never leaves half a curve behind.
        if (pointEnd - point < n) {
            overflow = true;
            return false;
        }
        return true;
    }
    void Put(const FT_Vector& p, NativeContours::Kind kind) {
        *point++ = Point{ToFixed(p.x, sx), ToFixed(p.y, sy), kind};
    }
    void StartContour() {
        // The start of a contour records the end of the one before, so the first start records
        // nothing and the last end is added by ReadNativeContours.
        if (point != contours.points.data())
            contours.ends.push_back(uint32_t(point - contours.points.data()));
    }
};

int WalkMoveTo(const FT_Vector* to, void* user) {
    auto* walk = static_cast<NativeWalk*>(user);
    // A nonzero return makes FT_Outline_Decompose stop at once.
    if (!walk->Room(1))
        return 1;
    walk->StartContour();
    walk->Put(*to, NativeContours::kOn);
    return 0;
}
int WalkLineTo(const FT_Vector* to, void* user) {
    auto* walk = static_cast<NativeWalk*>(user);
    if (!walk->Room(1))
        return 1;
    walk->Put(*to, NativeContours::kOn);
    return 0;
}
int WalkConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* walk = static_cast<NativeWalk*>(user);
    if (!walk->Room(2))
        return 1;
    walk->Put(*control, NativeContours::kQuadraticControl);
    walk->Put(*to, NativeContours::kOn);
    return 0;
}
int WalkCubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* walk = static_cast<NativeWalk*>(user);
    if (!walk->Room(3))
        return 1;
    walk->Put(*c1, NativeContours::kCubicControl);
    walk->Put(*c2, NativeContours::kCubicControl);
    walk->Put(*to, NativeContours::kCubicEnd);
    walk->contours.cubic = true;
    return 0;
}

// The walk of a plain quadratic outline, the common TrueType case, without FreeType's callbacks:
// it yields the points FT_Outline_Decompose would, as the Walk functions write them. Plain means
// points tagged on or conic only, every contour starting on an on point and ending within the
// points after the one before; any other outline is left to FreeType (false).
bool WalkQuadraticOutline(const FT_Outline& outline, NativeWalk& walk) {
    const int points = outline.n_points, contours = outline.n_contours;
    if (points < 0 || contours < 0)
        return false;
    // No tag may have bit 1 (cubic, or a tag of no kind): the tags are or-ed eight at a time.
    uint64_t tagBits = 0;
    int t = 0;
    for (; t + 8 <= points; t += 8) {
        uint64_t eight;
        std::memcpy(&eight, outline.tags + t, 8);
        tagBits |= eight;
    }
    for (; t < points; ++t)
        tagBits |= uint8_t(outline.tags[t]);
    // FreeType tags an on point with bit 0 and a cubic control point with bit 1. Tags or-ed singly
    // land in the lowest byte, which the mask covers as well.
    if (tagBits & 0x0202020202020202u)
        return false;
    for (int c = 0, first = 0; c < contours; ++c) {
        const int last = outline.contours[c];
        if (last < first || last >= points || !(outline.tags[first] & 1))
            return false;
        first = last + 1;
    }
    // Every outline point ends at most one piece of at most two points, and each contour adds
    // its start and closing piece.
    if (size_t(walk.pointEnd - walk.point) < 2 * (size_t(points) + 2 * size_t(contours)))
        return false;
    // All checks are done and nothing has been written yet, so every false return leaves the walk
    // untouched for FreeType to start on.
    const FT_Vector* v = outline.points;
    const char* tags = outline.tags;
    using K = NativeContours::Kind;
    // An on point A followed by control points B and C gives A, B, the middle of B and C, C, A.
    // Three on points give those three and the first again.
    for (int c = 0, first = 0; c < contours; ++c) {
        const int last = outline.contours[c];
        walk.StartContour();
        walk.Put(v[first], K::kOn);
        int i = first + 1;
        for (;;) {
            if (i > last) { // closed by a line back to the start
                walk.Put(v[first], K::kOn);
                break;
            }
            if (tags[i] & 1) {
                walk.Put(v[i++], K::kOn);
                continue;
            }
            // Conic control points in a row end their pieces halfway to the next one (the sum
            // halved toward zero); the last piece ends on the next on point or the start.
            FT_Vector control = v[i++];
            for (;;) {
                walk.Put(control, K::kQuadraticControl);
                if (i > last) {
                    walk.Put(v[first], K::kOn);
                    break;
                }
                if (tags[i] & 1) {
                    walk.Put(v[i++], K::kOn);
                    break;
                }
                walk.Put(FT_Vector{(control.x + v[i].x) / 2, (control.y + v[i].y) / 2}, K::kOn);
                control = v[i++];
            }
            // Without this the outer loop would add a closing line of no length after a curve that
            // already returned to the start.
            if (i > last && !(tags[last] & 1))
                break; // the last piece ended on the start
        }
        first = last + 1;
    }
    return true;
}

void Put32(std::string& bytes, uint32_t v) {
    bytes.append(reinterpret_cast<const char*>(&v), 4);
}
void Put16(std::string& bytes, uint16_t v) {
    bytes.append(reinterpret_cast<const char*>(&v), 2);
}
void Set32(std::string& bytes, size_t at, uint32_t v) {
    std::memcpy(&bytes[at], &v, 4);
}
void Set16(std::string& bytes, size_t at, uint16_t v) {
    std::memcpy(&bytes[at], &v, 2);
}

} // namespace

// Packs the records into one byte string in the machine's own byte order. The coordinates follow
// their headers directly, so the number of points of a kind decides how far the reader advances in
// the point list.
std::string TextFace::NativeOutline(char32_t character, LONG* cellIncX) const {
    NativeOutlineRecords records;
    ReadNativeOutline(character, records, cellIncX);
    // Each polygon a header with its start point, then its curve records; successive lines share
    // one record.
    std::string bytes;
    size_t polygon = std::string::npos;
    size_t lineRecord = std::string::npos;
    auto closePolygon = [&] {
        // The size of a polygon is known only when the next one starts or the list ends, so its
        // header is written with 0 and filled in here.
        if (polygon != std::string::npos)
            Set32(bytes, polygon, uint32_t(bytes.size() - polygon));
        polygon = lineRecord = std::string::npos;
    };
    const int32_t* p = records.points.data();
    for (const uint8_t kind : records.kinds) {
        const int n = NativeOutlineRecords::kPointsOf[kind];
        if (kind == NativeOutlineRecords::kPolygon) {
            closePolygon();
            polygon = bytes.size();
            Put32(bytes, 0);
            Put32(bytes, 24); // TT_POLYGON_TYPE
        } else if (kind == NativeOutlineRecords::kLine && lineRecord != std::string::npos) {
            // The count sits two bytes into the record, after the kind. Three lines in a row
            // become one record of 4 + 3 * 8 = 28 bytes with a count of 3.
            uint16_t count;
            std::memcpy(&count, &bytes[lineRecord + 2], 2);
            Set16(bytes, lineRecord + 2, uint16_t(count + 1));
        } else {
            // Any curve ends the shared line record, so a later line starts a new one and the
            // order of the pieces is kept.
            lineRecord = kind == NativeOutlineRecords::kLine ? bytes.size() : std::string::npos;
            Put16(bytes, kind);
            Put16(bytes, uint16_t(n));
        }
        for (int i = 0; i < 2 * n; ++i)
            Put32(bytes, uint32_t(*p++));
    }
    closePolygon();
    return bytes;
}

// Fills the contours with scaled points, y upwards as in the font, and sets the advance in pixels
// if cellIncX is given. A character the font lacks gives no points and an advance of 0; a glyph
// without an outline keeps its advance.
void TextFace::ReadNativeContours(char32_t character, NativeContours& contours,
                                  LONG* cellIncX) const {
    contours.Clear();
    FaceFile& f = *file_;
    // Held to the end of the walk: the outline lies in the face's glyph slot, and another load
    // would overwrite it.
    std::lock_guard lock(f.mutex);
    const FT_UInt index = FT_Get_Char_Index(f.face, character);
    if (index == 0 ||
        FT_Load_Glyph(f.face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) !=
            0) {
        if (cellIncX)
            *cellIncX = 0;
        return;
    }
    if (cellIncX)
        *cellIncX = RoundToLong(double(f.face->glyph->metrics.horiAdvance) * scaleX_);
    if (f.face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return;
    static const FT_Outline_Funcs funcs = {WalkMoveTo, WalkLineTo, WalkConicTo, WalkCubicTo, 0, 0};
    const FT_Outline& outline = f.face->glyph->outline;
    // Room for the plain walk (see there); a walk that still needs more is run again with twice
    // as much.
    size_t room = 2 * (size_t(std::max<int>(outline.n_points, 0)) +
                       2 * size_t(std::max<int>(outline.n_contours, 0))) +
                  3;
    // A triangle of three on points gets 2 * (3 + 2) + 3 = 13 places and uses four. The vector is
    // sized before the walk because the walk keeps raw pointers into it.
    for (;;) {
        contours.points.resize(room);
        NativeWalk walk{contours, contours.points.data(),
                        contours.points.data() + contours.points.size(), scaleX_ * 65536.0,
                        scaleY_ * 65536.0};
        if (!WalkQuadraticOutline(outline, walk))
            FT_Outline_Decompose(const_cast<FT_Outline*>(&outline), &funcs, &walk);
        // Room stops growing once it has passed 2^24 points, which bounds the loop; the vector is
        // then cut to the points written.
        if (!walk.overflow || room > (size_t(1) << 24)) {
            contours.points.resize(size_t(walk.point - contours.points.data()));
            if (!contours.points.empty())
                contours.ends.push_back(uint32_t(contours.points.size()));
            return;
        }
        // The stopped walk has already recorded contour ends, which must go before the next one
        // starts from the first point.
        contours.Clear();
        room *= 2;
    }
}

void TextFace::ReadNativeOutline(char32_t character, NativeOutlineRecords& records,
                                 LONG* cellIncX) const {
    NativeContours contours;
    ReadNativeContours(character, contours, cellIncX);
    records.Clear();
    // Each contour a polygon from its start point; an on point after it a line, a quadratic
    // control point with the point after it a spline piece, two cubic ones with their end a
    // cubic piece.
    size_t begin = 0;
    for (const uint32_t end : contours.ends) {
        // The inner loop moves i past the points of each record. On points A and B, a quadratic
        // control C and an on point D become a polygon start A, a line to B and a spline piece
        // with C and D.
        for (size_t i = begin; i < end;) {
            const NativeContours::Point& p = contours.points[i];
            NativeOutlineRecords::Kind kind = NativeOutlineRecords::kLine;
            int n = 1;
            if (i == begin) {
                kind = NativeOutlineRecords::kPolygon;
            } else if (p.kind == NativeContours::kQuadraticControl) {
                kind = NativeOutlineRecords::kQSpline;
                n = 2;
            } else if (p.kind == NativeContours::kCubicControl) {
                kind = NativeOutlineRecords::kCubic;
                n = 3;
            }
            records.kinds.push_back(kind);
            for (int k = 0; k < n && i < end; ++k, ++i) {
                records.points.push_back(contours.points[i].x);
                records.points.push_back(contours.points[i].y);
            }
        }
        begin = end;
    }
}

SIZE TextFace::Extent(std::u16string_view text) const {
    // Summed as a double, so a very long text ends at the largest LONG instead of wrapping.
    double width = 0;
    ForEachCharacter(text, [&](char32_t c, size_t, size_t) { width += Advance(c); });
    return SIZE{Saturate(width), metrics_.tmHeight};
}

// Builds the text along a horizontal baseline at zero first, then turns and moves the whole path,
// so that underline and strikeout follow the slope of the text. Glyph outlines are flipped here,
// since font y runs upwards and Qt's downwards.
QPainterPath TextFace::Outline(QPointF origin, std::u16string_view text,
                               std::span<const int32_t> dx) const {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    double x = 0;
    ForEachCharacter(text, [&](char32_t c, size_t at, size_t units) {
        const FaceFile::Glyph& glyph = file_->GlyphOf(c);
        if (!glyph.outline.isEmpty())
            path.addPath(QTransform(scaleX_, 0, 0, -scaleY_, x, 0).map(glyph.outline));
        // Given distances count per UTF-16 unit, so a surrogate pair advances by the sum of its
        // two entries. Characters beyond the end of dx do not advance at all.
        if (!dx.empty()) {
            for (size_t u = at; u < at + units && u < dx.size(); ++u)
                x += dx[u];
        } else {
            x += Advance(c);
        }
    });
    const FaceFile& f = *file_;
    if (metrics_.tmUnderlined && x != 0) {
        // The underline position is the middle of the line, and is negative below the baseline.
        // Position -200 and size 100 at scale 0.01 give a line from 1.5 to 2.5 below it. It is at
        // least one pixel thick.
        const double thickness = std::max(1.0, f.underlineSize * scaleY_);
        path.addRect(QRectF(0, -f.underlinePosition * scaleY_ - thickness / 2, x, thickness));
    }
    if (metrics_.tmStruckOut && x != 0) {
        const double thickness = std::max(1.0, f.strikeSize * scaleY_);
        // Here the position is the top edge of the line, so no half thickness is taken off.
        path.addRect(QRectF(0, -f.strikePosition * scaleY_, x, thickness));
    }
    QTransform placement;
    placement.translate(origin.x(), origin.y());
    // Escapement counts tenths of a degree, so 3600 is a full turn. Qt turns clockwise for
    // positive angles, hence the minus sign. The rotation is set after the translation, so the
    // text turns about its origin.
    if (escapement_ % 3600 != 0)
        placement.rotate(-EscapementDegrees());
    return placement.map(path);
}

void TextFace::Draw(QPainter& painter, QPointF origin, std::u16string_view text,
                    const QColor& color, std::span<const int32_t> dx) const {
    painter.fillPath(Outline(origin, text, dx), color);
}

// Returns the text as a picture with the offset of its top left corner from the text origin, from
// the cache or newly drawn. The result is empty when the picture would be too large, and the
// caller has to draw the text another way. The lock is not held while drawing, so two threads may
// make the same image.
std::optional<TextFace::TextImage> TextFace::Image(std::u16string_view text, QRgb color) const {
    ImageCache& cache = *images_;
    ImageCache::Key key{std::u16string(text), color};
    {
        std::lock_guard lock(cache.mutex);
        if (auto found = cache.images.find(key); found != cache.images.end())
            return found->second;
    }
    const QPainterPath outline = Outline(QPointF(0, 0), text);
    const QRectF box = outline.boundingRect();
    TextImage made;
    // A text with nothing to draw, such as spaces, keeps a null image, which is cached like the
    // others.
    if (!box.isEmpty()) {
        // One pixel more on each side keeps pixels at the edge of the outline inside the image.
        const QRect area = box.toAlignedRect().adjusted(-1, -1, 1, 1);
        if (qsizetype(area.width()) * area.height() > ImageCache::kMaxImagePixels)
            return std::nullopt;
        QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.translate(-area.x(), -area.y());
            painter.fillPath(outline, QColor::fromRgb(color));
        }
        // Opaque or transparent pixels only, so the plain form holds them unchanged.
        made.image = image.convertToFormat(QImage::Format_ARGB32);
        made.offset = area.topLeft();
    }
    std::lock_guard lock(cache.mutex);
    // Measured before the key is moved into the map, after which its text may be gone.
    const qsizetype bytes = made.image.sizeInBytes() + qsizetype(key.text.size() * 2);
    if (cache.images.size() >= ImageCache::kMaxImages ||
        cache.bytes + bytes > ImageCache::kMaxBytes) {
        cache.images.clear();
        cache.bytes = 0;
    }
    // If another thread stored the same text meanwhile, its image stays and the bytes are not
    // counted twice.
    if (cache.images.emplace(std::move(key), made).second)
        cache.bytes += bytes;
    return made;
}

TextDevice TextDevice::Screen() {
    return TextDevice(96, 96);
}

TextDevice::TextDevice(int dpiX, int dpiY) : dpiX_(dpiX), dpiY_(dpiY) {}

// Answers only the two resolution queries; any other index gives 0.
int TextDevice::GetDeviceCaps(int index) const {
    return index == LOGPIXELSX ? dpiX_ : index == LOGPIXELSY ? dpiY_ : 0;
}

std::shared_ptr<const TextFace> TextDevice::SelectFont(std::shared_ptr<const TextFace> face) {
    if (!face)
        return nullptr;
    // Makes the default font if none was selected yet, so the first caller also gets back a face
    // it can select again later. Null comes back only for a null face or when no default could be
    // made.
    CurrentFont();
    std::swap(face, font_);
    return face;
}

const std::shared_ptr<const TextFace>& TextDevice::CurrentFont() const {
    // Made on first use, even from const queries. If no face can be found it stays null and the
    // next call tries again, so the callers check for null and answer with zeros.
    if (!font_) {
        LOGFONTA font{};
        font.lfHeight = 16;
        font.lfWeight = FW_NORMAL;
        font_ = TextFace::Create(font);
    }
    return font_;
}

TEXTMETRIC TextDevice::GetTextMetrics() const {
    const auto& face = CurrentFont();
    return face ? face->Metrics() : TEXTMETRIC{};
}

SIZE TextDevice::GetTextExtentPoint32W(std::u16string_view text) const {
    const auto& face = CurrentFont();
    return face ? face->Extent(text) : SIZE{0, 0};
}

SIZE TextDevice::GetTextExtentPoint32A(std::string_view text) const {
    // Measured as UTF-16, so a character of several bytes in the code page counts once.
    return GetTextExtentPoint32W(AnsiToWide(text));
}

} // namespace platform
