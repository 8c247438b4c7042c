// Writes the built-in stroke font resource: 1024 zero bytes, then the font stream written by the
// program's own font writer.
// Usage: font_builder <hershey folder> <marking_symbols.txt> <authored_letters.txt> <output>
//
// Hershey Simplex strokes map onto the cell with x' = 400 (x - L), y' = 400 y + 6400 (cap line
// 1600, writing line 10000, descenders to 12800), the advance 400 (rightmost ink - L). Latin-1
// letters are base letters with authored diacritics; Greek comes from Greek Simplex; Cyrillic
// letters are their Latin look-alikes where one exists and authored strokes in the Simplex style
// otherwise (authored_letters.txt, with the Latin-1 signs that no Simplex glyph gives); the
// private-use codes are the marking symbols of marking_symbols.txt. The space, the no-break space
// and the control codes stay blank.

#include "foundation/persistence/binary_writer.h"
#include "stroke_table.h"
#include "vector/fonts/vec_font.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct HPoint {
    double x, y;
};
using Stroke = std::vector<HPoint>;
// A glyph in Hershey units: strokes with x already taken from the left bound.
struct HGlyph {
    std::vector<Stroke> strokes;
    double advance = 0; // in Hershey units
};

constexpr double kUnit = 400.0;
constexpr double kYOffset = 6400.0;
constexpr double kSpaceWidth = 6781.0;

// One glyph of a .jhf line: the bounds pair, then coordinate pairs offset by 'R', " R" lifts
// the pen.
HGlyph ParseJhf(const std::string& data) {
    HGlyph glyph;
    if (data.size() < 2)
        return glyph;
    const int left = data[0] - 'R';
    Stroke stroke;
    int maxX = left;
    for (size_t i = 2; i + 1 < data.size(); i += 2) {
        if (data[i] == ' ' && data[i + 1] == 'R') {
            if (stroke.size() >= 2)
                glyph.strokes.push_back(stroke);
            stroke.clear();
            continue;
        }
        const int x = data[i] - 'R', y = data[i + 1] - 'R';
        stroke.push_back({double(x - left), double(y)});
        maxX = std::max(maxX, x);
    }
    if (stroke.size() >= 2)
        glyph.strokes.push_back(stroke);
    glyph.advance = maxX - left;
    return glyph;
}

// The glyphs of a .jhf file in ASCII order from the space; continuation lines are joined.
std::vector<HGlyph> ReadJhf(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::vector<HGlyph> glyphs;
    std::string line, record;
    auto flush = [&] {
        if (record.size() > 8)
            glyphs.push_back(ParseJhf(record.substr(8)));
        record.clear();
    };
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() >= 5 && std::isdigit(static_cast<unsigned char>(line[4])) &&
            record.size() >= 8) {
            const int count = std::stoi(record.substr(5, 3));
            if (int(record.size()) - 8 >= count * 2)
                flush();
        }
        record += line;
    }
    flush();
    return glyphs;
}

double InkLeft(const HGlyph& g) {
    double m = 1 << 20;
    for (const Stroke& s : g.strokes)
        for (const HPoint& p : s)
            m = std::min(m, p.x);
    return m;
}
double InkRight(const HGlyph& g) {
    double m = -(1 << 20);
    for (const Stroke& s : g.strokes)
        for (const HPoint& p : s)
            m = std::max(m, p.x);
    return m;
}

// Adds the strokes of part, moved by dx, dy and scaled by scale about (0, 0), to glyph.
void Place(HGlyph& glyph, const HGlyph& part, double scale, int dx, int dy) {
    for (const Stroke& s : part.strokes) {
        Stroke placed;
        for (const HPoint& p : s)
            placed.push_back({p.x * scale + dx, p.y * scale + dy});
        glyph.strokes.push_back(placed);
    }
}

// The glyph turned by half a turn about its ink's middle at height 1: "!" and "?" become the
// inverted signs, their dot at the small letters' height and their foot below the writing line.
HGlyph Turned(const HGlyph& g) {
    const double sum = InkLeft(g) + InkRight(g);
    HGlyph turned = g;
    for (Stroke& s : turned.strokes)
        for (HPoint& p : s)
            p = {sum - p.x, 2 - p.y};
    return turned;
}

HGlyph Strokes(std::initializer_list<std::initializer_list<HPoint>> strokes) {
    HGlyph g;
    for (auto s : strokes)
        g.strokes.emplace_back(s);
    return g;
}

