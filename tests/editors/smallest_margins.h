#pragma once

// Document files whose content margins read as the smallest length, which no writer writes but
// a damaged or foreign file may hold.

#include "file_text_edit.h"

#include "marking/contents/content.h"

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

// The first zero margin of the side in a file of the XML form becomes -2^31; false without one.
inline bool SetSmallestMarginInFile(const std::string& path, const MarginSide& side) {
    const std::string tag = std::string("<") + side.Tag + ">";
    return ReplaceFirstInFile(path, tag + "0<", tag + "-2147483648<");
}

} // namespace editors_test
