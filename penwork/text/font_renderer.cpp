// The vector-font text renderer and the plotter font tables.

#include "penwork/text/font_renderer.h"

#include "penwork/support/library_folder.h"
#include "penwork/support/regular_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>

namespace penwork {

namespace {

// Most fonts keep their characters and send the punctuation that national sets replace to the
// glyph codes the plotter fonts hold it at.
constexpr CharMap MakeMap(bool blockLight, bool hp2) {
    CharMap map{};
    // Each character starts as itself; the second value of an entry is a font code, and 0 keeps
    // the font in use.
    for (int c = 0; c < 256; ++c)
        map[c] = {static_cast<uint8_t>(c), 0};
    const int moved[][2] = {{'[', 16}, {'\\', 17}, {']', 18}, {'^', 2},  {'_', 4},
                            {'`', 3},  {'{', 22},  {'|', 23}, {'}', 24}, {'~', 5}};
    for (const auto& m : moved)
        map[m[0]] = {static_cast<uint8_t>(m[1]), 0};
    // 254 is a marker, not a font code: PrepareApiText turns it into the starting font when that
    // is 1 or 42, and into font 7 otherwise.
    if (blockLight)
        for (int c : {'*', '+', '-'})
            map[c] = {static_cast<uint8_t>(c), 254};
    if (hp2) {
        // The exclamation mark and the double quote change places, as 33 and 34 are each other's
        // codes.
        map['!'] = {34, 0};
        map['"'] = {33, 0};
        map['$'] = {28, 0};
        // The font has no glyphs above ASCII: those characters draw as blanks.
        for (int c = 128; c < 256; ++c)
            map[c] = {' ', 0};
    }
    return map;
}

constexpr CharMap kStandardMap = MakeMap(false, false);
constexpr CharMap kBlockLightMap = MakeMap(true, false);
constexpr CharMap kHp2Map = MakeMap(false, true);

const CharMap* const S = &kStandardMap;

// A row with 128 splits the characters between two fonts: ISO_3098_cyr takes A from font 16 and
// character 200 from font 20. A null map passes characters on unchanged.
const FontNameRow kFontNames[] = {
    {"Block_Light", 0, 1, &kBlockLightMap, 0, nullptr},
    {"DIN_1451eng", 0, 2, S, 0, nullptr},
    {"DIN_1451", 0, 3, S, 0, nullptr},
    {"Era_Opt", 0, 4, S, 0, nullptr},
    {"Frutiger_", 0, 5, S, 0, nullptr},
    {"Futura_Pen", 0, 6, S, 0, nullptr},
    {"HP_2", 0, 7, &kHp2Map, 0, nullptr},
    {"ISO_3098", 0, 8, S, 0, nullptr},
    {"Universal_", 0, 9, S, 0, nullptr},
    {"ISO_3098_cyr", 128, 16, S, 20, nullptr},
    {"ISO_3098_ee", 128, 16, S, 18, nullptr},
    {"User_Symbols", 0, 14, S, 0, nullptr},
    {"ISO_3098_gr", 128, 16, S, 21, nullptr},
    {"Plotter_Symbols", 0, 10, S, 0, nullptr},
    {"ISO_3098_tr", 128, 16, S, 23, nullptr},
    {"ISO_3098_we", 128, 16, S, 24, nullptr},
    {"ISO_3098_bal", 128, 16, S, 19, nullptr},
    {"ISO_3098_arab", 0, 17, nullptr, 0, nullptr},
    {"ISO_3098_heb", 128, 16, S, 22, nullptr},
    {"Block_Medium", 0, 25, S, 0, nullptr},
    {"Block_Outline", 0, 26, S, 0, nullptr},
    {"Bonne_", 0, 27, S, 0, nullptr},
    {"English_Oldstyle", 0, 28, S, 0, nullptr},
    {"Frutiger_55", 0, 29, S, 0, nullptr},
    {"Futura_Round_Pen", 0, 30, S, 0, nullptr},
    {"Garamond_", 0, 31, S, 0, nullptr},
    {"Gothic_", 0, 32, S, 0, nullptr},
    {"Mascot_", 0, 33, S, 0, nullptr},
    {"Romanic_", 0, 34, S, 0, nullptr},
    {"Tectona_", 0, 35, S, 0, nullptr},
    {"Times_Pen", 0, 36, S, 0, nullptr},
    {"Univers_57", 0, 37, S, 0, nullptr},
    {"Wire_99", 0, 38, S, 0, nullptr},
    {"Script_", 0, 39, S, 0, nullptr},
    {"English_Handwriting", 0, 40, S, 0, nullptr},
    {"Block_Light_bal", 128, 42, &kBlockLightMap, 43, nullptr},
    {"Block_Light_tr", 128, 42, &kBlockLightMap, 45, nullptr},
    {"Block_Light_we", 128, 42, &kBlockLightMap, 46, nullptr},
    {"Block_Light_ee", 128, 42, &kBlockLightMap, 44, nullptr},
    {"Symbols_1", 0, 57, nullptr, 0, nullptr},
    {"Symbols_2", 0, 58, nullptr, 0, nullptr},
    {"arial_bal", 0, 51, nullptr, 0, nullptr},
    {"arial_cyr", 0, 52, nullptr, 0, nullptr},
    {"arial_ee", 0, 53, nullptr, 0, nullptr},
    {"arial_gr", 0, 54, nullptr, 0, nullptr},
    {"arial_tr", 0, 55, nullptr, 0, nullptr},
    {"arial_we", 0, 56, nullptr, 0, nullptr},
};
static_assert(std::size(kFontNames) == 47);

// The second column becomes the memory format, where 2 stands for a font kept as a folder of
// character files. The last column scales the height asked for. There is no row for code 41, so a
// search for it gives null.
const FontFileRow kFontFiles[] = {
    {1, 1, S, "bll.bin", 0.9},
    {2, 1, S, "din1451e.bin", 1.046512},
    {3, 1, S, "din1451i.bin", 1.046512},
    {4, 1, S, "eraopt.bin", 0.9},
    {5, 1, S, "frutiger.bin", 0.989011},
    {6, 1, S, "futura.bin", 0.947368},
    {7, 1, S, "hp2.bin", 0.9},
    {8, 1, S, "iso3098i.bin", 1.0},
    {9, 1, S, "uni.bin", 1.0},
    {10, 1, S, "varsym.bin", 0.9},
    {11, 1, S, "cyr-vs.bin", 1.0},
    {12, 1, S, "isocz-vs.bin", 1.0},
    {13, 1, S, "isopl-vs.bin", 1.0},
    {14, 1, S, "user_sym.bin", 1.0},
    {15, 1, S, "isogr-vs.bin", 1.0},
    {16, 1, S, "isoa.bin", 1.0},
    {17, 2, nullptr, "iso/ar.bin", 1.0},
    {18, 1, S, "isoa_e.bin", 1.0},
    {19, 1, S, "isoa_b.bin", 1.0},
    {20, 1, S, "isoa_c.bin", 1.0},
    {21, 1, S, "isoa_g.bin", 1.0},
    {22, 1, S, "isoa_h.bin", 1.0},
    {23, 1, S, "isoa_t.bin", 1.0},
    {24, 1, S, "isoa_w.bin", 1.0},
    {25, 1, S, "blm.bin", 0.9},
    {26, 1, S, "blo.bin", 0.9},
    {27, 1, S, "bonne.bin", 0.9},
    {28, 1, S, "engl_old.bin", 0.92307},
    {29, 1, S, "f5590.bin", 0.932642},
    {30, 1, S, "futur_rd.bin", 0.983607},
    {31, 1, S, "garamond.bin", 0.9},
    {32, 1, S, "gothic.bin", 0.9},
    {33, 1, S, "mascot.bin", 0.918367},
    {34, 1, S, "romanic.bin", 0.916777},
    {35, 1, S, "tectona.bin", 0.947368},
    {36, 1, S, "times_p.bin", 0.932642},
    {37, 1, S, "univer57.bin", 0.927835},
    {38, 1, S, "wire99.bin", 0.9},
    {39, 1, S, "script.bin", 0.9},
    {40, 1, S, "eng.bin", 0.9},
    {42, 1, S, "blla.bin", 0.9},
    {43, 1, S, "blla_b.bin", 0.9},
    {44, 1, S, "blla_e.bin", 0.9},
    {45, 1, S, "blla_t.bin", 0.9},
    {46, 1, S, "blla_w.bin", 0.9},
    {47, 1, S, "ps1.bin", 0.9},
    {48, 1, S, "ps2.bin", 0.9},
    {49, 1, S, "ps3.bin", 0.9},
    {50, 1, S, "ps4.bin", 0.9},
    {51, 2, S, "arial/bal.bin", 1.0},
    {52, 2, S, "arial/cyr.bin", 1.0},
    {53, 2, S, "arial/ee.bin", 1.0},
    {54, 2, S, "arial/gr.bin", 1.0},
    {55, 2, S, "arial/tr.bin", 1.0},
    {56, 2, S, "arial/we.bin", 1.0},
    {57, 2, nullptr, "Symbols_1/s1.bin", 0.9},
    {58, 2, nullptr, "Symbols_2/s2.bin", 0.9},
};
static_assert(std::size(kFontFiles) == 57);

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The code is padded to two digits, so font 7 is sent as a carriage return and CT07.
void AppendCode(std::string& out, int code) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", code);
    out += "\rCT";
    out += text;
}

// std::to_chars ignores the locale, so the decimal sign is a point everywhere: 3.15 is sent as
// TH3.15. It writes no terminating zero, hence the append up to r.ptr.
void AppendHeight(std::string& out, double height) {
    char text[32];
    auto r = std::to_chars(text, text + sizeof text, height, std::chars_format::fixed, 2);
    out += "\rTH";
    out.append(text, r.ptr);
}

bool SameRecords(const CoordinateRecord& a, const CoordinateRecord& b) {
    return a.angle == b.angle && a.scale == b.scale && a.factorX == b.factorX &&
           a.factorY == b.factorY && a.mirror == b.mirror;
}

// Together with SameRecords this decides whether DrawGlyph puts the records back after a glyph; a
// change to some other field alone does not cause that.
bool SameText(const TextRecord& a, const TextRecord& b) {
    return a.glyphUnitX == b.glyphUnitX && a.glyphUnitY == b.glyphUnitY && a.height == b.height &&
           a.widthFactor == b.widthFactor && a.slant == b.slant;
}

} // namespace

