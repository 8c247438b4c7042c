/*
 * Checks how a grid of text cells is filled, walked and shown through a table model. Sheet parses
 * comma-separated text into a grid, and Walk copies out what CellsIn yields, so the order of a
 * walk can be compared as a plain list of strings. Other grids are filled by hand, with AddRow and
 * AddCell over the grid's own text buffer or with PlaceCell at a row and column. The model is
 * handed a pointer to the grid, so each test declares the grid first and it outlives the model.
 */
#include "plugins/common/cell_grid.h"
#include "plugins/common/cell_grid_model.h"
#include "plugins/textfilter/delimited_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using plugin::CellGrid;
using plugin::CellGridModel;
using plugin::CellRange;

namespace {

// The parse result is dropped, so a text the reader could not take whole would show up only as
// wrong cells in the test.
CellGrid Sheet(const std::string& text) {
    CellGrid grid;
    textfilter::ReadDelimitedText(reinterpret_cast<const uint8_t*>(text.data()), text.size(), ',',
                                  grid);
    return grid;
}

// A range is top row, left column, bottom row, right column, counted from 0 with both ends
// included. With columnAfterRows set, a column is finished from top to bottom before the next one
// begins.
std::vector<std::string> Walk(const CellGrid& grid, CellRange range, bool columnAfterRows,
                              bool ignoreEmpty) {
    std::vector<std::string> texts;
    for (std::string_view text : grid.CellsIn(range, columnAfterRows, ignoreEmpty))
        texts.emplace_back(text);
    return texts;
}

TEST(CellGrid, SelectionIsWalkedRowByRowOrColumnByColumn) {
    CellGrid grid = Sheet("A1,B1,C1,D1\nA2,B2,C2\nA3,,C3,D3\nA4");
    using Texts = std::vector<std::string>;
    // Columns 2-3 (B, C), rows 1-2.
    EXPECT_EQ(Walk(grid, {0, 1, 1, 2}, true, false), (Texts{"B1", "B2", "C1", "C2"}));
    EXPECT_EQ(Walk(grid, {0, 1, 1, 2}, false, false), (Texts{"B1", "C1", "B2", "C2"}));
    // Empty cells, also beyond a short row's end, are entries unless ignored.
    EXPECT_EQ(Walk(grid, {1, 1, 3, 3}, false, false),
              (Texts{"B2", "C2", "", "", "C3", "D3", "", "", ""}));
    EXPECT_EQ(Walk(grid, {1, 1, 3, 3}, false, true), (Texts{"B2", "C2", "C3", "D3"}));
    // A selection reaching past the sheet takes only the cells it holds.
    EXPECT_EQ(Walk(grid, {3, 0, 100, 100}, true, false), (Texts{"A4", "", "", ""}));
    // The sheet has rows 0 to 3, so a range that starts at row 4 has nothing left.
    EXPECT_TRUE(Walk(grid, {4, 0, 9, 9}, false, false).empty());
    EXPECT_TRUE(Walk(grid, CellRange{}, false, false).empty());
    EXPECT_EQ(grid.Cell(-1, 0), "");
    EXPECT_EQ(grid.Cell(0, 99), "");
}

TEST(CellGrid, CellsMustLieInTheBuffer) {
    CellGrid grid;
    grid.Text() = "abc";
    EXPECT_FALSE(grid.AddCell(0, 1)); // no row yet
    ASSERT_TRUE(grid.AddRow());
    // The arguments are offset and length in the buffer: 1 + 2 = 3 just fits "abc", while 2 + 2 =
    // 4 runs past its end. Offset 4 is refused even for an empty cell.
    EXPECT_TRUE(grid.AddCell(1, 2));
    EXPECT_FALSE(grid.AddCell(2, 2));
    EXPECT_FALSE(grid.AddCell(4, 0));
    EXPECT_EQ(grid.Cell(0, 0), "bc");
    EXPECT_EQ(grid.ColumnCount(), 1);
}

TEST(CellGridModel, ShowsCellsWithSpreadsheetHeaders) {
    CellGrid grid = Sheet("x,\xC3\xA4\ny");
    CellGridModel model;
    EXPECT_EQ(model.rowCount(), 0);
    model.SetGrid(&grid);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QString::fromUtf8("\xC3\xA4"));
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QString());
    EXPECT_EQ(model.headerData(1, Qt::Vertical).toString(), QStringLiteral("2"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("A"));
    // Column names have no digit for zero: one letter covers 0 to 25, the 676 pairs cover 26 to
    // 701, and so 702 is the first with three letters.
    for (auto [column, name] : std::vector<std::pair<int, const char*>>{
             {25, "Z"}, {26, "AA"}, {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}})
        EXPECT_EQ(CellGridModel::ColumnName(column), QString::fromLatin1(name));
}