// Diacritics centred on x = 0, for small letters (above the x-height) and capitals (above the
// cap line); the capital form is the small one raised by 5.
enum Mark { kGrave, kAcute, kCircumflex, kTilde, kDiaeresis, kRing, kCedilla, kStroke, kBar };

HGlyph MarkGlyph(Mark mark, bool capital) {
    HGlyph g;
    switch (mark) {
    case kGrave:
        g = Strokes({{{-2, -11}, {1, -8}}});
        break;
    case kAcute:
        g = Strokes({{{2, -11}, {-1, -8}}});
        break;
    case kCircumflex:
        g = Strokes({{{-3, -8}, {0, -11}, {3, -8}}});
        break;
    case kTilde:
        g = Strokes({{{-3, -9}, {-2, -10}, {-1, -10}, {1, -9}, {2, -9}, {3, -10}}});
        break;
    case kDiaeresis:
        g = Strokes({{{-2, -10}, {-2, -9}}, {{2, -10}, {2, -9}}});
        break;
    case kRing:
        g = Strokes({{{0, -12}, {-1, -11}, {0, -10}, {1, -11}, {0, -12}}});
        break;
    case kCedilla:
        return Strokes({{{0, 9}, {1, 11}, {-1, 12}}});
    case kStroke:
        return Strokes({{{-7, 10}, {7, capital ? -13.0 : -6.0}}});
    case kBar:
        return Strokes({{{-9, -2}, {-3, -2}}});
    }
    if (capital)
        for (Stroke& s : g.strokes)
            for (HPoint& p : s)
                p.y -= 4;
    return g;
}

struct Composed {
    char16_t code;
    char base;
    Mark mark;
};

const Composed kComposed[] = {
    {0xC0, 'A', kGrave},      {0xC1, 'A', kAcute},      {0xC2, 'A', kCircumflex},
    {0xC3, 'A', kTilde},      {0xC4, 'A', kDiaeresis},  {0xC5, 'A', kRing},
    {0xC7, 'C', kCedilla},    {0xC8, 'E', kGrave},      {0xC9, 'E', kAcute},
    {0xCA, 'E', kCircumflex}, {0xCB, 'E', kDiaeresis},  {0xCC, 'I', kGrave},
    {0xCD, 'I', kAcute},      {0xCE, 'I', kCircumflex}, {0xCF, 'I', kDiaeresis},
    {0xD0, 'D', kBar},        {0xD1, 'N', kTilde},      {0xD2, 'O', kGrave},
    {0xD3, 'O', kAcute},      {0xD4, 'O', kCircumflex}, {0xD5, 'O', kTilde},
    {0xD6, 'O', kDiaeresis},  {0xD8, 'O', kStroke},     {0xD9, 'U', kGrave},
    {0xDA, 'U', kAcute},      {0xDB, 'U', kCircumflex}, {0xDC, 'U', kDiaeresis},
    {0xDD, 'Y', kAcute},      {0xE0, 'a', kGrave},      {0xE1, 'a', kAcute},
    {0xE2, 'a', kCircumflex}, {0xE3, 'a', kTilde},      {0xE4, 'a', kDiaeresis},
    {0xE5, 'a', kRing},       {0xE7, 'c', kCedilla},    {0xE8, 'e', kGrave},
    {0xE9, 'e', kAcute},      {0xEA, 'e', kCircumflex}, {0xEB, 'e', kDiaeresis},
    {0xEC, 0, kGrave},        {0xED, 0, kAcute},        {0xEE, 0, kCircumflex},
    {0xEF, 0, kDiaeresis},    {0xF1, 'n', kTilde},      {0xF2, 'o', kGrave},
    {0xF3, 'o', kAcute},      {0xF4, 'o', kCircumflex}, {0xF5, 'o', kTilde},
    {0xF6, 'o', kDiaeresis},  {0xF8, 'o', kStroke},     {0xF9, 'u', kGrave},
    {0xFA, 'u', kAcute},      {0xFB, 'u', kCircumflex}, {0xFC, 'u', kDiaeresis},
    {0xFD, 'y', kAcute},      {0xFF, 'y', kDiaeresis},
};

// Cyrillic letters drawn as the Latin letter they look like.
const std::pair<char16_t, char> kCyrillicLookAlikes[] = {
    {0x0410, 'A'}, {0x0412, 'B'}, {0x0415, 'E'}, {0x041A, 'K'}, {0x041C, 'M'}, {0x041D, 'H'},
    {0x041E, 'O'}, {0x0420, 'P'}, {0x0421, 'C'}, {0x0422, 'T'}, {0x0425, 'X'}, {0x0430, 'a'},
    {0x0435, 'e'}, {0x043E, 'o'}, {0x0440, 'p'}, {0x0441, 'c'}, {0x0443, 'y'}, {0x0445, 'x'},
};