// The comparison is exact, upper and lower case included; an unknown name gives null.
const FontNameRow* FindFontName(std::string_view name) {
    for (const FontNameRow& row : kFontNames)
        if (name == row.name)
            return &row;
    return nullptr;
}

const FontFileRow* FindFontFile(int code) {
    for (const FontFileRow& row : kFontFiles)
        if (row.code == code)
            return &row;
    return nullptr;
}

// Takes the place of the interpreter's current renderer and remembers it for the destructor to put
// back. The interpreter therefore has to outlive this object, and stacked renderers have to be
// destroyed in reverse order.
FontRenderer::FontRenderer(Interpreter& interpreter)
    : in_(interpreter), previousRenderer_(interpreter.renderer), folder_(LibraryFolder()) {
    tabs_.fill(kUnusedTab);
    in_.renderer = this;
}

FontRenderer::~FontRenderer() {
    in_.renderer = previousRenderer_;
}

// The height in millimetres that a font gets for the last height selected, which is in tenths.
// SelectFont sets a negative value until a new font is set up, and 35 is used then: font 2 gives
// 35 * 1.046512 / 10, about 3.66. An unknown code is left unscaled.
double FontRenderer::FontHeight(int code) const {
    const double height = lastHeight_ < 0 ? 35 : lastHeight_;
    const FontFileRow* row = FindFontFile(code);
    return row ? height * row->factor / 10.0 : height / 10.0;
}

// Reads a font file into the program memory. An unknown code gives -1 and a file that cannot be
// read gives -2, both before the memory is touched. The image still has to be scanned afterwards,
// by ScanFontImage or InitInterpreter, before its sets can be selected.
int FontRenderer::LoadFontFile(int code) {
    const FontFileRow* row = FindFontFile(code);
    if (!row)
        return -1;
    std::string path = folder_ + "/" + row->file;
    // Taken from the whole path, because a row may name a subfolder: arial/gr.bin leads to the
    // arial folder, where FindGlyphProgram then looks for the character files.
    const std::string folder = path.substr(0, path.rfind('/'));
    if (!IsFolder(folder))
        return -2;
    // Any regular file; a longer one is cut at the image's size.
    FILE* f = OpenRegularStream(path, UINT64_MAX);
    if (!f)
        return -2;
    std::vector<char> bytes(kMaxFontFile);
    const size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    if (n == 0)
        return -2;
    bytes.resize(n);
    in_.memory.Load(bytes);
    in_.memory.format = row->kind == 2 ? 2 : 1;
    in_.memory.folder = folder;
    ++loads_;
    // Kept so that LoadFont with a negative code can go back to it.
    previousCode_ = loadedCode_;
    loadedCode_ = code;
    loadedFactor_ = row->factor;
    return 0;
}