TEST(CellGridModel, ALongCellShowsItsFirstCharactersWhole) {
    // 3 MB of two-byte characters in one cell: the view is handed 4096 characters, none cut.
    std::string big;
    for (int i = 0; i < (3 << 20) / 2; ++i)
        big += i % 2 ? "\xC3\xA4" : "\xC3\xB6";
    CellGrid grid = Sheet(big + ",short\n" + std::string(5000, 'x'));
    CellGridModel model;
    model.SetGrid(&grid);
    QString shown = model.data(model.index(0, 0)).toString();
    EXPECT_EQ(shown.size(), 4096);
    EXPECT_EQ(shown, QString::fromUtf8(big.data(), 8192));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("short"));
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QString(4096, u'x'));
    EXPECT_EQ(grid.Cell(0, 0).size(), big.size()); // the sheet keeps the whole text
}

TEST(CellGrid, RunsOfEmptyCellsAreWalkedAsCells) {
    CellGrid grid = Sheet("a,,,b,,\n,,,\n,c\nd,e,f");
    using Texts = std::vector<std::string>;
    EXPECT_EQ(grid.ColumnCount(), 6);
    EXPECT_EQ(Walk(grid, {0, 0, 3, 5}, false, false),
              (Texts{"a", "",  "", "b", "", "", "",  "",  "",  "", "", "",
                     "",  "c", "", "",  "", "", "d", "e", "f", "", "", ""}));
    EXPECT_EQ(Walk(grid, {0, 2, 3, 3}, true, false), (Texts{"", "", "", "f", "b", "", "", ""}));
    // Column B gives "c" and "e", C gives "f", D gives "b", and E is empty in each row.
    EXPECT_EQ(Walk(grid, {0, 1, 3, 4}, true, true), (Texts{"c", "e", "f", "b"}));
    EXPECT_EQ(grid.Cell(0, 3), "b");
    EXPECT_EQ(grid.Cell(0, 4), "");
    EXPECT_EQ(grid.Cell(2, 1), "c");
    EXPECT_EQ(grid.Cell(3, 2), "f");

    // Cells placed far apart fill the gap with empty cells, as the workbook reader places them.
    CellGrid placed;
    ASSERT_TRUE(placed.PlaceCell(0, 3, "p"));
    ASSERT_TRUE(placed.PlaceCell(0, 9000, "q"));
    ASSERT_TRUE(placed.PlaceCell(2, 1, ""));
    ASSERT_TRUE(placed.PlaceCell(2, 2, "r"));
    EXPECT_FALSE(placed.PlaceCell(2, 2, "again"));
    EXPECT_EQ(placed.ColumnCount(), 9001);
    // Row 1 was never placed, yet it counts, as the jump from row 0 to row 2 creates it.
    EXPECT_EQ(placed.RowCount(), 3);
    EXPECT_EQ(Walk(placed, {0, 2, 2, 3}, false, false), (Texts{"", "p", "", "", "r", ""}));
    EXPECT_EQ(placed.Cell(0, 9000), "q");
    EXPECT_EQ(placed.Cell(0, 8999), "");
}

} // namespace
