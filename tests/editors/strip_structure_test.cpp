/*
 * Runs the strip editor's structural commands, which add, duplicate, delete, combine and resize
 * blocks and cells, and checks the strip they leave. A typical test builds a strip from a shape,
 * with one inner list per block and one cell count per row, marks cells, calls a command and
 * compares widths, counts and marks. Commands on a selection read the marked cells, so the marking
 * has to come first. Where blocks must be told apart, their differing cell counts identify them.
 * The fixture's cells start 10000 wide, which is the base of the expected sums.
 */
#include "strip_fixture.h"

#include "foundation/documents/document_file.h"
#include "marking/contents/content.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>

using namespace editors_test;

namespace {

using Marks = std::vector<std::vector<int>>;

// The block and the row must exist, as both pointers are used unchecked. Widths come back in cell
// order, so one comparison covers a row's cell count as well as its sizes.
std::vector<int32_t> RowWidths(const TDStrip& strip, int block, int row) {
    std::vector<int32_t> widths;
    const TDStripRow* r = strip.GetBlock(block)->GetRow(row);
    for (int c = 0; c < r->GetCellCount(); ++c)
        widths.push_back(r->GetCell(c)->GetWidth(false));
    return widths;
}

// A row's width is not given directly: it follows from terminals times terminalWidth. A zero in
// cells makes no row. Position -1 appends the block, while n puts it after block n.
TDStripBlockRecord Record(int32_t height, int32_t terminals, int32_t terminalWidth,
                          std::array<int32_t, 3> cells, int32_t position = -1) {
    TDStripBlockRecord record;
    record.Height = height;
    record.Terminals = terminals;
    record.TerminalWidth = terminalWidth;
    for (int i = 0; i < 3; ++i)
        record.RowCells[i] = cells[i];
    record.Position = position;
    return record;
}

// The counts 4, 0 and 7 give two rows, each 9000 / 2 = 4500 high. A row spans 5 * 6000 = 30000, so
// four cells get 7500 each and seven get 4285. The 5 left over by the second division go to no
// cell.
TEST(StripBlocks, AddBlockMakesARowPerNonZeroCountAndDividesWithoutRemainder) {
    StripFixture f(StripShape{{1}});
    f.editor.AddBlock(Record(9000, 5, 6000, {4, 0, 7}));
    ASSERT_EQ(f.Strip().GetBlockCount(), 2);
    const TDStripBlock* block = f.Strip().GetBlock(1);
    ASSERT_EQ(block->GetRowCount(), 2);
    EXPECT_EQ(block->GetRow(0)->GetHeight(false), 4500);
    EXPECT_EQ(block->GetRow(1)->GetHeight(false), 4500);
    EXPECT_EQ(RowWidths(f.Strip(), 1, 0), (std::vector<int32_t>(4, 7500)));
    EXPECT_EQ(RowWidths(f.Strip(), 1, 1), (std::vector<int32_t>(7, 4285)));
    EXPECT_EQ(block->GetHeight(), 9000);
    // The new block is shown: its first cell is the only marked one.
    EXPECT_EQ(f.Marked(), (Marks{{1, 0, 0}}));
    EXPECT_TRUE(f.editor.IsModified());
    // Inserted after block 0.
    f.editor.AddBlock(Record(3000, 1, 1000, {1, 1, 1}, 0));
    ASSERT_EQ(f.Strip().GetBlockCount(), 3);
    // The inserted block is now block 1 and the earlier added one has moved to 2. Its three rows
    // share the height: 3000 / 3 = 1000.
    EXPECT_EQ(f.Strip().GetBlock(1)->GetRowCount(), 3);
    EXPECT_EQ(f.Strip().GetBlock(1)->GetRow(2)->GetHeight(false), 1000);
}

// A record without rows is refused before anything is recorded, so neither the modified state nor
// the undo buffer shows a trace of it.
TEST(StripBlocks, AddBlockWithoutRowsDoesNothing) {
    StripFixture f(StripShape{{1}});
    f.editor.AddBlock(Record(9000, 5, 6000, {0, 0, 0}));
    EXPECT_EQ(f.Strip().GetBlockCount(), 1);
    EXPECT_FALSE(f.editor.IsModified());
    EXPECT_FALSE(f.editor.GetUndoBuffer().CanUndo());
}

TEST(StripBlocks, NewStripsOfBothKinds) {
    FakeForm form;
    TDPtlStripEditor editor(&form);
    TDStripBlockRecord record = Record(12000, 4, 5000, {2, 0, 0});
    editor.NewContinuousStrip(record);
    ASSERT_NE(dynamic_cast<const TDContinuousStrip*>(editor.GetStrip()), nullptr);
    EXPECT_EQ(editor.GetStripHeight(), 12000);
    EXPECT_EQ(editor.GetStrip()->GetBlockCount(), 1);
    // With this flag set the row counts in the record are ignored and the strip starts without
    // blocks. The same editor is used again, so its former strip is replaced.
    record.EmptyFlag = 0x101;
    editor.NewContinuousStrip(record);
    EXPECT_EQ(editor.GetStrip()->GetBlockCount(), 0);

    FakeForm labelForm;
    TDPtlStripEditor labels(&labelForm);
    TDLabelStripParams layout;
    layout.RowTopOffset = 5000;
    // Neighbours share a middle offset by integer division, while the outer offsets apply whole.
    // 3001 becomes 1500 below row 0 and 1500 above row 1, and 2001 becomes 1000 on either side of
    // a cell gap.
    layout.RowMiddleOffset = 3001;
    layout.RowBottomOffset = 7000;
    layout.CellLeftOffset = 4000;
    layout.CellMiddleOffset = 2001;
    layout.CellRightOffset = 6000;
    layout.CellsPerRow = 3;
    layout.RowsPerBlock = 2;
    layout.CellWidth = 20000;
    layout.RowHeight = 10000;
    labels.NewLabelStrip(layout);
    const TDStrip* strip = labels.GetStrip();
    ASSERT_NE(dynamic_cast<const TDLabelStrip*>(strip), nullptr);
    const TDStripBlock* block = strip->GetBlock(0);
    ASSERT_EQ(block->GetRowCount(), 2);
    EXPECT_EQ(block->GetRow(0)->GetTopOffset(), 5000);
    EXPECT_EQ(block->GetRow(0)->GetBottomOffset(), 1500);
    EXPECT_EQ(block->GetRow(1)->GetTopOffset(), 1500);
    EXPECT_EQ(block->GetRow(1)->GetBottomOffset(), 7000);
    const TDStripRow* row = block->GetRow(1);
    ASSERT_EQ(row->GetCellCount(), 3);
    EXPECT_EQ(row->GetCell(0)->GetLeftOffset(), 4000);
    EXPECT_EQ(row->GetCell(0)->GetRightOffset(), 1000);
    EXPECT_EQ(row->GetCell(1)->GetLeftOffset(), 1000);
    EXPECT_EQ(row->GetCell(1)->GetRightOffset(), 1000);
    EXPECT_EQ(row->GetCell(2)->GetRightOffset(), 6000);
    EXPECT_EQ(row->GetCell(2)->GetWidth(false), 20000);
    // The height is the sum of what the rows really hold, 35000, so the unit lost in halving 3001
    // is missing here too.
    EXPECT_EQ(labels.GetStripHeight(), 5000 + 10000 + 1500 + 1500 + 10000 + 7000);
    // Creating a strip is a starting point and not an edit, so there is nothing to save or undo
    // yet.
    EXPECT_FALSE(labels.IsModified());
    EXPECT_FALSE(labels.GetUndoBuffer().CanUndo());
}

// The joined cell takes the sum of the widths, here 3 * 10000 = 30000, so the row keeps its total
// of 60000.
TEST(StripCells, CombineJoinsOnlyTheFirstContiguousRun) {
    StripFixture f(StripShape{{6}});
    f.Mark({At(0, 0, 2), At(0, 0, 3), At(0, 0, 4)});
    f.editor.CombineCells();
    EXPECT_EQ(RowWidths(f.Strip(), 0, 0), (std::vector<int32_t>{10000, 10000, 30000, 10000}));
    EXPECT_TRUE(f.editor.IsModified());
    // A run broken by an unmarked cell is no run.
    StripFixture broken(StripShape{{6}});
    broken.Mark({At(0, 0, 2), At(0, 0, 4)});
    broken.editor.CombineCells();
    EXPECT_EQ(RowWidths(broken.Strip(), 0, 0), (std::vector<int32_t>(6, 10000)));
    EXPECT_FALSE(broken.editor.IsModified());
    // A run ends at the row's end; marks elsewhere stay.
    StripFixture rows(StripShape{{3, 3}});
    // Cells 1 and 2 of row 0 form the first run. The marked cells at the start of row 1 follow
    // directly in walking order, yet they neither extend that run nor are joined as a second one.
    rows.Mark({At(0, 0, 1), At(0, 0, 2), At(0, 1, 0), At(0, 1, 1)});
    rows.editor.CombineCells();
    EXPECT_EQ(RowWidths(rows.Strip(), 0, 0), (std::vector<int32_t>{10000, 20000}));
    EXPECT_EQ(RowWidths(rows.Strip(), 0, 1), (std::vector<int32_t>(3, 10000)));
}

// No unmarked cell follows to close this run, so the end of the strip has to. The joined cell
// keeps the content of the run's first cell, and one undo brings back all four cells.
TEST(StripCells, ARunAtTheStripsLastCellCombines) {
    StripFixture f(StripShape{{2}, {4}});
    f.Mark({At(1, 0, 2), At(1, 0, 3)});
    f.ArrangeContent(1, 0, 2, [&](TDContent& content) { content.SetText(u"kept"); });
    f.editor.CombineCells();
    EXPECT_EQ(RowWidths(f.Strip(), 1, 0), (std::vector<int32_t>{10000, 10000, 20000}));
    EXPECT_EQ(std::u16string(f.Cell(1, 0, 2)->GetContent()->GetText()), u"kept");
    EXPECT_TRUE(f.editor.Undo());
    EXPECT_EQ(RowWidths(f.Strip(), 1, 0), (std::vector<int32_t>(4, 10000)));
}

// Removing block 1 shifts the later ones down, so block 3 must still be found after that. The
// survivors have 1, 3 and 5 cells. Two marks in block 3 remove it only once.
TEST(StripBlocks, DeletingNonAdjacentBlocks) {
    StripFixture f(StripShape{{1}, {2}, {3}, {4}, {5}});
    f.Mark({At(1, 0, 0), At(3, 0, 2), At(3, 0, 3)});
    f.editor.DeleteSelectedBlocks();
    ASSERT_EQ(f.Strip().GetBlockCount(), 3);
    EXPECT_EQ(f.Strip().GetBlock(0)->GetRow(0)->GetCellCount(), 1);
    EXPECT_EQ(f.Strip().GetBlock(1)->GetRow(0)->GetCellCount(), 3);
    EXPECT_EQ(f.Strip().GetBlock(2)->GetRow(0)->GetCellCount(), 5);
    // The mark moves to the strip's first cell, and the hot cell is cleared because it must not
    // refer to a cell that is gone.
    EXPECT_EQ(f.Marked(), (Marks{{0, 0, 0}}));
    EXPECT_FALSE(f.editor.GetHotCell().HasCell());
    // Deleting every block leaves a strip without cells and nothing marked.
    f.editor.SelectAll(TDPtlStripEditor::kMark);
    f.editor.DeleteSelectedBlocks();
    EXPECT_EQ(f.Strip().GetBlockCount(), 0);
    EXPECT_EQ(f.editor.CountCells(3), 0);
}

// The source is the block with the marked cell, here block 1 with two cells. Position -1 puts the
// copies at the end; a block index puts them after that block. Afterwards the first cell of the
// last copy is the only marked one.
TEST(StripBlocks, DuplicateAppendsOrFollowsTheCurrentBlock) {
    StripFixture f(StripShape{{1}, {2}, {3}});
    f.Mark({At(1, 0, 1)});
    f.editor.DuplicateBlock(3, -1);
    ASSERT_EQ(f.Strip().GetBlockCount(), 6);
    for (int b = 3; b < 6; ++b)
        EXPECT_EQ(f.Strip().GetBlock(b)->GetRow(0)->GetCellCount(), 2);
    EXPECT_EQ(f.Marked(), (Marks{{5, 0, 0}}));
    StripFixture g(StripShape{{1}, {2}, {3}});
    g.Mark({At(1, 0, 1)});
    g.editor.DuplicateBlock(2, g.editor.GetCurrentBlockIndex());
    ASSERT_EQ(g.Strip().GetBlockCount(), 5);
    // Both copies stand directly after their source, and the block of three cells moves from index
    // 2 to 4.
    const int cells[] = {1, 2, 2, 2, 3};
    for (int b = 0; b < 5; ++b)
        EXPECT_EQ(g.Strip().GetBlock(b)->GetRow(0)->GetCellCount(), cells[b]) << b;
    // Nothing marked or no copy asked for: nothing happens.
    g.editor.SelectAll(TDPtlStripEditor::kUnmark);
    g.editor.DuplicateBlock(2, -1);
    g.Mark({At(0, 0, 0)});
    g.editor.DuplicateBlock(0, -1);
    EXPECT_EQ(g.Strip().GetBlockCount(), 5);
}

// A change to either value spreads terminals times terminal width over every row of the marked
// block: 6 * 5000 = 30000 gives 5000 for six cells and 15000 for two. The unmarked block keeps its
// widths.
TEST(StripBlocks, TerminalsCellCountsAndWidthsRespreadTheRows) {
    StripFixture f(StripShape{{4, 2}, {3}});
    f.Arrange([](TDStrip& strip) {
        strip.GetBlock(0)->SetTerminals(4);
        strip.GetBlock(0)->SetTerminalWidth(5000);
    });
    f.Mark({At(0, 1, 0)});
    EXPECT_EQ(f.editor.GetSelectionTerminals(), 4);
    f.editor.SetSelectionTerminals(6);
    EXPECT_EQ(RowWidths(f.Strip(), 0, 0), (std::vector<int32_t>(6, 5000)));
    EXPECT_EQ(RowWidths(f.Strip(), 0, 1), (std::vector<int32_t>(2, 15000)));
    EXPECT_EQ(RowWidths(f.Strip(), 1, 0), (std::vector<int32_t>(3, 10000)));
    // The terminal count set before still holds: 6 * 7000 = 42000, which is 7000 for each of six
    // cells or 21000 for each of two.
    f.editor.SetSelectionTerminalWidth(7000);
    EXPECT_EQ(RowWidths(f.Strip(), 0, 0), (std::vector<int32_t>(6, 7000)));
    EXPECT_EQ(RowWidths(f.Strip(), 0, 1), (std::vector<int32_t>(2, 21000)));
    // Zero and negative values are ignored, so the last accepted ones remain.
    f.editor.SetSelectionTerminals(0);
    f.editor.SetSelectionTerminalWidth(-5);
    EXPECT_EQ(f.editor.GetSelectionTerminals(), 6);
    EXPECT_EQ(f.editor.GetSelectionTerminalWidth(), 7000);
}

// The cell count applies to the row of the marked cell and not to its whole block. Cells are
// dropped from the end, so cell 2 survives with its text.
TEST(StripBlocks, CellCountDownKeepsTheFirstCellsWithTheirContents) {
    StripFixture f(StripShape{{5, 5}});
    f.ArrangeContent(0, 0, 2, [&](TDContent& content) { content.SetText(u"third"); });
    f.Mark({At(0, 0, 0)});
    f.editor.SetSelectionCellCount(3);
    const TDStripRow* row = f.Strip().GetBlock(0)->GetRow(0);
    ASSERT_EQ(row->GetCellCount(), 3);
    EXPECT_EQ(std::u16string(row->GetCell(2)->GetContent()->GetText()), u"third");
    // A block of no terminals has no width to spread: the cells keep theirs.
    EXPECT_EQ(RowWidths(f.Strip(), 0, 0), (std::vector<int32_t>(3, 10000)));
    EXPECT_EQ(f.Strip().GetBlock(0)->GetRow(1)->GetCellCount(), 5);
    // Mixed values over marked cells of differing rows.
    f.Mark({At(0, 0, 0), At(0, 1, 0)});
    // The marked rows now have 3 and 5 cells, so there is no common count to report, while both
    // marked cells are still 10000 wide.
    EXPECT_EQ(f.editor.GetSelectionCellCount(), TDPtlStripEditor::kMixed);
    EXPECT_EQ(f.editor.GetSelectionCellWidth(), 10000);
    // Unlike the count, the width goes to the marked cells alone and leaves their neighbours in
    // the row unchanged.
    f.editor.SetSelectionCellWidth(12000);
    EXPECT_EQ(f.Cell(0, 1, 0)->GetWidth(false), 12000);
    EXPECT_EQ(f.Cell(0, 1, 1)->GetWidth(false), 10000);
}

// A single marked cell is enough to save its whole block: the file gets blocks 0 and 2 with 1 and
// 3 cells. Saving must leave the blocks, marks, modified state and undo buffer of the open strip
// unchanged.
TEST(StripBlocks, SavingTheSelectionWritesOnlyItsBlocksAndLeavesTheEditorAsItWas) {
    TempFolder folder;
    StripFixture f(StripShape{{1}, {2}, {3}});
    f.Mark({At(0, 0, 0), At(2, 0, 1)});
    const std::string path = folder.path() + "/part.stp";
    EXPECT_TRUE(f.editor.SaveSelectionAsStencil(path.c_str()));
    EXPECT_FALSE(f.editor.IsModified());
    EXPECT_FALSE(f.editor.GetUndoBuffer().CanUndo());
    EXPECT_EQ(f.Strip().GetBlockCount(), 3);
    EXPECT_EQ(f.Marked(), (Marks{{0, 0, 0}, {2, 0, 1}}));

    FakeForm form;
    TDPtlStripEditor reader(&form);
    int code = 0;
    ASSERT_TRUE(reader.LoadFromFile(path.c_str(), DocumentKind{0, kDocumentFormXml}, &code));
    ASSERT_EQ(reader.GetStrip()->GetBlockCount(), 2);
    EXPECT_EQ(reader.GetStrip()->GetBlock(0)->GetRow(0)->GetCellCount(), 1);
    EXPECT_EQ(reader.GetStrip()->GetBlock(1)->GetRow(0)->GetCellCount(), 3);

    // The blocks of a file go in after the strip's own.
    EXPECT_TRUE(
        f.editor.InsertBlocksFromFile(path.c_str(), DocumentKind{0, kDocumentFormXml}, &code));
    // The two blocks from the file join the three present ones, and the first cell of the last one
    // becomes the only marked cell.
    EXPECT_EQ(f.Strip().GetBlockCount(), 5);
    EXPECT_EQ(f.Marked(), (Marks{{4, 0, 0}}));

    // Without a marked cell there are no blocks to write, and the save reports failure.
    f.editor.SelectAll(TDPtlStripEditor::kUnmark);
    EXPECT_FALSE(f.editor.SaveSelectionAsStencil((folder.path() + "/none.stp").c_str()));
    EXPECT_FALSE(f.editor.SaveSelectionAsStencil(nullptr));
}

} // namespace