int FontRenderer::SelectFontFile(std::string_view name) {
    const FontNameRow* row = FindFontName(name);
    if (!row)
        return -1;
    if (LoadFontFile(row->code) != 0)
        return -2;
    // Recorded after a successful load, so a failure leaves the earlier selection in force.
    selectedRow_ = row;
    selectedName_ = std::string(name);
    return 0;
}

// Selects a font with its height in tenths of a millimetre and its width in percent. Height 35 and
// width 100 with font 1 set up the interpreter with 35 * 0.9 / 10 = 3.15 mm and a factor of 1.
int FontRenderer::SelectFont(int height, int width, int angle, int mirror, std::string_view name) {
    if (placementReset)
        placementReset();
    // A font switch inside a text (CT) may have left another image loaded.
    if (name != selectedName_ || !selectedRow_ || loadedCode_ != selectedRow_->code) {
        if (int r = SelectFontFile(name))
            return r;
        lastHeight_ = -1; // the new image needs the interpreter's font state
    }
    // An unchanged selection skips the set-up. The last values are stored after it has succeeded,
    // so the same request is tried again after a failure.
    if (height != lastHeight_ || width != lastWidth_ || angle != lastAngle_ ||
        mirror != lastMirror_) {
        if (firstSelection_) {
            in_.engine.ResetGeometry();
            firstSelection_ = false;
        }
        ++inits_;
        uint16_t r = in_.InitInterpreter(height * loadedFactor_ / 10.0, width / 100.0);
        if (r != 0)
            return r;
        // InitInterpreter replaces the coordinate records, so angle and mirror go in after it and
        // need another ApplyContext.
        in_.Coordinate().angle = angle;
        in_.Coordinate().mirror = static_cast<uint8_t>(mirror != 0);
        in_.ApplyContext();
        lastHeight_ = height;
        lastWidth_ = width;
        lastAngle_ = angle;
        lastMirror_ = mirror;
        // These states belong to a text begun under the former settings and must not reach into
        // the next one.
        underlineActive_ = false;
        reduced_ = false;
        escape_ = 0;
        frameKind_ = 0;
        nesting_ = 0;
    }
    return 0;
}

// Turns plain text into a label that changes fonts by itself: each character goes through the
// selected row's map, and font commands are put in where its font differs from that of the one
// before. Without a selected font, or when the result would not stay below size, the return is -1
// and out may hold a partial text.
int FontRenderer::PrepareApiText(std::string_view text, std::string& out, size_t size) const {
    out.clear();
    const FontNameRow* row = selectedRow_;
    if (!row)
        return -1;
    const int startCode = row->code;
    const double startHeight = FontHeight(startCode);
    int previous = startCode;
    for (unsigned char c : text) {
        if (c < 32 || c == 127)
            continue; // no text can end the command line or steer the renderer
        // Texts in font 14 are copied without mapping, so its symbols keep their codes.
        if (startCode == 14) {
            out += char(c);
        } else {
            const bool upper = row->upperFirst && c >= row->upperFirst;
            const int halfCode = upper ? row->upperCode : row->code;
            const CharMap* map = upper ? row->upperMap : row->lowerMap;
            const int index = upper ? c - row->upperFirst : c;
            int ch = c, code = halfCode;
            if (map) {
                const CharMapEntry& e = (*map)[upper ? index : c];
                ch = e.character;
                code = e.code == 0 ? halfCode : e.code;
            }
            if (code == 255) {
                ch = ' ';
                code = 16;
            } else if (code == 254) {
                code = startCode == 1 || startCode == 42 ? startCode : 7;
            }
            // Font 1 takes its equals sign from font 42. The text A= in Block_Light thus becomes
            // A, CR CT42, CR T/ and =, then CR CT01 and CR to go back.
            if (ch == '=' && code == 1)
                code = 42;
            if (code == previous) {
                out += char(ch);
            } else {
                AppendCode(out, code);
                // The height is sent along if the two fonts scale it differently. Fonts 16 and 20
                // share the factor 1.0, so a change between them needs CT alone.
                if (std::fabs(FontHeight(code) - startHeight) > 0.001)
                    AppendHeight(out, FontHeight(code));
                out += "\rT/";
                out += char(ch);
                previous = code;
            }
        }
        // The limit is strict: out may hold at most size - 1 characters, font commands included.
        if (out.size() >= size)
            return -1;
    }
    // A text that ended in another font switches back, height included, so that whatever follows
    // starts in the selected font.
    if (previous != startCode) {
        AppendCode(out, startCode);
        if (std::fabs(FontHeight(previous) - startHeight) > 0.001)
            AppendHeight(out, startHeight);
        out += '\r';
    }
    return out.size() < size ? 0 : -1;
}

// Changes the font within a text and scans the new image at once, since its blocks must be known
// before a set is selected.
int FontRenderer::LoadFont(int code) {
    // A negative code alternates between the last two fonts: after 5 and then 7 it loads 5, and
    // the next time 7 again.
    if (code < 0)
        code = previousCode_;
    const int previous = loadedCode_;
    if (LoadFontFile(code) != 0)
        return kMissingFontResult;
    if (in_.ScanFontImage() != 0) {
        // The load has already overwritten the program memory, so the earlier font has to be read
        // from its file and scanned again.
        LoadFontFile(previous);
        in_.ScanFontImage();
        return kResultDefectiveImage;
    }
    return 0;
}

// The length of one horizontal glyph unit before the coordinate scale, which callers apply where
// they need it: height 3.15, unit 0.1 and factor 1 give 0.315 mm.
double FontRenderer::GlyphUnitMm() const {
    return in_.text.height * in_.text.glyphUnitX * in_.text.widthFactor;
}

// Widths are stored as whole numbers of 1/unit glyph units, with 500 where the set names no unit.
// A stored 3000 is 6 glyph units, which at 0.315 mm each make 1.89 mm.
double FontRenderer::SpaceAdvance() {
    const uint16_t unit = in_.memory.set.widthUnit ? in_.memory.set.widthUnit : 500;
    return in_.memory.widths[' '] / double(unit) * GlyphUnitMm();
}

// Adds the stored widths byte by byte. Control codes and escapes are not interpreted, and neither
// the character distance nor the coordinate scale enters the sum. Codes beyond the width table
// count as 0.
double FontRenderer::TextWidth(std::string_view text) {
    const uint16_t unit = in_.memory.set.widthUnit ? in_.memory.set.widthUnit : 500;
    double units = 0;
    for (unsigned char c : text)
        if (c < in_.memory.widths.size())
            units += in_.memory.widths[c] / double(unit);
    return units * GlyphUnitMm();
}

