#pragma once

// A workbook read from the bytes the host hands over: its sheets in workbook order, each with
// its name and its cells (the used range is the sheet's rows and columns). The reader is chosen
// by the file's first bytes: a compound file (.xls, BIFF) or a zip archive (.xlsx, .xlsm).
// A workbook damaged in part keeps what could be read: the sheets and cells before and beside
// the damage, with the result that tells of it. Sheets that name one part share its cells.

#include "plugins/common/cell_grid.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gridfilter {

struct WorkbookSheet {
    std::string name;                              // UTF-8
    std::shared_ptr<const plugin::CellGrid> cells; // never null
};

enum class WorkbookResult {
    kOk,
    kNotAWorkbook, // neither kind of file
    kDamaged,      // truncated or inconsistent: the sheets hold what could be read
    kTooLarge,     // past the bounds of the workbook or of memory: the sheets hold what was read
};

// The cells of a whole workbook: every sheet's cells and rows, empty cells between cells
// included, and the bytes of their texts.
inline constexpr size_t kMaxWorkbookCells = plugin::CellGrid::kMaxFilledCells;
inline constexpr size_t kMaxWorkbookText = size_t(256) << 20;

WorkbookResult ReadWorkbook(const uint8_t* data, size_t size, std::vector<WorkbookSheet>& sheets);

// .xls files are read by the helper program beside the filter (a damaged file can neither
// crash nor reach into the host); .xlsx files in this process.
WorkbookResult ReadXlsWorkbook(const uint8_t* data, size_t size,
                               std::vector<WorkbookSheet>& sheets);
WorkbookResult ReadXlsxWorkbook(const uint8_t* data, size_t size,
                                std::vector<WorkbookSheet>& sheets);

// Cell references "B12" (0-based row and column); false for anything else or past the sheet.
bool ParseCellReference(const char* text, int32_t& row, int32_t& column);

} // namespace gridfilter
