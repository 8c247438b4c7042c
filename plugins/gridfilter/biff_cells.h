#pragma once

// The cells of an .xls workbook stream (BIFF8) that FreeXL leaves out or gives as numbers: the
// results that formulas last computed, as the file holds them (numbers in their cell's format,
// texts, TRUE and FALSE, errors such as "#DIV/0!"), and boolean and error constants. Every
// record is checked against the stream's bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gridfilter {

struct BiffCell {
    int32_t row;
    int32_t column;
    std::string text; // UTF-8
};

struct BiffSheet {
    std::string name;            // UTF-8
    std::vector<BiffCell> cells; // in the order of the stream
};

// The worksheets in workbook order with those cells; false when the stream is no BIFF8 workbook
// or is damaged (the sheets then hold what was read).
bool ReadBiffCells(std::string_view stream, std::vector<BiffSheet>& sheets);

} // namespace gridfilter