void FontRenderer::MoveAlong(double mm, const TransformRecord* record) {
    in_.engine.MoveUser({mm, 0}, record);
}

// Draws one character at the current position, or moves on by its stored width when measuring. A
// glyph's program can draw further characters and so come back here, which is why nesting_ limits
// the depth. Scale, angle and text size that the program changed are put back at the end.
int FontRenderer::DrawGlyph(uint16_t code, uint32_t flags) {
    if (nesting_ >= kMaxGlyphNesting)
        return kStatusNestedTooDeep;
    const char* start = nullptr;
    const char* end = nullptr;
    uint32_t page = 0;
    int found = in_.FindGlyphProgram(code, start, end, page);
    if (found != 0)
        return found == kParseSyntax ? int(kStatusNotPrintable) : int(kResultFontError);
    // A table offset of 0 leads to the start of the page itself and marks a code without a
    // program.
    if (in_.memory.format != 2 && start == in_.memory.Base() + page)
        return kStatusNotPrintable; // no program in the glyph table
    const CoordinateRecord savedCoordinate = in_.Coordinate();
    const TextRecord savedText = in_.text;
    // The extra distance is travelled before the glyph, in measuring as well as in drawing. Height
    // 0 is left out because it is the divisor.
    if (in_.text.charDistance != 0 && in_.text.height > 0)
        in_.engine.MoveUser({in_.text.charDistance / (in_.text.height * 100.0), 0},
                            &in_.records.character);
    int status = 0;
    if ((flags & kGlyphMeasure) || measuring_) {
        const uint16_t unit = in_.memory.set.widthUnit ? in_.memory.set.widthUnit : 500;
        const double advance =
            code < in_.memory.widths.size() ? in_.memory.widths[code] / double(unit) : 0.0;
        in_.engine.MoveUser({advance, 0}, &in_.records.character);
    } else {
        int kind = 0;
        // FindGlyphProgram tries the ncp file before the plt file, so a missing ncp file means
        // that the bytes it read are a plt program, which goes to hpglGlyphRunner.
        if (in_.memory.format == 2) {
            char name[16];
            std::snprintf(name, sizeof name, "/%04x.ncp", code);
            struct stat st;
            kind = stat((in_.memory.folder + name).c_str(), &st) == 0 ? 0 : 1;
        }
        const bool blank = code == ' ';
        // Deferred moves are switched off while a glyph is drawn, and the former setting comes
        // back afterwards. A blank leaves them as they are.
        const bool deferred = blank ? false : in_.engine.SetDeferredMoves(false);
        ++nesting_;
        if (kind == 0) {
            std::string program(start, end); // the glyph file is reused by nested glyphs
            ExecutionContext c;
            CommandArgs args;
            const bool folder = in_.memory.format == 2;
            c.memoryBase = folder ? program.data() : in_.memory.Base();
            c.memoryEnd = folder ? program.data() + program.size() : end;
            c.programStart = c.nextCommand = folder ? program.data() : start;
            c.args = &args;
            c.flags = kRunFontMemory;
            c.mode = kModeFont;
            c.pageBase = page;
            status = in_.ExecuteCommands(c);
            // Reaching the end of its program is the normal finish of a glyph and must not stop
            // the text around it.
            if (status == kResultEnd)
                status = 0;
        } else {
            std::string program(start, end);
            status = hpglGlyphRunner ? hpglGlyphRunner(program) : -2;
        }
        --nesting_;
        if (!blank)
            in_.engine.SetDeferredMoves(deferred);
    }
    // Compared first, so that a glyph which changed nothing costs no ApplyContext. The block start
    // is the one text field that keeps the glyph's value.
    if (!SameRecords(savedCoordinate, in_.Coordinate()) || !SameText(savedText, in_.text)) {
        in_.Coordinate() = savedCoordinate;
        const PlotPoint keep = in_.text.blockStart;
        in_.text = savedText;
        in_.text.blockStart = keep;
        in_.ApplyContext();
    }
    return status;
}

// Handles one character of a text, calling for the first stage that claims it: a reduced-text
// shift, a running escape, a new escape, a control code, and last a glyph. The order matters,
// because the digits of a running escape would otherwise be drawn. Positions of outer characters
// are tracked in lineStart_ and lastEnd_, which characters inside a glyph do not touch.
int FontRenderer::DrawChar(ExecutionContext& context, uint16_t code) {
    (void)context;
    PlotEngine& engine = in_.engine;
    TextRecord& text = in_.text;
    if (code == 0)
        return kStatusForbidden;
    engine.SetPenMode(0);
    // A position other than the end of the last character means that something moved in between,
    // so a new line starts here. Line feeds and tabs count from this point.
    if (!haveLineStart_ || (nesting_ == 0 && !(engine.GetPosition() == lastEnd_))) {
        if (nesting_ == 0) {
            lineStart_ = engine.GetPosition();
            haveLineStart_ = true;
        }
    }
    // The underline was switched off since the last character, so it has to be drawn now, while
    // the position is still the end of the underlined text.
    if (underlineActive_ && !(text.flags & kTextUL))
        CompleteUnderline();
    // Within reduced text the codes that would start an escape shift the baseline instead.
    if (reduced_ && code != 19 && code != 20 && EscapeStart(code))
        return ReducedCharacter(code);
    if (escape_ != 0)
        return ContinueEscape(code);
    // This call just opens the escape; its letters and digits arrive in later calls and go to
    // ContinueEscape. The choice of inches is not reset and carries over from the escape before.
    if ((text.flags & kTextCP) && EscapeStart(code)) {
        escape_ = code;
        escapeDigits_ = escapeNumber_ = 0;
        escapeCircle_ = escapeCross_ = false;
        return 0;
    }
    // These codes steer the position while kTextCP is set; without it they are drawn as glyphs.
    const bool control = code == 6 || code == 7 || code == 8 || code == 9 || code == 10 ||
                         code == 11 || code == 12 || code == 19 || code == 20 || code == 29 ||
                         code == 31;
    // Other codes below 32 go on to the printable test: the plotter fonts keep glyphs there.
    if (control && (text.flags & kTextCP)) {
        int status = 0;
        switch (code) {
        case 7:
        case 8:
            status = NextTab();
            break;
        case 9: {
            // The distance from the line start includes the coordinate scale, which the division
            // takes out again. Mode 3 then sets a stop at that place, or removes the one already
            // there.
            const UserVector u = engine.DeviceToUser(
                {engine.GetPosition().x - lineStart_.x, engine.GetPosition().y - lineStart_.y});
            status = TabStop(3, u.x / in_.Coordinate().scale);
            break;
        }
        case 10:
        case 11:
            status = LineFeed(code == 11);
            break;
        case 12:
            engine.MoveAbsolute(lineStart_);
            break;
        case 19:
        case 20:
            // Both codes switch: the first one seen starts the reduced text, and the next,
            // whichever of the two, ends it and goes back to the height and position saved at the
            // start.
            if (reduced_) {
                text.height = savedHeight_;
                in_.ApplyContext();
                engine.MoveAbsolute(savedPosition_);
                reduced_ = false;
            } else {
                // Heights above 20 mm are refused. A height of 5 becomes 3.5, or 2.5 with the
                // fraction option.
                if (text.height > 20)
                    return kStatusReducedTooHigh;
                savedHeight_ = text.height;
                savedPosition_ = engine.GetPosition();
                text.height *= (text.options & kOptionFraction) ? 0.5 : 0.7;
                in_.ApplyContext();
                reduced_ = true;
                baseline_ = 0;
            }
            break;
        case 29:
        case 31:
            engine.MoveAbsolute(textStart_);
            break;
        default: // 6
            MoveToWindowMiddle();
            break;
        }
        if (nesting_ == 0)
            lastEnd_ = engine.GetPosition();
        return status;
    }
    // Noted before the glyph is drawn, so that the line begins at the left edge of the first
    // underlined character.
    if ((text.flags & kTextUL) && !underlineActive_ && nesting_ == 0) {
        underlineActive_ = true;
        underlineStart_ = engine.GetPosition();
    }
    int status = DrawPrintable(code);
    if (nesting_ == 0)
        lastEnd_ = engine.GetPosition();
    return status;
}

