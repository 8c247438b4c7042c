#pragma once

// A workbook read from the bytes the host hands over: its sheets in workbook order, each with
// its name and its cells (the used range is the sheet's rows and columns). The reader is chosen
// by the file's first bytes: a compound file (.xls, BIFF) or a zip archive (.xlsx, .xlsm).
// A workbook that cannot be read whole is refused: no sheet is kept.

#include "plugins/common/cell_grid.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gridfilter {

struct WorkbookSheet {
    std::string name; // UTF-8
    plugin::CellGrid cells;
};

enum class WorkbookResult {
    kOk,
    kNotAWorkbook, // neither kind of file
    kDamaged,      // truncated, inconsistent, or past the bounds of a sheet or of memory
};

WorkbookResult ReadWorkbook(const uint8_t* data, size_t size, std::vector<WorkbookSheet>& sheets);

WorkbookResult ReadXlsWorkbook(const uint8_t* data, size_t size,
                               std::vector<WorkbookSheet>& sheets);
WorkbookResult ReadXlsxWorkbook(const uint8_t* data, size_t size,
                                std::vector<WorkbookSheet>& sheets);

// Cell references "B12" (0-based row and column); false for anything else or past the sheet.
bool ParseCellReference(const char* text, int32_t& row, int32_t& column);

} // namespace gridfilter
