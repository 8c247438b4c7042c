// The strip walks as the strip editor uses them: filling while appending blocks, and building a
// walk again after the strip changed under it.

#include "strip_fixture.h"

#include "marking/strips/strip_iterators.h"

#include <gtest/gtest.h>

#include <memory>

using namespace editors_test;

namespace {

// The walk stands before the first cell until Next is called, so on an empty strip that first call
// already fails.
TEST(StripWalk, AnEmptyStripHasNoCells) {
    const std::unique_ptr<TDStrip> strip(MakeStrip({}));
    TDStripCellIterator cells(strip.get(), kCellsAll);
    EXPECT_FALSE(cells.Next());
    EXPECT_EQ(cells.GetCount(), 0);
    EXPECT_EQ(cells.PeekNext(), nullptr);
}

// Positions count from zero, so the second of two cells is at 1. IsLast holds while the walk still
// stands on that cell, before the failing Next.
TEST(StripWalk, TheLastCellHasNoNext) {
    const std::unique_ptr<TDStrip> strip(MakeStrip({{2}}));
    TDStripCellIterator cells(strip.get(), kCellsAll);
    ASSERT_TRUE(cells.Next());
    EXPECT_FALSE(cells.IsLast());
    ASSERT_TRUE(cells.Next());
    EXPECT_TRUE(cells.IsLast());
    EXPECT_EQ(cells.PeekNext(), nullptr);
    EXPECT_EQ(cells.GetPosition(), 1);
    EXPECT_FALSE(cells.Next());
}

TEST(StripWalk, RebuildingAfterTheCurrentCellWasDeletedKeepsThePosition) {
    const std::unique_ptr<TDStrip> strip(MakeStrip({{4}}));
    TDStripCellIterator cells(strip.get(), kCellsAll);
    cells.Next();
    cells.Next();
    cells.Next(); // cell 2
    // Cell 2 goes and the former cell 3 takes its index. The layout change is noted before
    // Refresh, which then finds three cells and keeps position 2, now the last.
    strip->GetBlock(0)->GetRow(0)->DeleteCells(2, 1);
    strip->NoteLayoutChange();
    cells.Refresh();
    EXPECT_EQ(cells.GetPosition(), 2);
    EXPECT_EQ(cells.GetCount(), 3);
    EXPECT_EQ(cells.Current().CellIndex, 2);
    EXPECT_TRUE(cells.IsLast());
}

TEST(StripWalk, AnAppendedCopySeesItsMarkedCellsOrAllOfThem) {
    const std::unique_ptr<TDStrip> strip(MakeStrip({{3, 2}}));
    // The argument 0 still marks the cell: it is a value of the mark and not a false.
    strip->GetCell(At(0, 0, 1))->SetMarked(0);
    strip->GetCell(At(0, 1, 0))->SetMarked(0);
    TDStripCellIterator marked(strip.get(), kCellsMarked);
    TDStripCellIterator all(strip.get(), kCellsAll);
    // Both loops stop on the last cell instead of running past it, so that Next can go on into the
    // block appended below.
    while (marked.Next() && !marked.IsLast()) {
    }
    while (all.Next() && !all.IsLast()) {
    }
    ASSERT_TRUE(marked.IsLast());
    // The clone carries the marks along, so the marked walk grows from 2 to 4 cells and the full
    // one from 5 to 10. After Refresh both continue with the first matching cell of block 1.
    strip->InsertBlock(TDStripBlock::Clone(strip->GetBlock(0), strip.get()), -1);
    marked.Refresh();
    all.Refresh();
    EXPECT_EQ(marked.GetCount(), 4);
    EXPECT_EQ(all.GetCount(), 10);
    ASSERT_TRUE(marked.Next());
    EXPECT_EQ(marked.Current().BlockIndex, 1);
    EXPECT_EQ(marked.Current().CellIndex, 1);
    ASSERT_TRUE(marked.Next());
    EXPECT_EQ(marked.Current().RowIndex, 1);
    EXPECT_FALSE(marked.Next());
    ASSERT_TRUE(all.Next());
    EXPECT_EQ(all.Current().BlockIndex, 1);
    EXPECT_EQ(all.Current().CellIndex, 0);
}

} // namespace