// Draws a character if its cell fits into the window. With the wrap option a character that does
// not fit gets one line feed and a second test from the new position; failing that too is an
// error, so a window too small for the character cannot cause endless line feeds.
int FontRenderer::DrawPrintable(uint16_t code) {
    // Measuring lays the text out wherever it falls; glyph programs draw their own strokes.
    if (measuring_ || nesting_ > 0 || (in_.text.options & kOptionOutside))
        return DrawGlyph(code, measuring_ ? kGlyphMeasure : 0);
    if (!CellFits(code)) {
        if (!(in_.text.options & kOptionWrap))
            return kStatusOutsideWindow;
        if (int status = LineFeed(false))
            return status;
        if (!CellFits(code))
            return kStatusOutsideWindow;
    }
    return DrawGlyph(code, 0);
}

// Maps the corners of the character's cell to device units at the current position and tests the
// four edges against the window. Nothing is moved or drawn.
bool FontRenderer::CellFits(uint16_t code) const {
    const PlotEngine& engine = in_.engine;
    const uint16_t unit = in_.memory.set.widthUnit ? in_.memory.set.widthUnit : 500;
    const double advance =
        code < in_.memory.widths.size() ? in_.memory.widths[code] / double(unit) : 0.0;
    // The text height in glyph units: a unit of 0.1 gives 10. The same 10 is used where the unit
    // is 0 or less, which could not be divided by.
    const double top = in_.text.glyphUnitY > 0 ? 1.0 / in_.text.glyphUnitY : 10.0;
    const UserVector corners[4] = {{0, 0}, {advance, 0}, {advance, top}, {0, top}};
    const PlotPoint here = engine.GetPosition();
    PlotPoint p[4];
    for (int i = 0; i < 4; ++i) {
        PlotPoint d;
        if (!engine.MapUserToDevice(corners[i], in_.records.character, d))
            return false;
        // Added in 64 bits, so the sum cannot overflow before the range test.
        const int64_t x = int64_t(here.x) + d.x, y = int64_t(here.y) + d.y;
        if (!FineInRange(x) || !FineInRange(y))
            return false;
        p[i] = {int32_t(x), int32_t(y)};
    }
    const PlotRect window = engine.GetWindow();
    for (int i = 0; i < 4; ++i) {
        PlotSegment edge{p[i].x, p[i].y, p[(i + 1) % 4].x, p[(i + 1) % 4].y};
        // Any result other than 0 means that the edge does not lie wholly within the window.
        if (ClipSegment(window, edge) != 0)
            return false;
    }
    return true;
}

// Shifts the baseline of reduced text to one of three levels, given as fractions of the reduced
// height. A code for the level already reached moves nothing.
int FontRenderer::ReducedCharacter(uint16_t code) {
    const bool fraction = (in_.text.options & kOptionFraction) != 0;
    double baseline;
    if ((code >= 91 && code <= 93) || (code >= 123 && code <= 125))
        baseline = fraction ? 0.5 : 0.2143;
    else if (code >= 169 && code <= 171)
        baseline = fraction ? 1.0 : 0.8571;
    else if (code == 172 || code == 174 || code == 175)
        baseline = fraction ? 0.0 : -0.5714;
    else
        return kStatusControlNotAllowed;
    if (baseline != baseline_) {
        // The step is the difference between the levels: with height 3.5 and scale 1, going from
        // 0.2143 to 0.8571 moves up by about 2.25 mm.
        const double up = (baseline - baseline_) * in_.text.height * in_.Coordinate().scale;
        if (in_.engine.MoveUser({0, up}, &in_.records.plot) != 0)
            return kResultBadParameter;
        baseline_ = baseline;
    }
    if (nesting_ == 0)
        lastEnd_ = in_.engine.GetPosition();
    return 0;
}

void FontRenderer::MoveToWindowMiddle() {
    PlotEngine& engine = in_.engine;
    PlotPoint d;
    // A vector of 1000 along the text gives the direction; its length keeps the rounding to whole
    // device units small against it. Without a usable direction the position stays.
    if (!engine.MapUserToDevice({1000, 0}, in_.records.plot, d) || (d.x == 0 && d.y == 0))
        return;
    // The stretch of the line through the position along the text that lies in the window.
    const PlotRect w = engine.GetWindow();
    const PlotPoint p = engine.GetPosition();
    double t0 = -1e300, t1 = 1e300;
    // Narrows t0 to t1 to the part of the line that lies between lo and hi on one axis. With a
    // step of 0 the line runs parallel to these limits and is either within them or misses the
    // window.
    auto slab = [&](double from, double step, double lo, double hi) {
        if (step == 0)
            return lo <= from && from <= hi;
        double a = (lo - from) / step, b = (hi - from) / step;
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        return t0 <= t1;
    };
    if (!slab(p.x, d.x, w.x0, w.x1) || !slab(p.y, d.y, w.y0, w.y1))
        return;
    // For a horizontal line from x 100 with step 50 in a window from 0 to 300, t runs from -2 to
    // 4, and its middle 1 gives x 150.
    const double t = (t0 + t1) / 2;
    PlotPoint middle;
    if (TruncateFine(p.x + t * d.x, middle.x) && TruncateFine(p.y + t * d.y, middle.y))
        engine.MoveAbsolute(middle);
}

