#pragma once

// The sheets the .xls helper program hands back over its pipe, in one frame:
//   "XLSC", result, sheet count; per sheet: name length, name, cell count, and per cell: row,
//   column, text length, text; then "DONE".
// Numbers are 32-bit, in the machine's order (both ends run on it). The reader checks every
// count and length against the bytes left and places the cells within the workbook's bounds.

#include "plugins/gridfilter/biff_cells.h"
#include "plugins/gridfilter/workbook.h"

#include <string>
#include <string_view>
#include <vector>

namespace gridfilter {

// Bound of a frame: the cells of a whole workbook with their texts, and room for sheet names.
inline constexpr size_t kMaxSheetFrame =
    12 * kMaxWorkbookCells + kMaxWorkbookText + (size_t(16) << 20);

std::string EncodeSheetFrame(WorkbookResult result, const std::vector<BiffSheet>& sheets);
// The sheets of a frame and the result it carries; kDamaged for a frame that is damaged or
// incomplete (the sheets hold what was read).
WorkbookResult DecodeSheetFrame(std::string_view frame, std::vector<WorkbookSheet>& sheets);

} // namespace gridfilter
