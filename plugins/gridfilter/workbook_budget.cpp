#include "plugins/gridfilter/workbook_budget.h"

namespace gridfilter {

bool WorkbookBudget::Place(plugin::CellGrid& grid, int32_t row, int32_t column,
                           std::string_view text) {
    if (row < 0 || column < 0 || row < lastRow_ || (row == lastRow_ && column <= lastColumn_))
        return false;
    // Rows between count as one cell each; a row holds no cells before its first.
    size_t filled = row == lastRow_ ? size_t(column - lastColumn_) : size_t(row - lastRow_);
    if (filled > kMaxWorkbookCells - cells_ || text.size() > kMaxWorkbookText - text_ ||
        !grid.PlaceCell(row, column, text))
        return false;
    cells_ += filled;
    text_ += text.size();
    lastRow_ = row;
    lastColumn_ = column;
    return true;
}

} // namespace gridfilter