// Works out textStart_, the place that control codes 29 and 31 go back to, from the text angle,
// the height and the mirror setting. It moves nothing, and does nothing unless placeCursor is set.
void FontRenderer::PlaceTextStart() {
    if (!in_.text.placeCursor)
        return;
    const TransformRecord& plot = in_.records.plot;
    double theta = std::fmod(in_.Coordinate().angle, 360.0);
    // std::fmod keeps the sign of the angle, so -30 has to be turned into 330 for the quadrants
    // below.
    if (theta < 0)
        theta += 360;
    // The point travels round the edge of a rectangle of 4963840 by 1152000 as the angle grows: 45
    // degrees gives (0, 576000), the middle of one side, and 135 gives (2481920, 0).
    PlotPoint border;
    if (theta >= 0 && theta < 90)
        border = {0, int32_t((90 - theta) * 12800)};
    else if (theta >= 90 && theta < 180)
        border = {int32_t((theta - 90) * 55153.78), 0};
    else if (theta >= 180 && theta < 270)
        border = {4963840, int32_t((theta - 180) * 12800)};
    else
        border = {int32_t((360 - theta) * 55153.78), 1152000};
    const double fh = ((in_.text.options & kOptionTallCell) ? 1.45 : 1.3) * in_.text.height;
    // A point moved by a vector in millimetres; false when it leaves the fine range.
    auto moved = [&](PlotPoint from, UserVector v, PlotPoint& to) {
        PlotPoint d;
        if (!in_.engine.MapUserToDevice(v, plot, d))
            return false;
        const int64_t x = int64_t(from.x) + d.x, y = int64_t(from.y) + d.y;
        if (!FineInRange(x) || !FineInRange(y))
            return false;
        to = {int32_t(x), int32_t(y)};
        return true;
    };
    const PlotPoint centre{2481920, 576000};
    // Text that is not mirrored starts 4.6 mm along and one cell height below the border point. If
    // that leaves the range, textStart_ keeps its value, whereas mirrored text falls back to the
    // centre.
    if (!in_.Coordinate().mirror) {
        PlotPoint start;
        if (moved(border, {4.6, -fh}, start))
            textStart_ = start;
        return;
    }
    const PlotRect window = in_.engine.GetWindow();
    // The entry point into the window of the 200 mm segment from a point along the text.
    auto entry = [&](PlotPoint from, PlotPoint& at) {
        PlotPoint to;
        if (!moved(from, {200, 0}, to))
            return false;
        PlotSegment s{from.x, from.y, to.x, to.y};
        // ClipSegment shortens s to the part within the window, so its first end is where the line
        // comes in.
        if (ClipSegment(window, s) >= kClipRejected)
            return false;
        at = {s.x0, s.y0};
        return true;
    };
    PlotPoint p, e;
    // For mirrored text the search starts 250 mm back along the line and one cell height down, and
    // the entry point it finds is raised by that height again.
    if (!moved(border, {-250, -fh}, p) || !entry(p, e) || !moved(e, {0, fh}, e)) {
        textStart_ = centre;
        return;
    }
    const bool inside =
        window.x0 <= e.x && e.x <= window.x1 && window.y0 <= e.y && e.y <= window.y1;
    PlotPoint start;
    // A raised point still inside the window needs just the 4.6 mm indent. Otherwise the entry is
    // searched for a second time from there, and the start is lowered once more.
    if (inside ? moved(e, {4.6, 0}, start) : entry(e, p) && moved(p, {4.6, -fh}, start))
        textStart_ = start;
    else
        textStart_ = centre;
}

// Has to stay in step with RunEscape, whose last branch takes whatever code the earlier ones do
// not name. Code 173 lies between these ranges but starts no escape.
bool FontRenderer::EscapeStart(uint16_t code) {
    return code == 21 || code == 25 || code == 26 || code == 95 || (code >= 91 && code <= 93) ||
           (code >= 123 && code <= 125) || (code >= 169 && code <= 172) || code == 174 ||
           code == 175 || (code >= 186 && code <= 189);
}

// Takes one character of an escape per call: optional letters after code 21, then exactly three
// digits, the last of which runs it. Anything else ends the escape with kStatusBadEscape, and that
// character is not drawn.
int FontRenderer::ContinueEscape(uint16_t code) {
    auto fail = [this] {
        escape_ = 0;
        return int(kStatusBadEscape);
    };
    if (escape_ == 21 && escapeDigits_ == 0) {
        switch (code) {
        case 'a':
        case 'A':
        case 'c':
        case 'C':
        case '+': {
            // The letter a asks for circle and cross, c for the circle and + for the cross. Asking
            // for the same part twice is an error, so c and + go together but a and c do not.
            const bool circle = code != '+', cross = code == 'a' || code == 'A' || code == '+';
            if ((circle && escapeCircle_) || (cross && escapeCross_))
                return fail();
            escapeCircle_ |= circle;
            escapeCross_ |= cross;
            return 0;
        }
        case 'i':
        case 'I':
            escapeInch_ = true;
            return 0;
        case 'm':
        case 'M':
            escapeInch_ = false;
            return 0;
        default:
            break;
        }
    }
    if (code < '0' || code > '9')
        return fail();
    // The digits build a decimal number: 0, 5 and 0 give 50, which is 5 mm in tenths of a
    // millimetre.
    escapeNumber_ = escapeNumber_ * 10 + (code - '0');
    if (++escapeDigits_ < 3)
        return 0;
    // In inch mode the digits are hundredths of an inch: 100 becomes 254 tenths, or 25.4 mm.
    // Fractions are cut off.
    int n = escapeInch_ ? static_cast<int>(escapeNumber_ * 2.54) : escapeNumber_;
    // RunEscape still reads escape_ to choose its action, so it is cleared afterwards.
    const int status = RunEscape(n);
    escape_ = 0;
    return status;
}

