#pragma once

// The cells of one sheet as the filters show and walk them: one UTF-8 text buffer and, for each
// cell, where its text lies in it. Rows may hold different numbers of cells; a cell beyond a
// row's end is empty. No object a cell, so a sheet of millions of cells stays small, and a run
// of empty cells in a row is held as one entry, so a file of separators costs no more than it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plugin {

// A rectangle of cells, 0-based and inclusive.
struct CellRange {
    int32_t top = 0;
    int32_t left = 0;
    int32_t bottom = -1;
    int32_t right = -1;
};

class CellGrid {
public:
    // The largest sheet the filters show (rows, columns).
    static constexpr int32_t kMaxRows = 1048576;
    static constexpr int32_t kMaxColumns = 16384;
    // Cells address their text with 32-bit offsets.
    static constexpr size_t kMaxText = UINT32_MAX - 1;

    void Clear();

    // The buffer that the cells' offsets point into; fill it before adding cells.
    std::string& Text() { return text_; }
    const std::string& Text() const { return text_; }

    // Starts a new (empty) row; false when the sheet holds kMaxRows rows already.
    bool AddRow() {
        if (rowStarts_.size() >= size_t(kMaxRows))
            return false;
        rowStarts_.push_back(cells_.size());
        columns_ = ColumnCount();
        rowColumns_ = 0;
        return true;
    }
    // Appends a cell to the last row; false when that row holds kMaxColumns cells already or
    // the text lies outside the buffer.
    bool AddCell(size_t offset, size_t length) {
        if (rowStarts_.empty() || offset > text_.size() || length > text_.size() - offset ||
            text_.size() > kMaxText || rowColumns_ >= kMaxColumns)
            return false;
        if (length == 0)
            AddEmptyCells(1);
        else
            cells_.push_back({uint32_t(offset), uint32_t(length)});
        ++cellCount_;
        ++rowColumns_;
        return true;
    }

    // Places a cell of a sparse sheet: its text is appended to the buffer, and the rows and cells
    // between the last cell and this one are filled in empty. Cells come in row order and, within
    // a row, in column order; false for a cell out of that order, past the sheet's bounds, or one
    // whose filling would pass kMaxFilledCells.
    static constexpr size_t kMaxFilledCells = size_t(1) << 24;
    bool PlaceCell(int32_t row, int32_t column, std::string_view text);

    int32_t RowCount() const { return int32_t(rowStarts_.size()); }
    int32_t ColumnCount() const { return columns_ > rowColumns_ ? columns_ : rowColumns_; }
    // The text of a cell; empty outside the rows and columns held.
    std::string_view Cell(int32_t row, int32_t column) const;

    // The texts of the cells inside the range that the sheet holds, column by column (each from
    // the top down) or row by row (each from the left); empty cells left out when asked.
    std::vector<std::string_view> CellsIn(const CellRange& range, bool columnAfterRows,
                                          bool ignoreEmpty) const;

private:
    // A cell's text, or (offset kEmptyRun) a run of length empty cells.
    struct CellText {
        uint32_t offset;
        uint32_t length;
    };
    static constexpr uint32_t kEmptyRun = UINT32_MAX;
    // Marks a row start whose row holds runs: its columns are found by walking its entries.
    static constexpr size_t kRowWithRuns = size_t(1) << (sizeof(size_t) * 8 - 1);
    class RowCursor;

    // Appends count empty cells to the last row, joining them to an empty cell or a run before.
    void AddEmptyCells(size_t count);
    size_t RowFirst(size_t row) const { return rowStarts_[row] & ~kRowWithRuns; }
    size_t RowEnd(size_t row) const {
        return row + 1 < rowStarts_.size() ? RowFirst(row + 1) : cells_.size();
    }
    std::string_view TextOf(const CellText& cell) const {
        return cell.offset == kEmptyRun ? std::string_view()
                                        : std::string_view(text_).substr(cell.offset, cell.length);
    }

    std::string text_;
    std::vector<CellText> cells_;
    std::vector<size_t> rowStarts_; // index of each row's first entry, kRowWithRuns added
    int32_t columns_ = 0;           // cells of the longest row before the last
    int32_t rowColumns_ = 0;        // cells of the last row
    size_t cellCount_ = 0;          // cells of all rows, empty ones included
};

} // namespace plugin
