#pragma once

// The cells of an .xls workbook read in the helper program (never in the host): FreeXL's cells
// with the formula results and the boolean and error cells of the record reader in their places.

#include "plugins/gridfilter/biff_cells.h"
#include "plugins/gridfilter/workbook.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gridfilter {

// Each sheet's non-empty cells in row order, each row in column order; at most
// kMaxWorkbookCells cells and kMaxWorkbookText bytes of text in all.
WorkbookResult ReadXlsCells(const uint8_t* data, size_t size, std::vector<BiffSheet>& sheets);

} // namespace gridfilter