// Draws a circle, a cross or both around the current position and returns to it. The line type is
// exchanged for the drawing and put back, with ApplyContext each time so that the change takes
// effect.
void FontRenderer::DrawMark(double radius, bool circle, bool cross) {
    PlotEngine& engine = in_.engine;
    const TransformRecord* plot = &in_.records.plot;
    const PlotPoint center = engine.GetPosition();
    const LineTypeRecord saved = in_.lineType;
    // Marks up to 1.75 mm in radius get line type 1, larger ones type 3, with other pattern
    // factors up to 6 mm. The extra 0.001 keeps a rounding error from tipping a radius over the
    // limit.
    if (radius > 1.751) {
        const bool small = radius <= 6.001;
        in_.lineType.type = 3;
        in_.lineType.elementFactor = small ? 1.6667 : 1.0;
        in_.lineType.patternFactor = small ? 0.7143 : 1.0;
    } else {
        in_.lineType.type = 1;
    }
    in_.ApplyContext();
    if (circle) {
        engine.SetPenMode(0);
        engine.MoveUser({radius, 0}, plot);
        engine.SetPenMode(3);
        // The centre is given relative to the pen, which the move before has put on the circle,
        // one radius to the right.
        engine.SetArcCenter({-radius, 0});
        engine.SetArcSweep(0);
        engine.DrawArc(1, plot);
        engine.SetPenMode(0);
        engine.MoveAbsolute(center);
    }
    if (cross) {
        // The arms reach beyond the circle: radius 5 gives 6.25 mm from the centre, radius 10
        // gives 13.5 mm.
        const double half = radius * (radius > 6.001 ? 1.35 : 1.25);
        engine.SetPenMode(0);
        engine.MoveUser({-half, 0}, plot);
        engine.SetPenMode(3);
        engine.MoveUser({2 * half, 0}, plot);
        engine.SetPenMode(0);
        // From the right end of the horizontal stroke this leads back to the centre and down to
        // the lower end of the vertical one.
        engine.MoveUser({-half, -half}, plot);
        engine.SetPenMode(3);
        engine.MoveUser({0, 2 * half}, plot);
        engine.SetPenMode(0);
        engine.MoveAbsolute(center);
    }
    in_.lineType = saved;
    in_.ApplyContext();
}

// Carries out a finished escape for n tenths of a millimetre, times the coordinate scale. Code 21
// draws a mark, 25, 26 and 95 draw a line, and the others move without drawing.
int FontRenderer::RunEscape(int n) {
    PlotEngine& engine = in_.engine;
    const TransformRecord* plot = &in_.records.plot;
    const double length = n * in_.Coordinate().scale / 10.0; // mm
    const int e = escape_;
    engine.SetPenMode(0);
    if (e == 21) {
        // The number is the diameter, hence the half. Code 21 without letters draws the circle
        // alone.
        DrawMark(length / 2, escapeCircle_ || !escapeCross_, escapeCross_);
    } else if (e == 25 || e == 26) {
        engine.SetPenMode(3);
        engine.MoveUser({length, 0}, plot);
        engine.SetPenMode(0);
    } else if (e == 95) {
        // The line of code 95 lies 0.3 of the text height below the baseline, the same depth as in
        // CompleteUnderline, and the pen comes back up to the baseline at its far end.
        const double drop = 0.3 * in_.text.height * in_.Coordinate().scale;
        engine.MoveUser({0, -drop}, plot);
        engine.SetPenMode(3);
        engine.MoveUser({length, 0}, plot);
        engine.SetPenMode(0);
        engine.MoveUser({0, drop}, plot);
    } else if (e >= 169 && e <= 171) {
        engine.MoveUser({0, length}, plot);
    } else if (e >= 172 && e <= 175) {
        engine.MoveUser({0, -length}, plot);
    } else if (e == 186 || e == 187 || (e >= 123 && e <= 125)) {
        engine.MoveUser({length, 0}, plot);
    } else {
        engine.MoveUser({-length, 0}, plot); // 188, 189 and 91 to 93: back along the line
    }
    if (nesting_ == 0)
        lastEnd_ = engine.GetPosition();
    return 0;
}

// Draws the running underline from the current position back to its start, then returns so that
// the text goes on from the same place. If an end leaves the device range, the underline is
// dropped without an error.
void FontRenderer::CompleteUnderline() {
    if (!underlineActive_ || nesting_ > 0)
        return; // moves inside a glyph leave the underline running
    underlineActive_ = false;
    PlotEngine& engine = in_.engine;
    const TransformRecord& plot = in_.records.plot;
    const double scale = in_.Coordinate().scale;
    const double drop = 0.3 * in_.text.height * scale;
    const double overhang = underlineOverhang_ * GlyphUnitMm() * scale;
    PlotPoint down, back;
    // Both ends are lowered by the same drop, but the overhang shortens just the end at the
    // current position.
    if (!engine.MapUserToDevice({-overhang, -drop}, plot, down) ||
        !engine.MapUserToDevice({0, -drop}, plot, back))
        return;
    const PlotPoint here = engine.GetPosition();
    const bool wasMeasuring = measuring_;
    const int64_t sx = int64_t(here.x) + down.x, sy = int64_t(here.y) + down.y;
    const int64_t ex = int64_t(underlineStart_.x) + back.x,
                  ey = int64_t(underlineStart_.y) + back.y;
    if (!FineInRange(sx) || !FineInRange(sy) || !FineInRange(ex) || !FineInRange(ey))
        return;
    engine.SetPenMode(0);
    engine.MoveAbsolute({int32_t(sx), int32_t(sy)});
    engine.SetPenMode(3);
    engine.MoveAbsolute({int32_t(ex), int32_t(ey)});
    engine.SetPenMode(0);
    engine.MoveAbsolute(here);
    (void)wasMeasuring;
    // The position is unchanged, and noting it keeps the following character on the same line.
    lastEnd_ = here;
}

int FontRenderer::LineFeed(bool reverse) {
    (void)reverse;
    const TextRecord& text = in_.text;
    // The pitch is either a fixed distance or a multiple of the height, both times the coordinate
    // scale: height 5 with a relative distance of 1.6 gives 8 mm.
    double pitch = (text.flags & kTextLineDistanceAbsolute)
                       ? text.lineDistanceAbsolute
                       : text.height * text.lineDistanceRelative;
    pitch *= in_.Coordinate().scale;
    // Going back to the line start first puts the new line under the beginning of the old one,
    // however far that ran. The point reached becomes the next line start.
    if (in_.engine.MoveAbsolute(lineStart_) != 0 ||
        in_.engine.MoveUser({0, -pitch}, &in_.records.plot) != 0)
        return kResultBadParameter;
    lineStart_ = in_.engine.GetPosition();
    return 0;
}

