#pragma once

// Document files whose content margins read as the smallest length, which no writer writes but
// a damaged or foreign file may hold.

#include "marking/contents/content.h"

#include <fstream>
#include <iterator>
#include <string>

namespace editors_test {

// A margin side by its element in the XML form and its side code.
struct MarginSide {
    const char* Tag;
    int Code;
};
inline constexpr MarginSide kMarginSides[] = {{"LeftMargin", kMarginLeft},
                                              {"RightMargin", kMarginRight},
                                              {"TopMargin", kMarginTop},
                                              {"BottomMargin", kMarginBottom}};

// The first zero margin of the side in a file of the XML form becomes -2^31; false without one
// or when the file cannot be read or written.
inline bool SetSmallestMarginInFile(const std::string& path, const MarginSide& side) {
    const std::string tag = std::string("<") + side.Tag + ">";
    const std::string zero = tag + "0<";
    std::string text;
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return false;
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const size_t at = text.find(zero);
    if (at == std::string::npos)
        return false;
    text.replace(at, zero.size(), tag + "-2147483648<");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out);
}

} // namespace editors_test