// Greek letters and the Greek Simplex slot (its ASCII letter) they come from.
const std::pair<char16_t, char> kGreek[] = {
    {0x03A3, 'S'}, {0x03A8, 'Y'}, {0x03A9, 'W'}, {0x03B1, 'a'}, {0x03B2, 'b'},
    {0x03B3, 'g'}, {0x03B4, 'd'}, {0x03B5, 'e'}, {0x03B6, 'z'}, {0x03C6, 'f'},
};

TDVecCharacter* MakeCharacter(char16_t code, const HGlyph& glyph, int leftShift = 0) {
    auto* character = new TDVecCharacter;
    character->SetCode(code);
    character->SetBaseLine(-10000); // (0, -10000)-(0, -10000): set before any contour
    for (const Stroke& s : glyph.strokes) {
        auto* contour = new TDVecPolyCurve;
        contour->SetResolution(16);
        for (const HPoint& p : s) {
            TDMatConturPoint point;
            point.X = kUnit * (p.x - leftShift);
            point.Y = kUnit * p.y + kYOffset;
            point.Type = kConturPointLine;
            point.Joint = true;
            contour->AddPoint(point);
        }
        character->AddContour(contour);
    }
    character->SetAdvance(glyph.strokes.empty() ? 12800.0 : kUnit * glyph.advance);
    return character;
}

// The glyphs of a table of authored strokes; each advance is the rightmost ink plus bearing.
std::map<char16_t, HGlyph> ReadTable(const std::string& path, const std::set<char16_t>& known,
                                     double bearing) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::map<char16_t, HGlyph> glyphs;
    for (const StrokeTableEntry& entry : ReadStrokeTable(in, known, path)) {
        HGlyph glyph;
        for (const StrokePath& points : entry.strokes) {
            Stroke stroke;
            for (const StrokePoint& p : points)
                stroke.push_back({p.x, p.y});
            glyph.strokes.push_back(stroke);
        }
        glyph.advance = InkRight(glyph) + bearing;
        glyphs[entry.code] = glyph;
    }
    return glyphs;
}

// Every code of the font, in the order of the stream.
std::vector<char16_t> FontCodes() {
    std::vector<char16_t> codes;
    for (char16_t c = 0x20; c <= 0xFF; ++c)
        codes.push_back(c);
    for (char16_t c : {0x3A3, 0x3A8, 0x3A9})
        codes.push_back(c);
    for (char16_t c = 0x3B1; c <= 0x3B6; ++c)
        codes.push_back(c);
    codes.push_back(0x3C6);
    codes.push_back(0x409);
    for (char16_t c = 0x410; c <= 0x44F; ++c)
        codes.push_back(c);
    for (char16_t c = 0xE000; c <= 0xE086; ++c)
        codes.push_back(c);
    return codes;
}

// The glyphs of the Simplex font that others are made of.
struct Simplex {
    const std::vector<HGlyph>& roman;

    const HGlyph& Ascii(char c) const { return roman[size_t(c - 32)]; }
    // A character at half size, moved.
    HGlyph Small(char c, int dx, int dy) const {
        HGlyph g;
        Place(g, Ascii(c), 0.5, dx, dy);
        return g;
    }
};

HGlyph Merged(std::initializer_list<HGlyph> parts, double advance) {
    HGlyph g;
    for (const HGlyph& p : parts)
        Place(g, p, 1.0, 0, 0);
    g.advance = advance;
    return g;
}

HGlyph SpacingMark(Mark m, double advance) {
    HGlyph g;
    Place(g, MarkGlyph(m, false), 1.0, 4, 0);
    g.advance = advance;
    return g;
}

// The printable ASCII characters.
void AddAscii(std::map<char16_t, HGlyph>& glyphs, const Simplex& simplex) {
    for (char c = 33; c < 127; ++c)
        glyphs[char16_t(c)] = simplex.Ascii(c);
    // The cross bar after the verticals, as the capital H of the font has it.
    HGlyph& h = glyphs[u'H'];
    std::swap(h.strokes[1], h.strokes[2]);
}

