#pragma once

// What the cells of one workbook may cost: a sheet's placed cells count with the empty cells
// between them in a row and the empty rows between them, and every text with its bytes. Cells come
// to a sheet in order, as the sheet takes them.

#include "plugins/common/cell_grid.h"
#include "plugins/gridfilter/workbook.h"

#include <string_view>

namespace gridfilter {

class WorkbookBudget {
public:
    // Places a cell into the grid, false (the grid unchanged) when the workbook's bound or the
    // sheet's own would be passed.
    bool Place(plugin::CellGrid& grid, int32_t row, int32_t column, std::string_view text);
    // Starts the next sheet; its cells count against what the sheets before left.
    void NextSheet() { lastRow_ = -1, lastColumn_ = -1; }

private:
    size_t cells_ = 0;
    size_t text_ = 0;
    int32_t lastRow_ = -1;
    int32_t lastColumn_ = -1;
};

} // namespace gridfilter
