#pragma once
// The tables of authored strokes beside the built-in font's stroke data: one glyph a line,
// "code name x,y x,y | x,y ...", the code in hexadecimal, strokes separated by "|"; empty lines
// and lines starting with "#" are comments.

#include <istream>
#include <set>
#include <string>
#include <vector>

struct StrokePoint {
    double x, y;
};
using StrokePath = std::vector<StrokePoint>;

struct StrokeTableEntry {
    char16_t code = 0;
    std::string name;
    std::vector<StrokePath> strokes;
};

// Reads a table. A line with a code outside `known`, a code or a name used twice, a point that is
// not "x,y", a stroke of fewer than two points or no stroke at all is refused with an error naming
// `source` and the line number (std::runtime_error).
std::vector<StrokeTableEntry> ReadStrokeTable(std::istream& in, const std::set<char16_t>& known,
                                              const std::string& source);