// Moves to the next tab stop after the current position, counted from the line start in tenths of
// a millimetre without the coordinate scale. With no further stop the position stays and the
// result is still 0.
int FontRenderer::NextTab() {
    PlotEngine& engine = in_.engine;
    const PlotPoint p = engine.GetPosition();
    const UserVector u = engine.DeviceToUser({p.x - lineStart_.x, p.y - lineStart_.y});
    const double scale = in_.Coordinate().scale;
    // The added 0.05 mm makes a position on a stop, or just short of it through rounding, go on to
    // the next one: at 20 mm the distance is 200.5, so stop 200 is passed over.
    const double distance = (u.x / (scale != 0 ? scale : 1.0) + 0.05) * 10.0;
    int stop = -1;
    // The stops are kept in ascending order, so the first one beyond the distance is the nearest.
    for (int t : tabs_)
        if (t < kUnusedTab && t > distance) {
            stop = t;
            break;
        }
    if (stop < 0)
        return 0;
    if (engine.MoveAbsolute(lineStart_) != 0 ||
        engine.MoveUser({stop / 10.0 * scale, 0}, &in_.records.plot) != 0)
        return kResultBadParameter;
    if (engine.IsOutside())
        engine.FlushPlot();
    return 0;
}

// Changes the tab table: mode 4 clears it, 1 sets a stop, 3 sets or removes it depending on
// whether it is there, and other modes remove it. The value is in millimetres, and a negative one
// stands for the current distance from the line start.
int FontRenderer::TabStop(int mode, double value) {
    if (mode == 4) {
        tabs_.fill(kUnusedTab);
        return 0;
    }
    if (value < 0) {
        // The current distance from the line start.
        const PlotPoint p = in_.engine.GetPosition();
        const UserVector u = in_.engine.DeviceToUser({p.x - lineStart_.x, p.y - lineStart_.y});
        value = u.x;
        if (value < 0)
            return kStatusTabBelowZero;
    }
    const double tenths = value * 10.0;
    // Written as a negated comparison so that NaN is refused as well.
    if (!(tenths >= 0))
        return kStatusTabBelowZero;
    if (tenths >= kUnusedTab)
        return kStatusTabTooFar;
    // Stops are whole tenths of a millimetre, so 12.34 mm is stored as 123 and matches later
    // requests that round to the same number.
    const int stop = static_cast<int>(std::lround(tenths));
    auto found = std::find(tabs_.begin(), tabs_.end(), stop);
    const bool present = found != tabs_.end();
    const bool set = mode == 1 || (mode == 3 && !present);
    if (set) {
        if (present)
            return 0;
        // Free places hold kUnusedTab and sort to the end, so a used last place means a full
        // table. Otherwise the new stop goes there and the sort brings it into order.
        if (tabs_.back() != kUnusedTab)
            return kStatusTabTableFull;
        tabs_.back() = stop;
        std::sort(tabs_.begin(), tabs_.end());
        return 0;
    }
    if (present) {
        // The later stops move down by one over the removed one, which keeps the order without
        // another sort.
        std::copy(found + 1, tabs_.end(), found);
        tabs_.back() = kUnusedTab;
    }
    return 0;
}

// Kinds 1 to 3 and 5 begin a frame at the current position; another kind ends it and draws a
// rectangle around what was drawn or marked since. Ending without a beginning does nothing, and a
// frame begun with 5 ends without an outline.
int FontRenderer::Frame(int kind) {
    PlotEngine& engine = in_.engine;
    PlotPoint here = engine.GetPosition();
    if ((kind >= 1 && kind <= 3) || kind == 5) {
        frameKind_ = kind;
        engine.BeginBox(true, here);
        if (kind == 5)
            engine.AddBoxPoint(here); // a mark only: no outline at the end
        return 0;
    }
    if (frameKind_ == 0)
        return 0;
    const int ended = frameKind_;
    frameKind_ = 0;
    PlotPoint origin;
    engine.BeginBox(false, origin);
    if (ended == 5)
        return 0;
    // A rectangle of zeros counts as nothing recorded and is left out of the union.
    PlotRect drawn = engine.GetDrawnBox(), marked = engine.GetMarkedBox();
    PlotBox box;
    if (!(drawn == PlotRect{}))
        box.Extend(drawn.x0, drawn.y0), box.Extend(drawn.x1, drawn.y1);
    if (!(marked == PlotRect{}))
        box.Extend(marked.x0, marked.y0), box.Extend(marked.x1, marked.y1);
    // With nothing recorded the box shrinks to the frame's origin, and the outline shows just the
    // margin around it.
    if (box.Empty())
        box.Extend(0, 0);
    const double margin = 0.1 * in_.text.height * in_.Coordinate().scale * kFinePerMm;
    double x0 = box.minX - margin, x1 = box.maxX + margin;
    double y0 = box.minY - margin, y1 = box.maxY + margin;
    const double* r = in_.records.plot.r;
    // The box is already in device size, so the scale is divided out of the matrix, leaving its
    // turn and mirroring: a matrix with 2 on the diagonal has the root 2 and k 0.5. A zero
    // determinant would divide by zero and uses 1 instead.
    const double det = std::sqrt(std::fabs(r[0] * r[3] - r[1] * r[2]));
    const double k = det > 0 ? 1.0 / det : 1.0;
    auto corner = [&](double x, double y, PlotPoint& out) {
        return TruncateFine(origin.x + k * (r[0] * x + r[1] * y), out.x) &&
               TruncateFine(origin.y + k * (r[2] * x + r[3] * y), out.y);
    };
    PlotPoint c[4];
    if (!corner(x0, y0, c[0]) || !corner(x1, y0, c[1]) || !corner(x1, y1, c[2]) ||
        !corner(x0, y1, c[3]))
        return kResultBadParameter;
    // Keeps the upright rectangle around the four corners, which may be turned, for FrameBox to
    // report.
    frame_ = {
        std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
        std::max({c[0].x, c[1].x, c[2].x, c[3].x}), std::max({c[0].y, c[1].y, c[2].y, c[3].y})};
    engine.SetPenMode(0);
    engine.MoveAbsolute(c[0]);
    engine.SetPenMode(3);
    // The index runs to 4 and wraps to corner 0, which draws the fourth side and closes the
    // outline.
    for (int i = 1; i <= 4; ++i)
        engine.MoveAbsolute(c[i % 4]);
    engine.SetPenMode(0);
    engine.MoveAbsolute(here);
    return 0;
}

// Gives the upper and lower corner of the last outlined frame in user units. A frame that ended
// without an outline leaves the earlier result in place.
void FontRenderer::FrameBox(double& xh, double& yh, double& xl, double& yl) {
    const UserVector high = in_.engine.DeviceToUser({frame_.x1, frame_.y1});
    const UserVector low = in_.engine.DeviceToUser({frame_.x0, frame_.y0});
    xh = high.x;
    yh = high.y;
    xl = low.x;
    yl = low.y;
}

} // namespace penwork