// The letters with marks, each a base letter (or a dotless i) and its mark.
void AddComposedLetters(std::map<char16_t, HGlyph>& glyphs, const Simplex& simplex) {
    const HGlyph dotless = Strokes({{{4, -5}, {4, 9}}});
    for (const Composed& c : kComposed) {
        HGlyph g = c.base ? simplex.Ascii(c.base) : dotless;
        if (!c.base)
            g.advance = 8;
        const bool capital = c.base >= 'A' && c.base <= 'Z';
        const int centre = int((InkLeft(g) + InkRight(g)) / 2);
        Place(g, MarkGlyph(c.mark, capital), 1.0, centre, 0);
        glyphs[c.code] = g;
    }
}

// Superscripts, fractions, signs and the joined letters.
void AddFractionsAndSigns(std::map<char16_t, HGlyph>& glyphs, const Simplex& simplex) {
    const HGlyph slash = Strokes({{{14, -12}, {2, 9}}});
    glyphs[0xB2] = Merged({simplex.Small('2', 0, -7)}, 11);
    glyphs[0xB3] = Merged({simplex.Small('3', 0, -7)}, 11);
    glyphs[0xBC] = Merged({simplex.Small('1', 0, -7), slash, simplex.Small('4', 9, 4)}, 20);
    glyphs[0xBD] = Merged({simplex.Small('1', 0, -7), slash, simplex.Small('2', 9, 4)}, 20);
    glyphs[0xBE] = Merged({simplex.Small('3', 0, -7), slash, simplex.Small('4', 9, 4)}, 20);
    glyphs[0xB1] = Strokes({{{9, -9}, {9, 3}}, {{3, -3}, {15, -3}}, {{3, 6}, {15, 6}}});
    glyphs[0xB1].advance = 18;
    glyphs[0xD7] = Strokes({{{4, -6}, {14, 4}}, {{14, -6}, {4, 4}}});
    glyphs[0xD7].advance = 18;
    glyphs[0xF7] = Strokes({{{3, 0}, {15, 0}}, {{9, -6}, {9, -5}}, {{9, 5}, {9, 6}}});
    glyphs[0xF7].advance = 18;
    glyphs[0xB5] = Merged({simplex.Ascii('u')}, simplex.Ascii('u').advance);
    glyphs[0xB5].strokes.push_back({{4, -5}, {4, 16}});
    // The A's left leg and cross bar joined to an E.
    glyphs[0xC6] = Strokes({{{1, 9}, {11, -12}, {22, -12}},
                            {{5, 2}, {11, 2}},
                            {{11, -12}, {11, 9}, {22, 9}},
                            {{11, -2}, {19, -2}}});
    glyphs[0xC6].advance = 22;
    HGlyph e;
    Place(e, simplex.Ascii('e'), 1.0, 12, 0);
    glyphs[0xE6] = Merged({simplex.Ascii('a'), e}, 12 + simplex.Ascii('e').advance);
}

// Signs of the Latin-1 range made of Simplex glyphs and the marks.
void AddLatin1Signs(std::map<char16_t, HGlyph>& glyphs, const Simplex& simplex) {
    const HGlyph underline = Strokes({{{1, 0}, {8, 0}}});
    glyphs[0xA1] = Turned(simplex.Ascii('!'));
    glyphs[0xA2] =
        Merged({simplex.Ascii('c'), Strokes({{{9, -8}, {9, 12}}})}, simplex.Ascii('c').advance);
    glyphs[0xA5] = Merged({simplex.Ascii('Y'), Strokes({{{3, 0}, {15, 0}}, {{3, 4}, {15, 4}}})},
                          simplex.Ascii('Y').advance);
    glyphs[0xA8] = SpacingMark(kDiaeresis, 8);
    glyphs[0xAA] = Merged({simplex.Small('a', 0, -7), underline}, 10);
    glyphs[0xAD] = simplex.Ascii('-');
    glyphs[0xB4] = SpacingMark(kAcute, 7);
    HGlyph dot;
    Place(dot, simplex.Ascii('.'), 1.0, 0, -6);
    glyphs[0xB7] = Merged({dot}, simplex.Ascii('.').advance);
    glyphs[0xB8] = SpacingMark(kCedilla, 7);
    glyphs[0xB9] = Merged({simplex.Small('1', 0, -7)}, 11);
    glyphs[0xBA] = Merged({simplex.Small('o', 0, -7), underline}, 10);
    glyphs[0xBF] = Turned(simplex.Ascii('?'));
    glyphs[0xF0] =
        Merged({simplex.Ascii('o'), Strokes({{{6, -11}, {14, -7}}})}, simplex.Ascii('o').advance);
}

