/*
 * Picks the reader for a workbook by its leading bytes, and turns cell references into row and
 * column numbers.
 */
#include "plugins/gridfilter/workbook.h"

#include <cstring>
#include <new>

namespace gridfilter {

WorkbookResult ReadWorkbook(const uint8_t* data, size_t size, std::vector<WorkbookSheet>& sheets) {
    sheets.clear();
    if (!data)
        return WorkbookResult::kNotAWorkbook;
    static const uint8_t kCompoundFile[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    try {
        // The size is tested first, so memcmp does not read past a short input.
        if (size >= 8 && std::memcmp(data, kCompoundFile, 8) == 0)
            return ReadXlsWorkbook(data, size, sheets);
        if (size >= 4 && std::memcmp(data, "PK\x03\x04", 4) == 0)
            return ReadXlsxWorkbook(data, size, sheets);
    } catch (const std::bad_alloc&) {
        sheets.clear(); // what memory is left goes back to the host
        return WorkbookResult::kTooLarge;
    }
    return WorkbookResult::kNotAWorkbook;
}

bool ParseCellReference(const char* text, int32_t& row, int32_t& column) {
    if (!text)
        return false;
    const char* p = text;
    int64_t c = 0, r = 0;
    int letters = 0, digits = 0;
    // Letters are digits of base 26 that run from 1 to 26: "AA" gives 1 * 26 + 1 = 27, which is
    // column 26 counted from 0. Four letters reach at most 475254.
    for (; *p >= 'A' && *p <= 'Z' && letters < 4; ++p, ++letters)
        c = c * 26 + (*p - 'A' + 1);
    for (; *p >= '0' && *p <= '9' && digits < 8; ++p, ++digits)
        r = r * 10 + (*p - '0');
    // A character left over, such as a fifth letter, a ninth digit or a "$", makes *p non-zero and
    // fails the reference.
    if (*p || letters == 0 || digits == 0 || c > plugin::CellGrid::kMaxColumns || r < 1 ||
        r > plugin::CellGrid::kMaxRows)
        return false;
    row = int32_t(r - 1);
    column = int32_t(c - 1);
    return true;
}

} // namespace gridfilter
