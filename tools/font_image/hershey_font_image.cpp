// Writes a plotter font image from a Hershey stroke font in James Hurt's text format: one block
// header with the glyph table, the high-byte table and the width table, and for every character a
// glyph program of relative pen moves that starts at the left end of the baseline and ends at the
// start of the next character.
//
// usage: hershey_font_image <font.jhf> <image.bin> <block name (11 characters)>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr size_t kImageSize = 262144;
constexpr size_t kPageSize = 65536;
constexpr size_t kGlyphTable = 0x1000;    // 256 offsets of 16 bits, big-endian
constexpr size_t kHighByteTable = 0x1200; // 256 page numbers
constexpr size_t kWidthTable = 0x2000;    // 256 entries {left bearing, body, right bearing}
constexpr size_t kFirstProgramPage = 1;
constexpr int kWidthUnit = 100; // width-table entries per glyph unit
// Hershey units from the cap line to the baseline; that distance becomes ten glyph units, one
// character height.
constexpr double kCapHeight = 21.0;
constexpr double kBaseline = 9.0;

struct Glyph {
    int left = 0;
    int right = 0;
    std::vector<std::vector<std::pair<int, int>>> strokes;
};

bool ParseGlyph(const std::string& line, Glyph& g) {
    if (line.size() < 10)
        return false;
    int count = std::stoi(line.substr(5, 3));
    std::string data = line.substr(8);
    if (count < 1 || data.size() < size_t(count) * 2)
        return false;
    g.left = data[0] - 'R';
    g.right = data[1] - 'R';
    g.strokes.emplace_back();
    for (int i = 1; i < count; ++i) {
        char x = data[i * 2], y = data[i * 2 + 1];
        if (x == ' ' && y == 'R') {
            g.strokes.emplace_back();
            continue;
        }
        g.strokes.back().push_back({x - 'R', y - 'R'});
    }
    return true;
}

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    std::string s = text;
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s == "-0" ? "0" : s;
}

// The glyph program: pen-up move to each stroke's start, pen down, the stroke's segments, pen up,
// and the move to the advance point.
std::string Program(const Glyph& g) {
    const double scale = 10.0 / kCapHeight;
    std::string p;
    double cx = 0, cy = 0; // glyph units from the glyph's origin
    auto moveTo = [&](double x, double y) {
        double dx = x - cx, dy = y - cy;
        if (std::fabs(dx) < 1e-9 && std::fabs(dy) < 1e-9)
            return;
        p += "SX" + Number(dx) + "Y" + Number(dy) + "\r";
        cx = x;
        cy = y;
    };
    auto map = [&](std::pair<int, int> v) {
        return std::pair<double, double>{(v.first - g.left) * scale,
                                         (kBaseline - v.second) * scale};
    };
    for (const auto& stroke : g.strokes) {
        if (stroke.empty())
            continue;
        auto [x0, y0] = map(stroke.front());
        moveTo(x0, y0);
        p += "P3\r";
        for (size_t i = 1; i < stroke.size(); ++i) {
            auto [x, y] = map(stroke[i]);
            moveTo(x, y);
        }
        if (stroke.size() == 1) // a dot
            p += "SX0Y0\r";
        p += "P0\r";
    }
    moveTo((g.right - g.left) * scale, 0);
    p += "E\r";
    return p;
}

void Put16(std::vector<char>& image, size_t at, int v) {
    image[at] = char((uint16_t(v) >> 8) & 0xFF);
    image[at + 1] = char(uint16_t(v) & 0xFF);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: hershey_font_image <font.jhf> <image.bin> <block name>\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    std::vector<Glyph> glyphs;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        Glyph g;
        if (ParseGlyph(line, g))
            glyphs.push_back(g);
    }
    if (glyphs.size() < 95) {
        std::cerr << "hershey_font_image: " << argv[1] << " does not hold the 95 ASCII glyphs\n";
        return 1;
    }
    // Glyph codes: ASCII at its own codes, and the codes the plotter fonts use for the
    // punctuation that national sets replace.
    std::vector<int> source(256, -1);
    for (int c = 32; c < 127; ++c)
        source[c] = c - 32;
    const int alternates[][2] = {{16, '['}, {17, '\\'}, {18, ']'}, {2, '^'},  {4, '_'},
                                 {3, '`'},  {22, '{'},  {23, '|'}, {24, '}'}, {5, '~'},
                                 {28, '$'}, {33, '"'},  {34, '!'}};
    for (const auto& a : alternates)
        source[a[0]] = a[1] - 32;

    std::vector<char> image(kImageSize, 0);
    std::string name = argv[3];
    name.resize(11, ' ');
    char header[128];
    std::snprintf(header, sizeof header, "NC0\r00AB%s\rIR%zX:%zX\rIW0%zX,%d\rE\r", name.c_str(),
                  kGlyphTable, kHighByteTable, kWidthTable, kWidthUnit);
    std::copy(header, header + std::char_traits<char>::length(header), image.begin());
    for (int code = 0; code < 256; ++code)
        Put16(image, kWidthTable + code * 6 + 2, -32767); // no glyph
    size_t page = kFirstProgramPage, at = 0;
    const double scale = 10.0 / kCapHeight;
    for (int code = 0; code < 256; ++code) {
        if (source[code] < 0)
            continue;
        const Glyph& g = glyphs[source[code]];
        std::string program = Program(g);
        if (at + program.size() + 2 > kPageSize) {
            ++page;
            at = 0;
        }
        if ((page + 1) * kPageSize > kImageSize) {
            std::cerr << "hershey_font_image: the glyph programs do not fit the image\n";
            return 1;
        }
        std::copy(program.begin(), program.end(), image.begin() + page * kPageSize + at);
        Put16(image, kGlyphTable + code * 2, int(at));
        image[kHighByteTable + code] = char(page);
        at += program.size() + 2;
        int minX = g.right, maxX = g.left;
        for (const auto& stroke : g.strokes)
            for (auto [x, y] : stroke) {
                (void)y;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
        if (minX > maxX) // blank
            minX = maxX = g.left;
        auto units = [&](int hershey) { return int(std::lround(hershey * scale * kWidthUnit)); };
        Put16(image, kWidthTable + code * 6, units(minX - g.left));
        Put16(image, kWidthTable + code * 6 + 2, units(maxX - minX));
        Put16(image, kWidthTable + code * 6 + 4, units(g.right - maxX));
    }
    // The image ends after the last page used.
    image.resize((page + 1) * kPageSize);
    std::ofstream out(argv[2], std::ios::binary);
    out.write(image.data(), std::streamsize(image.size()));
    return out ? 0 : 1;
}
