/*
 * Fills and reads a sheet kept as one text buffer plus a flat list of cell entries, with
 * rowStarts_ marking where each row begins in that list. PlaceCell appends in reading order, Cell
 * turns a row and column back into an entry, and CellsIn collects a rectangle through Cell. The
 * views handed out point into the buffer, so they hold only until it is changed or cleared.
 */
#include "plugins/common/cell_grid.h"

#include <algorithm>

namespace plugin {

void CellGrid::Clear() {
    text_.clear();
    cells_.clear();
    rowStarts_.clear();
    firstColumns_.clear();
    columns_ = 0;
}

bool CellGrid::PlaceCell(int32_t row, int32_t column, std::string_view text) {
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns || row + 1 < RowCount())
        return false;
    // The column the last row's next cell would take; a new row starts at this cell.
    bool sameRow = row + 1 == RowCount();
    // If the last row starts at column 3 and has 2 entries, next is 5; a cell at column 7 then
    // needs 7 - 5 + 1 = 3 entries, two of them blank.
    size_t next =
        sameRow ? cells_.size() - rowStarts_.back() + size_t(FirstColumn(row)) : size_t(column);
    if (size_t(column) < next)
        return false;
    size_t newRows = size_t(row + 1 - RowCount());
    size_t filled = size_t(column) - next + 1;
    // Every limit is tested before anything is changed, so a cell refused here leaves the grid as
    // it was.
    if (cells_.size() + filled > kMaxFilledCells || rowStarts_.size() + newRows > kMaxFilledCells ||
        text_.size() + text.size() > kMaxText)
        return false;
    for (size_t i = 0; i < newRows; ++i)
        AddRow();
    // A new row that begins right of column 0 notes its first column instead of storing blanks:
    // starting at column 5 takes one entry, not six.
    if (!sameRow && column > 0) {
        if (firstColumns_.empty())
            firstColumns_.resize(rowStarts_.size(), 0);
        firstColumns_.back() = column;
    }
    // The text goes in before the cells because AddCell refuses an offset or length outside the
    // buffer.
    size_t offset = text_.size();
    text_.append(text);
    while (cells_.size() - rowStarts_.back() + size_t(FirstColumn(row)) < size_t(column))
        AddCell(offset, 0);
    return AddCell(offset, text.size());
}

std::string_view CellGrid::Cell(int32_t row, int32_t column) const {
    if (row < 0 || row >= RowCount() || column < 0)
        return {};
    size_t first = rowStarts_[size_t(row)];
    size_t end = size_t(row) + 1 < rowStarts_.size() ? rowStarts_[size_t(row) + 1] : cells_.size();
    // From here column counts from the row's first stored entry, so a negative value means a blank
    // left of it.
    column -= FirstColumn(row);
    if (column < 0 || size_t(column) >= end - first)
        return {};
    const CellText& cell = cells_[first + size_t(column)];
    return std::string_view(text_).substr(cell.offset, cell.length);
}

std::vector<std::string_view> CellGrid::CellsIn(const CellRange& range, bool columnAfterRows,
                                                bool ignoreEmpty) const {
    std::vector<std::string_view> texts;
    // Clamping makes an empty grid, or a default range with bottom -1, end with top > bottom and
    // give no texts.
    int32_t top = std::max(range.top, 0), bottom = std::min(range.bottom, RowCount() - 1);
    int32_t left = std::max(range.left, 0), right = std::min(range.right, ColumnCount() - 1);
    if (top > bottom || left > right)
        return texts;
    auto take = [&](int32_t row, int32_t column) {
        std::string_view text = Cell(row, column);
        if (!text.empty() || !ignoreEmpty)
            texts.push_back(text);
    };
    if (columnAfterRows) {
        for (int32_t column = left; column <= right; ++column)
            for (int32_t row = top; row <= bottom; ++row)
                take(row, column);
    } else {
        for (int32_t row = top; row <= bottom; ++row)
            for (int32_t column = left; column <= right; ++column)
                take(row, column);
    }
    return texts;
}

} // namespace plugin
