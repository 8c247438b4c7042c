#include "plugins/common/cell_grid.h"

#include <algorithm>

namespace plugin {

// Walks one row's entries from left to right, from a first column on; the columns asked for
// never decrease.
class CellGrid::RowCursor {
public:
    RowCursor(const CellGrid& grid, size_t row, size_t from)
        : grid_(&grid), entry_(grid.RowFirst(row)), end_(grid.RowEnd(row)) {
        if (!(grid.rowStarts_[row] & kRowWithRuns)) {
            // One entry a column: step there at once.
            size_t step = std::min(from, end_ - entry_);
            entry_ += step;
            column_ = step;
        }
    }

    std::string_view At(size_t column) {
        while (entry_ < end_ && column >= column_ + Span(grid_->cells_[entry_])) {
            column_ += Span(grid_->cells_[entry_]);
            ++entry_;
        }
        return entry_ < end_ ? grid_->TextOf(grid_->cells_[entry_]) : std::string_view();
    }

private:
    static size_t Span(const CellText& cell) { return cell.offset == kEmptyRun ? cell.length : 1; }

    const CellGrid* grid_;
    size_t entry_;
    size_t end_;
    size_t column_ = 0; // the first column of entry_
};

void CellGrid::Clear() {
    text_.clear();
    cells_.clear();
    rowStarts_.clear();
    columns_ = 0;
    rowColumns_ = 0;
    cellCount_ = 0;
}

void CellGrid::AddEmptyCells(size_t count) {
    if (cells_.size() > RowFirst(rowStarts_.size() - 1)) {
        CellText& last = cells_.back();
        if (last.offset == kEmptyRun) {
            last.length += uint32_t(count);
            return;
        }
        if (last.length == 0) {
            last = {kEmptyRun, uint32_t(count + 1)};
            rowStarts_.back() |= kRowWithRuns;
            return;
        }
    }
    if (count == 1) {
        cells_.push_back({0, 0});
    } else {
        cells_.push_back({kEmptyRun, uint32_t(count)});
        rowStarts_.back() |= kRowWithRuns;
    }
}

bool CellGrid::PlaceCell(int32_t row, int32_t column, std::string_view text) {
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns || row + 1 < RowCount())
        return false;
    size_t inRow = row + 1 == RowCount() ? size_t(rowColumns_) : 0;
    if (row + 1 == RowCount() && size_t(column) < inRow)
        return false;
    size_t newRows = size_t(row + 1 - RowCount());
    size_t filled = size_t(column) - inRow + 1;
    if (cellCount_ + filled > kMaxFilledCells || rowStarts_.size() + newRows > kMaxFilledCells ||
        text_.size() + text.size() > kMaxText)
        return false;
    for (size_t i = 0; i < newRows; ++i)
        AddRow();
    size_t offset = text_.size();
    text_.append(text);
    if (size_t(column) > inRow) {
        AddEmptyCells(size_t(column) - inRow);
        cellCount_ += size_t(column) - inRow;
        rowColumns_ = column;
    }
    return AddCell(offset, text.size());
}

std::string_view CellGrid::Cell(int32_t row, int32_t column) const {
    if (row < 0 || row >= RowCount() || column < 0)
        return {};
    return RowCursor(*this, size_t(row), size_t(column)).At(size_t(column));
}

std::vector<std::string_view> CellGrid::CellsIn(const CellRange& range, bool columnAfterRows,
                                                bool ignoreEmpty) const {
    std::vector<std::string_view> texts;
    int32_t top = std::max(range.top, 0), bottom = std::min(range.bottom, RowCount() - 1);
    int32_t left = std::max(range.left, 0), right = std::min(range.right, ColumnCount() - 1);
    if (top > bottom || left > right)
        return texts;
    auto take = [&](std::string_view text) {
        if (!text.empty() || !ignoreEmpty)
            texts.push_back(text);
    };
    // Every row's entries are walked once, whatever the order: column by column with one
    // cursor a row.
    if (columnAfterRows) {
        std::vector<RowCursor> rows;
        rows.reserve(size_t(bottom - top + 1));
        for (int32_t row = top; row <= bottom; ++row)
            rows.emplace_back(*this, size_t(row), size_t(left));
        for (int32_t column = left; column <= right; ++column)
            for (RowCursor& row : rows)
                take(row.At(size_t(column)));
    } else {
        for (int32_t row = top; row <= bottom; ++row) {
            RowCursor cursor(*this, size_t(row), size_t(left));
            for (int32_t column = left; column <= right; ++column)
                take(cursor.At(size_t(column)));
        }
    }
    return texts;
}

} // namespace plugin