// The thorns and the sharp s, drawn stroke by stroke.
void AddDrawnLetters(std::map<char16_t, HGlyph>& glyphs) {
    glyphs[0xDE] = Strokes(
        {{{4, -12}, {4, 9}}, {{4, -7}, {13, -7}, {16, -6}, {17, -3}, {16, 0}, {13, 1}, {4, 1}}});
    glyphs[0xDE].advance = 19;
    glyphs[0xFE] = Strokes({{{4, -12}, {4, 16}},
                            {{4, -2},
                             {6, -4},
                             {8, -5},
                             {11, -5},
                             {13, -4},
                             {15, -2},
                             {16, 1},
                             {16, 3},
                             {15, 6},
                             {13, 8},
                             {11, 9},
                             {8, 9},
                             {6, 8},
                             {4, 6}}});
    glyphs[0xFE].advance = 19;
    glyphs[0xDF] = Strokes({{{4, 9},
                             {4, -8},
                             {5, -11},
                             {7, -12},
                             {10, -12},
                             {12, -11},
                             {13, -9},
                             {13, -7},
                             {11, -5},
                             {8, -4},
                             {12, -3},
                             {14, 0},
                             {14, 5},
                             {12, 8},
                             {10, 9},
                             {7, 9}}});
    glyphs[0xDF].advance = 18;
}

// The Greek letters, and the Cyrillic ones that look like Latin or Greek letters.
void AddGreekAndCyrillic(std::map<char16_t, HGlyph>& glyphs, const Simplex& simplex,
                         const std::vector<HGlyph>& greek) {
    for (auto [code, slot] : kGreek)
        glyphs[code] = greek[size_t(slot - 32)];
    for (auto [code, latin] : kCyrillicLookAlikes)
        glyphs[code] = simplex.Ascii(latin);
    glyphs[0x0424] = greek[size_t('F' - 32)]; // the Cyrillic Ef is the Greek Phi
}

// The font of every code, written with a header block of zeros.
void WriteFont(const std::string& path, const std::vector<char16_t>& codes,
               const std::map<char16_t, HGlyph>& glyphs) {
    TDVecFont font;
    font.SetName("Velk Script Standard Edition");
    font.SetLineHeight(12800);
    font.SetBaseLine(-10000);
    font.SetSpaceWidth(kSpaceWidth);
    for (char16_t code : codes) {
        auto found = glyphs.find(code);
        font.AddCharacter(MakeCharacter(code, found == glyphs.end() ? HGlyph{} : found->second));
    }

    TDBinaryBufferWriter writer(kCurrentFormatVersion);
    const std::vector<char> header(1024, 0);
    writer.WriteBytes(header.data(), int(header.size()));
    writer.WriteTaggedObject(&font);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(writer.GetData()), writer.GetSize());
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: font_builder <hershey folder> <symbols> <letters> <output>\n";
        return 2;
    }
    try {
        const std::string folder = argv[1];
        const std::vector<HGlyph> roman = ReadJhf(folder + "/futural.jhf");
        const std::vector<HGlyph> greek = ReadJhf(folder + "/greek.jhf");
        if (roman.size() != 96 || greek.size() != 96)
            throw std::runtime_error("unexpected glyph count in the Hershey files");
        const std::vector<char16_t> codes = FontCodes();
        std::set<char16_t> symbolCodes, letterCodes;
        for (char16_t code : codes)
            (code >= 0xE000 ? symbolCodes : letterCodes).insert(code);
        const std::map<char16_t, HGlyph> symbols = ReadTable(argv[2], symbolCodes, 2);
        const std::map<char16_t, HGlyph> letters = ReadTable(argv[3], letterCodes, 0);

        const Simplex simplex{roman};
        std::map<char16_t, HGlyph> glyphs;
        AddAscii(glyphs, simplex);
        AddComposedLetters(glyphs, simplex);
        AddFractionsAndSigns(glyphs, simplex);
        AddLatin1Signs(glyphs, simplex);
        AddDrawnLetters(glyphs);
        AddGreekAndCyrillic(glyphs, simplex, greek);
        for (const auto& [code, glyph] : letters) {
            if (glyphs.count(code))
                throw std::runtime_error("authored letter for a code already drawn: " +
                                         std::to_string(int(code)));
            glyphs[code] = glyph;
        }
        for (const auto& [code, glyph] : symbols)
            glyphs[code] = glyph;
        WriteFont(argv[4], codes, glyphs);
    } catch (const std::exception& error) {
        std::cerr << "font_builder: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
