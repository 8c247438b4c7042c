/*
 * Tests whole strips of both kinds: a continuous strip sets its blocks side by side and has a
 * height of its own, a label strip stacks them. A place is a block, row and cell index; geometry,
 * reading order and moves work from it on the inserted blocks. MakeFilledStrip builds the strip
 * that the record and copy tests send through BinaryOf, XmlOf or Clone, and ExpectSameStrip checks
 * what comes out. Characters refer to fonts and colours by index into the strip's tables, and a
 * strip that was read has its references counted only after AddTextRefReferences.
 */
#include "marking_test_support.h"
#include "strip_test_support.h"

#include "foundation/persistence/binary_reader.h"
#include "marking/contents/text_content.h"
#include "marking/strips/strip_iterators.h"
#include "marking/text/text_attributes.h"
#include "marking/text/text_ref.h"
#include "vector/geometry/output_device.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>

using namespace test_support;

namespace {

// A tuple can be compared in one expectation, and googletest prints all three indices when it
// fails.
std::tuple<int, int, int> Idx(const TDStripIndices& place) {
    return {place.BlockIndex, place.RowIndex, place.CellIndex};
}

std::tuple<int, int> Xy(const TDPoint& point) {
    return {point.X, point.Y};
}

TEST(Strip, ContinuousGeometry) {
    // The height is given by the constructor and not derived from the blocks, which are 7000 and
    // 5300 high. The two blocks differ in having offsets, so plain and offset positions can be
    // told apart.
    TDContinuousStrip strip(9000);
    strip.InsertBlock(MakeBlock(strip, {{4000, {4000, 6000}}, {3000, {7000}}}, 500), -1);
    strip.InsertBlock(MakeBlock(strip, {{5000, {12000}, 200, 100, 300, 0}}, 500), -1);
    EXPECT_TRUE(strip.IsKind(0));
    EXPECT_FALSE(strip.IsKind(1));
    // Each block adds its widest row, offsets included, and its trailing length: 4000 + 6000 + 500
    // = 10500 and 300 + 12000 + 0 + 500 = 12800.
    EXPECT_EQ(strip.GetLength(), 10500 + 12800);
    EXPECT_EQ(strip.GetHeight(), 9000);
    EXPECT_EQ(strip.GetExtent().Width, 23300);
    EXPECT_EQ(Xy(strip.GetBlockPosition(At(1, -1, -1))), Xy(TDPoint(10500, 0)));
    EXPECT_EQ(Xy(strip.GetRowPosition(At(0, 1, 0), true)), Xy(TDPoint(0, 4000)));
    EXPECT_EQ(Xy(strip.GetCellPosition(At(0, 0, 1), true)), Xy(TDPoint(4000, 0)));
    // The inner corner lies after the cell's left and the row's top offset.
    EXPECT_EQ(Xy(strip.GetCellPosition(At(1, 0, 0), true)), Xy(TDPoint(10500, 0)));
    // Block 1 begins at x 10500. The left offset of 300 and the top offset of 200 lead to the
    // inner corner. A row has only the top offset, so its inner corner keeps x 10500.
    EXPECT_EQ(Xy(strip.GetCellPosition(At(1, 0, 0), false)), Xy(TDPoint(10800, 200)));
    EXPECT_EQ(Xy(strip.GetRowPosition(At(1, 0, 0), false)), Xy(TDPoint(10500, 200)));
    const TDRect outer = strip.GetCellRect(At(1, 0, 0), true);
    EXPECT_EQ(std::make_tuple(outer.X, outer.Y, outer.Width, outer.Height),
              std::make_tuple(10500, 0, 12300, 5300));
    const TDRect inner = strip.GetCellRect(At(1, 0, 0), false);
    EXPECT_EQ(std::make_tuple(inner.X, inner.Y, inner.Width, inner.Height),
              std::make_tuple(10800, 200, 12000, 5000));
    // The row's rectangle includes its offsets, 300 + 12000 wide and 200 + 5000 + 100 high, but
    // not the block's trailing 500. The block's rectangle below does include the trailing length.
    const TDRect row = strip.GetRowRect(At(1, 0, 0), true);
    EXPECT_EQ(std::make_tuple(row.X, row.Y, row.Width, row.Height),
              std::make_tuple(10500, 0, 12300, 5300));
    const TDRect block = strip.GetBlockRect(At(0, -1, -1), true);
    EXPECT_EQ(std::make_tuple(block.X, block.Y, block.Width, block.Height),
              std::make_tuple(0, 0, 10500, 7000));
    EXPECT_EQ(strip.GetBlockWidth(At(0, -1, -1), false), 10000);
    EXPECT_EQ(strip.GetCellX(At(0, 0, 1)), 4000);
    EXPECT_EQ(strip.GetRowY(At(0, 1, 0)), 4000);
    // Places outside give 0 and null.
    EXPECT_EQ(strip.GetCellWidth(At(0, 0, 2), true), 0);
    // The strip has blocks 0 and 1 only. Sizes asked for a place outside give 0 at whichever level
    // the place fails: cell, row or block, also for a negative index.
    EXPECT_EQ(strip.GetRowHeight(At(2, 0, 0), true), 0);
    EXPECT_EQ(strip.GetBlockHeight(At(-1, 0, 0)), 0);
    EXPECT_EQ(strip.GetCell(At(0, 5, 0)), nullptr);
}

TEST(Strip, LabelGeometry) {
    TDLabelStrip strip;
    // The trailing lengths of 900 and 9000 are there to show that they count neither towards the
    // width, which stays 50000, nor towards the height of 5000 + 4000 + 6000 = 15000.
    strip.InsertBlock(MakeBlock(strip, {{5000, {50000}}, {4000, {20000}}}, 900), -1);
    strip.InsertBlock(MakeBlock(strip, {{6000, {48000}}}, 9000), -1);
    EXPECT_TRUE(strip.IsKind(1));
    EXPECT_EQ(strip.GetExtent().Width, 50000);
    EXPECT_EQ(strip.GetExtent().Height, 15000);
    // Blocks lie below each other, so block 1 starts at x 0 and at the height of block 0, 5000 +
    // 4000 = 9000.
    EXPECT_EQ(Xy(strip.GetBlockPosition(At(1, 0, 0))), Xy(TDPoint(0, 9000)));
    EXPECT_EQ(Xy(strip.GetCellPosition(At(1, 0, 0), true)), Xy(TDPoint(0, 9000)));
    EXPECT_EQ(Xy(strip.GetRowPosition(At(0, 1, 0), true)), Xy(TDPoint(0, 5000)));
}

TEST(Strip, InsertingAndDeletingBlocks) {
    TDLabelStrip strip;
    // The trailing length serves as a label for each block, so the list shows the order of the
    // blocks after the inserts and deletes.
    auto trailing = [&strip] {
        std::vector<int> values;
        for (int i = 0; i < strip.GetBlockCount(); ++i)
            values.push_back(strip.GetBlock(i)->GetTrailing());
        return values;
    };
    // The second argument is the index of the block to insert after, a negative one means append,
    // and the answer is the index the block got, or -1 when it is refused.
    EXPECT_EQ(strip.InsertBlock(TDStripBlock::New(&strip, 1), -1), 0);
    EXPECT_EQ(strip.InsertBlock(TDStripBlock::New(&strip, 2), 0), 1); // after the last: appended
    EXPECT_EQ(strip.InsertBlock(TDStripBlock::New(&strip, 3), 0), 1);
    EXPECT_EQ(strip.InsertBlock(TDStripBlock::New(&strip, 4), -5), 3);
    EXPECT_EQ(strip.InsertBlock(TDStripBlock::New(&strip, 5), 4), -1); // beyond the end
    EXPECT_EQ(strip.InsertBlock(nullptr, -1), -1);
    // Block 3 went in after index 0 and pushed block 2 from index 1 to 2. Block 4 came last
    // because of its negative index.
    EXPECT_EQ(trailing(), (std::vector<int>{1, 3, 2, 4}));
    // Index 1 holds the block labelled 3, and the later blocks move up. Deleting index 7, which
    // does not exist, changes nothing.
    strip.DeleteBlock(At(1, 0, 0));
    strip.DeleteBlock(At(7, 0, 0));
    EXPECT_EQ(trailing(), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(strip.GetBlock(3), nullptr);
}

TEST(Strip, ReadingOrderWrapsAtBothEnds) {
    TDLabelStrip strip;
    // An empty strip has no last cell and answers -1 for all three indices. GetFirstCell is static
    // and cannot look at the blocks, so it answers 0, 0, 0 regardless.
    EXPECT_EQ(Idx(strip.GetLastCell()), std::make_tuple(-1, -1, -1));
    strip.InsertBlock(MakeBlock(strip, {{1000, {1, 1}}, {1000, {1}}}), -1);
    strip.InsertBlock(MakeBlock(strip, {{1000, {1, 1, 1}}}), -1);
    EXPECT_EQ(Idx(TDStrip::GetFirstCell()), std::make_tuple(0, 0, 0));
    EXPECT_EQ(Idx(strip.GetLastCell()), std::make_tuple(1, 0, 2));
    const std::tuple<int, int, int> order[] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 0},
                                               {1, 0, 0}, {1, 0, 1}, {1, 0, 2}};
    TDStripIndices place = TDStrip::GetFirstCell();
    // Seven steps over six cells, so that the last one checks the wrap from the end back to the
    // first cell.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(Idx(place), order[i % 6]) << i;
        place = strip.NextCell(place);
    }
    place = TDStrip::GetFirstCell();
    for (int i = 0; i < 7; ++i) {
        // The step comes before the check here. The first one therefore leaves cell 0, 0, 0
        // backwards and must land on the last cell, order[5].
        place = strip.PrevCell(place);
        EXPECT_EQ(Idx(place), order[5 - i % 6]) << i;
    }
}

TEST(Strip, SingleMarkedCellAndFirstMarkedBlock) {
    TDLabelStrip strip;
    strip.InsertBlock(MakeBlock(strip, {{1000, {1, 1}}}), -1);
    strip.InsertBlock(MakeBlock(strip, {{1000, {1}}, {1000, {1, 1}}}), -1);
    // With nothing marked, both lookups answer a descriptor without a place instead of failing.
    EXPECT_FALSE(strip.GetSingleMarkedCell().HasCell());
    EXPECT_EQ(strip.GetFirstMarkedBlock().BlockIndex, -1);
    TDStripCell* cell = strip.GetCell(At(1, 1, 1));
    cell->SetMarked(0);
    const TDStripDescriptor single = strip.GetSingleMarkedCell();
    EXPECT_EQ(Idx(single), std::make_tuple(1, 1, 1));
    EXPECT_TRUE(single.IsResolved());
    EXPECT_EQ(single.Cell, cell);
    EXPECT_EQ(single.Strip, &strip);
    // The descriptor names a block only, so its row and cell index are -1 although the mark lies
    // on cell 1, 1, 1.
    const TDStripDescriptor block = strip.GetFirstMarkedBlock();
    EXPECT_EQ(Idx(block), std::make_tuple(1, -1, -1));
    EXPECT_EQ(block.Block, strip.GetBlock(1));
    // A second mark ends the single-cell answer, since one of two would be arbitrary. The first
    // marked block is now block 0, because blocks are searched in their order and not in the order
    // of marking.
    strip.GetCell(At(0, 0, 1))->SetMarked(0);
    EXPECT_FALSE(strip.GetSingleMarkedCell().HasCell());
    EXPECT_EQ(strip.GetSingleMarkedCell().Cell, nullptr);
    EXPECT_EQ(strip.GetFirstMarkedBlock().BlockIndex, 0);
    EXPECT_EQ(strip.CountCells(1), 2);
    EXPECT_EQ(strip.CountCells(3), 5);

    // Row 0 exists but has only two cells. Resolving goes as far as it can: strip, block and row
    // are set, and only the cell is null.
    const TDStripDescriptor resolved = strip.ResolveDescriptor(At(0, 0, 5));
    EXPECT_EQ(resolved.Strip, &strip);
    EXPECT_EQ(resolved.Block, strip.GetBlock(0));
    EXPECT_NE(resolved.Row, nullptr);
    EXPECT_EQ(resolved.Cell, nullptr);
}

// A continuous strip of three blocks:
//   block 0: row 0 cells 2000, 2000, 2000 (height 1000); row 1 one cell 3000 (height 1000)
//   block 1: row 0 one cell 4000 (height 3000); row 1 two cells 1000 (height 1000)
//   block 2: row 0 one cell 1000 (height 500); row 1 no cells (height 500)
class ContinuousMoves : public ::testing::Test {
protected:
    // The blocks have different heights, 2000, 4000 and 1000, so a move to the side can meet a row
    // beside it, a taller row or no row at all at its own height.
    ContinuousMoves() : strip(5000) {
        strip.InsertBlock(MakeBlock(strip, {{1000, {2000, 2000, 2000}}, {1000, {3000}}}), -1);
        strip.InsertBlock(MakeBlock(strip, {{3000, {4000}}, {1000, {1000, 1000}}}), -1);
        strip.InsertBlock(MakeBlock(strip, {{500, {1000}}, {500, {}}}), -1);
    }
    TDContinuousStrip strip;
};

TEST_F(ContinuousMoves, EveryMoveLandsOnTheCellBesideTheCentre) {
    enum Move { Up, Down, Left, Right };
    struct Case {
        const char* name;
        Move move;
        std::tuple<int, int, int> from, to;
    };
    // Up and down look for the cell at the centre's x: cell 0, 1, 0 is 3000 wide, its centre 1500
    // lies within the first 2000 above. From cell 0, 0, 2 the centre is 5000, past the 3000 below,
    // so the last cell is taken. Left and right across blocks use the y of the row's centre: row 0
    // of block 1 is 3000 high, its centre 1500 lies in row 1 of block 0. The centre of row 1, at
    // 3500, lies below all of block 0, so its last row is taken.
    const Case cases[] = {
        {"up to the cell over the centre", Up, {0, 1, 0}, {0, 0, 0}},
        {"up from the top row stays", Up, {0, 0, 1}, {0, 0, 1}},
        {"down onto the centre at a shared edge: the first cell", Down, {0, 0, 0}, {0, 1, 0}},
        {"down with the centre past the shorter row: its last cell", Down, {0, 0, 2}, {0, 1, 0}},
        {"down from the last row stays", Down, {0, 1, 0}, {0, 1, 0}},
        {"down from a missing cell stays", Down, {0, 0, 3}, {0, 0, 3}},
        {"down into a row without cells stays", Down, {2, 0, 0}, {2, 0, 0}},
        {"left within the row", Left, {0, 0, 2}, {0, 0, 1}},
        {"left from the first block stays", Left, {0, 0, 0}, {0, 0, 0}},
        {"left into the row beside the centre, at its last cell", Left, {1, 1, 0}, {0, 1, 0}},
        {"left from a tall row: the row holding its centre", Left, {1, 0, 0}, {0, 1, 0}},
        {"right within the row", Right, {0, 0, 0}, {0, 0, 1}},
        {"right into the next block at cell 0", Right, {0, 0, 2}, {1, 0, 0}},
        {"right from the last block stays", Right, {2, 0, 0}, {2, 0, 0}},
        {"right from a missing cell stays", Right, {0, 1, 4}, {0, 1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TDStripIndices from =
            At(std::get<0>(c.from), std::get<1>(c.from), std::get<2>(c.from));
        TDStripIndices to;
        switch (c.move) {
        case Up:
            to = strip.MoveUp(from);
            break;
        case Down:
            to = strip.MoveDown(from);
            break;
        case Left:
            to = strip.MoveLeft(from);
            break;
        case Right:
            to = strip.MoveRight(from);
            break;
        }
        EXPECT_EQ(Idx(to), c.to);
    }
}

TEST_F(ContinuousMoves, MovesLeftAndRightAnswerOnlyCellsThatExist) {
    // From block 1 row 1 (y 3000..4000) to the right: block 2 has no row there, so its last
    // row, which has no cell: the move stays.
    EXPECT_EQ(Idx(strip.MoveRight(At(1, 1, 1))), std::make_tuple(1, 1, 1));
    // From block 0 row 0 cell 2 into block 1: row 0 holds the centre, cell 0.
    EXPECT_EQ(Idx(strip.MoveRight(At(0, 0, 2))), std::make_tuple(1, 0, 0));
    // A block with a short last row: no row holds the centre, the cell index would stay 2.
    TDContinuousStrip other(5000);
    // Block 0 is 3000 high and block 1 only 1000, so rows 1 and 2 of block 0 have their centres at
    // 1500 and 2500, where block 1 has nothing beside them.
    other.InsertBlock(MakeBlock(other, {{1000, {1, 1}}, {1000, {1, 1}}, {1000, {1, 1, 1}}}), -1);
    other.InsertBlock(MakeBlock(other, {{500, {1, 1, 1, 1}}, {500, {1, 1}}}), -1);
    // The centre 2500 lies below block 1, so its last row is used. That row has two cells, and the
    // index 2 is brought down to 1.
    EXPECT_EQ(Idx(other.MoveRight(At(0, 2, 2))), std::make_tuple(1, 1, 1));
    // From the last cell of a row into a row of the next block that holds the centre: its
    // first cell, whatever the index the move started from.
    EXPECT_EQ(Idx(other.MoveRight(At(0, 0, 1))), std::make_tuple(1, 0, 0));
    // Back to the left from block 1, row 1 (y 500..1000): block 0 row 0 holds its centre.
    EXPECT_EQ(Idx(other.MoveLeft(At(1, 1, 0))), std::make_tuple(0, 0, 1));
    // Left from a cell index beyond its row goes to the row's last cell.
    EXPECT_EQ(Idx(other.MoveLeft(At(1, 1, 5))), std::make_tuple(1, 1, 1));
    // Left into a block whose fitting row has no cell stays.
    strip.InsertBlock(MakeBlock(strip, {{500, {1}}, {500, {1}}}), -1);
    // Row 1 of block 3 has its centre at 750, which is in the empty row 1 of block 2, so there is
    // no cell to go to. Row 0 has its centre at 250 and finds the row with one cell.
    EXPECT_EQ(Idx(strip.MoveLeft(At(3, 1, 0))), std::make_tuple(3, 1, 0));
    EXPECT_EQ(Idx(strip.MoveLeft(At(3, 0, 0))), std::make_tuple(2, 0, 0));
    for (int b = 0; b < other.GetBlockCount(); ++b)
        for (const auto& move : {&TDStrip::MoveLeft, &TDStrip::MoveRight}) {
            // Each walk starts from an existing cell and feeds every answer back into the next
            // move. Eight steps are more than a walk through either block and across the border
            // needs, so the ends of the strip are reached too.
            TDStripIndices place = At(b, 0, 0);
            for (int step = 0; step < 8; ++step) {
                place = (other.*move)(place);
                EXPECT_NE(other.GetCell(place), nullptr);
            }
        }
}

TEST(Strip, LabelMovesStepBlocksAndCells) {
    TDLabelStrip strip;
    // The blocks differ in rows and in cells per row, so that stepping from block to block meets a
    // shorter row in one case and no row in another.
    strip.InsertBlock(MakeBlock(strip, {{1000, {1, 1, 1}}, {1000, {1}}}), -1);
    strip.InsertBlock(MakeBlock(strip, {{1000, {1, 1}}}), -1);
    // Into a block whose row is shorter: that row's last cell.
    EXPECT_EQ(Idx(strip.MoveDown(At(0, 0, 2))), std::make_tuple(1, 0, 1));
    // In a label strip, up and down go to the neighbouring block and keep the row index. Block 1
    // is the last, so there is nothing below.
    EXPECT_EQ(Idx(strip.MoveDown(At(1, 0, 1))), std::make_tuple(1, 0, 1));
    EXPECT_EQ(Idx(strip.MoveUp(At(1, 0, 1))), std::make_tuple(0, 0, 1));
    // Row 0 lies above in the same block, yet the move stays: only another block would do, and
    // block 0 is the first.
    EXPECT_EQ(Idx(strip.MoveUp(At(0, 1, 0))), std::make_tuple(0, 1, 0));
    EXPECT_EQ(Idx(strip.MoveRight(At(0, 0, 1))), std::make_tuple(0, 0, 2));
    EXPECT_EQ(Idx(strip.MoveRight(At(0, 0, 2))), std::make_tuple(0, 0, 2));
    EXPECT_EQ(Idx(strip.MoveRight(At(0, 1, 0))), std::make_tuple(0, 1, 0));
    EXPECT_EQ(Idx(strip.MoveLeft(At(0, 0, 1))), std::make_tuple(0, 0, 0));
    EXPECT_EQ(Idx(strip.MoveLeft(At(0, 0, 0))), std::make_tuple(0, 0, 0));
    // Into a block without the row: the move stays.
    EXPECT_EQ(Idx(strip.MoveDown(At(0, 1, 0))), std::make_tuple(0, 1, 0));
    // Left and right never land on a cell that does not exist.
    EXPECT_EQ(Idx(strip.MoveLeft(At(1, 0, 4))), std::make_tuple(1, 0, 4));
    // This differs from the continuous strip, where a left move from an index past the row goes to
    // the row's last cell. Here both moves hand back the missing place as it was.
    EXPECT_EQ(Idx(strip.MoveRight(At(1, 3, 0))), std::make_tuple(1, 3, 0));
}

// From every cell of blocks with rows of unequal lengths and rows without cells, each move
// answers a cell that exists.
TEST(Strip, EveryMoveFromACellAnswersACell) {
    // Both strips receive the same blocks and are called through the base type, so one loop covers
    // both sets of rules.
    TDContinuousStrip continuous(5000);
    TDLabelStrip label;
    for (TDStrip* strip : {static_cast<TDStrip*>(&continuous), static_cast<TDStrip*>(&label)}) {
        SCOPED_TRACE(strip == &label ? "label" : "continuous");
        // The empty rows are obstacles. Up from row 1 of this block, or down in a label strip into
        // row 1 of the next block, finds no cell there, and the move has to stay where it was.
        strip->InsertBlock(MakeBlock(*strip, {{1000, {}}, {1000, {1000, 1000, 1000}}}), -1);
        strip->InsertBlock(MakeBlock(*strip, {{1000, {500}}, {1000, {}}, {1000, {700}}}), -1);
        strip->InsertBlock(MakeBlock(*strip, {{1000, {3000}}}), -1);
        // Only existing cells serve as starts, since a move from a missing place may answer that
        // same missing place.
        for (int b = 0; b < strip->GetBlockCount(); ++b)
            for (int r = 0; r < strip->GetBlock(b)->GetRowCount(); ++r)
                for (int c = 0; c < strip->GetBlock(b)->GetRow(r)->GetCellCount(); ++c)
                    for (const auto& move : {&TDStrip::MoveUp, &TDStrip::MoveDown,
                                             &TDStrip::MoveLeft, &TDStrip::MoveRight}) {
                        const TDStripIndices to = (strip->*move)(At(b, r, c));
                        EXPECT_NE(strip->GetCell(to), nullptr)
                            << b << r << c << " to " << to.BlockIndex << to.RowIndex
                            << to.CellIndex;
                    }
    }
}

// A strip with a text content in the second of two fonts, a marked cell and a named device.
template <typename Strip> std::unique_ptr<Strip> MakeFilledStrip(Strip* made) {
    // The strip is owned from the first line on, so callers can pass a plain new expression and
    // nothing leaks if a later step throws.
    std::unique_ptr<Strip> strip(made);
    TDFontSelection defaults;
    defaults.LogFont.lfHeight = 16;
    std::strcpy(defaults.LogFont.lfFaceName, "Arial");
    strip->SetDefaultTextAttributes(defaults);
    strip->SetName("Terminal X1");
    std::strcpy(strip->GetMetaInformation()->CustomerName, "Customer");
    // The blocks go in before the texts, because the cells are reached by their place in the strip
    // from here on.
    strip->InsertBlock(MakeBlock(*strip, {{4000, {5000, 6000}, 100, 0, 200, 0}}, 500), -1);
    strip->InsertBlock(MakeBlock(*strip, {{3000, {7000}}}), -1);
    TDVirtualFont arial;
    arial.SetFaceName("Arial");
    arial.Height = 3000;
    TDVirtualFont courier;
    courier.SetFaceName("Courier");
    courier.Height = 2500;
    std::unique_ptr<TDTextAttributes> first(TDTextAttributes::New(&arial, nullptr));
    std::unique_ptr<TDTextAttributes> second(TDTextAttributes::New(&courier, nullptr));
    strip->GetCell(At(0, 0, 0))->GetContent()->SetText(u"A", first.get());
    strip->GetCell(At(1, 0, 0))->GetContent()->SetText(u"B2", second.get());
    strip->GetCell(At(0, 0, 1))->SetMarked(0);
    // The device is a local that ends with this function, while the tests read its type and number
    // from records and copies made later. The strip must therefore not hold on to its address.
    TDDevice device;
    device.Type = TDDevice::kPrinter;
    device.DeviceID = 3;
    strip->SetDevice(&device);
    return strip;
}

// Goes through the index of the first character into the table of the given strip, so an index
// that points to the wrong entry after reading shows up as another name. Without a text or a table
// entry the answer is an empty name; the cell itself must exist.
const char* FaceOf(const TDStrip& strip, const TDStripIndices& place) {
    const TDTextContent* text = strip.GetCell(place)->GetTextContent();
    const TDVirtualFont* font =
        text ? strip.GetTextRef()->GetFont(text->GetCharAt(0).FontIndex) : nullptr;
    return font ? font->FaceName : "";
}

// Compares with the fixed values of MakeFilledStrip and takes only the extent from the second
// strip. The last argument says whether the mark is expected to have survived: true for binary
// records and clones, false for XML. A failing ASSERT leaves only this helper, and the calling
// test goes on.
void ExpectSameStrip(const TDStrip& read, const TDStrip& strip, bool marks) {
    EXPECT_STREQ(read.GetMetaInformation()->Name, "Terminal X1");
    EXPECT_STREQ(read.GetMetaInformation()->CustomerName, "Customer");
    ASSERT_EQ(read.GetBlockCount(), 2);
    EXPECT_EQ(read.GetExtent().Width, strip.GetExtent().Width);
    EXPECT_EQ(read.GetExtent().Height, strip.GetExtent().Height);
    // Cell 0 takes 200 + 5000 = 5200, and the left offset of cell 1 adds 200 more, which gives
    // 5400.
    EXPECT_EQ(read.GetCellPosition(At(0, 0, 1), false).X, 5400);
    EXPECT_EQ(read.GetCell(At(0, 0, 1))->IsMarked(), marks);
    EXPECT_EQ(read.GetCell(At(0, 0, 1))->GetOwner(), &read);
    EXPECT_EQ(std::u16string(read.GetCell(At(1, 0, 0))->GetContent()->GetText()), u"B2");
    // Every content keeps the font it was written with.
    EXPECT_STREQ(FaceOf(read, At(0, 0, 0)), "Arial");
    EXPECT_STREQ(FaceOf(read, At(1, 0, 0)), "Courier");
    EXPECT_EQ(read.GetDevice()->Type, TDDevice::kPrinter);
    EXPECT_EQ(read.GetDevice()->DeviceID, 3);
}

TEST(Strip, BinaryRecordsOfBothKinds) {
    auto continuous = MakeFilledStrip(new TDContinuousStrip(8000));
    std::vector<uint8_t> bytes = BinaryOf(*continuous, true);
    // The tag, the meta information (it begins with the name), ..., the height last.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4),
              Ints({'s' | 't' << 8 | 'c' << 16 | 'x' << 24}));
    // The constructor of std::string stops at the first zero byte, so the name is compared without
    // the rest of its field.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 4)), "Terminal X1");
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()), Ints({8000}));
    std::unique_ptr<TDContinuousStrip> read = ReadTagged<TDContinuousStrip>(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetHeight(), 8000);
    ExpectSameStrip(*read, *continuous, true);
    // Writing what was read must give the same bytes, which also covers fields that
    // ExpectSameStrip does not look at.
    EXPECT_EQ(BinaryOf(*read, true), bytes);
    // The editor registers the references when it takes the strip over; no index moves.
    const int courier = read->GetCell(At(1, 0, 0))->GetTextContent()->GetCharAt(0).FontIndex;
    // Reading fills in the indices but counts no references, so the count is still 0 although a
    // text uses the font. The index is kept in a variable to show that it names the same entry
    // after counting.
    EXPECT_EQ(read->GetTextRef()->GetFont(courier)->ReferenceCount, 0);
    read->AddTextRefReferences();
    EXPECT_EQ(read->GetTextRef()->GetFont(courier)->ReferenceCount, 3);
    ExpectSameStrip(*read, *continuous, true);
    EXPECT_EQ(BinaryOf(*read, true), bytes);

    auto label = MakeFilledStrip(new TDLabelStrip());
    bytes = BinaryOf(*label, true);
    std::unique_ptr<TDLabelStrip> readLabel = ReadTagged<TDLabelStrip>(bytes);
    ASSERT_NE(readLabel, nullptr);
    ExpectSameStrip(*readLabel, *label, true);
    EXPECT_EQ(BinaryOf(*readLabel, true), bytes);

    // A cut record is refused.
    for (size_t cut : {size_t(8), bytes.size() / 2, bytes.size() - 1}) {
        // The cuts fall shortly after the 4-byte tag, in the middle and one byte before the end.
        // Even the last one must give null and not a strip with a part missing.
        SCOPED_TRACE(cut);
        EXPECT_EQ(
            ReadTagged<TDLabelStrip>(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut)),
            nullptr);
    }
}

TEST(Strip, XmlFormsOfBothKinds) {
    auto continuous = MakeFilledStrip(new TDContinuousStrip(8000));
    const std::string xml = XmlOf(*continuous);
    // The position has to be found before it is compared, since find answers the largest size_t
    // for a missing text.
    const size_t height = xml.find("<Height>8000</Height>");
    ASSERT_NE(height, std::string::npos) << xml;
    EXPECT_LT(height, xml.find("<MetaInfo>"));
    EXPECT_LT(xml.find("<MetaInfo>"), xml.find("<StripBlocks>"));
    EXPECT_LT(xml.find("<StripBlocks>"), xml.find("<TextAttributes>"));
    EXPECT_LT(xml.find("<TextAttributes>"), xml.find("<Device"));
    std::unique_ptr<TDContinuousStrip> read = ReadXml<TDContinuousStrip>(xml);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetHeight(), 8000);
    // The mark is expected to be gone, because cells do not write it to XML. For the same reason
    // the text written again still equals the first.
    ExpectSameStrip(*read, *continuous, false);
    EXPECT_EQ(XmlOf(*read), xml);

    auto label = MakeFilledStrip(new TDLabelStrip());
    const std::string labelXml = XmlOf(*label);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with the element.
    EXPECT_EQ(labelXml.rfind("<LabelStrip>", 0), 0u) << labelXml;
    std::unique_ptr<TDLabelStrip> readLabel = ReadXml<TDLabelStrip>(labelXml);
    ASSERT_NE(readLabel, nullptr);
    ExpectSameStrip(*readLabel, *label, false);

    // Children are found by name; a missing height reads as 0.
    std::unique_ptr<TDContinuousStrip> bare = ReadXml<TDContinuousStrip>(
        "<ContinuousStrip><StripBlocks><StripBlock><StripRows><StripRow><Height>5</Height>"
        "<StripCells><StripCell><Width>9</Width><Content><Type>Text</Type><TextContent><String>Q</"
        "String>"
        "<Font RefersToID=\"1\"/><Color RefersToID=\"0\"/></TextContent></Content></StripCell>"
        "</StripCells></StripRow></StripRows></StripBlock></StripBlocks>"
        "<TextAttributes><Fonts><Font ID=\"0\"><Height>3000</Height><FaceName>Arial</FaceName>"
        "</Font><Font ID=\"1\"><Height>2000</Height><FaceName>Courier</FaceName></Font></Fonts>"
        "<Colors><Color Format=\"RGB\" ID=\"0\">0x000000</Color></Colors></TextAttributes>"
        "</ContinuousStrip>");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetHeight(), 0);
    ASSERT_EQ(bare->GetBlockCount(), 1);
    EXPECT_EQ(bare->GetCellWidth(At(0, 0, 0), false), 9);
    // The text refers to font ID 1 before the font list appears in the document. The reference
    // still leads to the second entry, without a call of AddTextRefReferences.
    EXPECT_STREQ(FaceOf(*bare, At(0, 0, 0)), "Courier");
    EXPECT_STREQ(bare->GetMetaInformation()->Name, "");

    // A strip without meta information writes no meta-information element; the binary record
    // holds an empty one, so that the file stays readable.
    TDLabelStrip noMeta;
    // Null takes the meta information away. After reading, the strip has a meta information with
    // an empty name again, so the missing element does not come back as a null pointer.
    noMeta.SetMetaInformation(nullptr);
    EXPECT_EQ(XmlOf(noMeta).find("MetaInfo"), std::string::npos) << XmlOf(noMeta);
    std::unique_ptr<TDLabelStrip> readNoMeta = ReadXml<TDLabelStrip>(XmlOf(noMeta));
    ASSERT_NE(readNoMeta, nullptr);
    ASSERT_NE(readNoMeta->GetMetaInformation(), nullptr);
    EXPECT_STREQ(readNoMeta->GetMetaInformation()->Name, "");
    EXPECT_NE(ReadTagged<TDLabelStrip>(BinaryOf(noMeta, true)), nullptr);
}

// A text's font or colour reference that its table lacks takes entry 0 once the references are
// counted, however large: it is never cut to a byte that names another entry (300 would be 44).
TEST(Strip, XmlTextReferencesOutsideTheTablesTakeEntryZero) {
    // Entry i is font F followed by i and the colour of value i, for i from 0 to 44, so the entry
    // that was taken can be read off both the name and the number.
    std::string fonts, colors;
    for (int i = 0; i < 45; ++i) {
        const std::string id = std::to_string(i);
        char rgb[16];
        std::snprintf(rgb, sizeof rgb, "0x%06X", unsigned(i));
        fonts +=
            "<Font ID=\"" + id + "\"><Height>1000</Height><FaceName>F" + id + "</FaceName></Font>";
        colors += "<Color Format=\"RGB\" ID=\"" + id + "\">" + rgb + "</Color>";
    }
    // 44 is the last valid index and 45 the first one outside. Cut to a byte, 300 would become 300
    // - 256 = 44 and -212 would become -212 + 256 = 44, both naming a real entry, so a cut would
    // be seen as F44 in place of F0.
    const struct {
        const char* reference;
        const char* face;
        int32_t color;
    } cases[] = {{"44", "F44", 44}, {"45", "F0", 0}, {"300", "F0", 0}, {"-212", "F0", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        std::unique_ptr<TDContinuousStrip> read = ReadXml<TDContinuousStrip>(
            std::string("<ContinuousStrip><StripBlocks><StripBlock><StripRows><StripRow>"
                        "<StripCells><StripCell><Content><Type>Text</Type><TextContent>"
                        "<String>Q</String><Font RefersToID=\"") +
            c.reference + "\"/><Color RefersToID=\"" + c.reference +
            "\"/></TextContent></Content></StripCell></StripCells></StripRow></StripRows>"
            "</StripBlock></StripBlocks><TextAttributes><Fonts>" +
            fonts + "</Fonts><Colors>" + colors + "</Colors></TextAttributes></ContinuousStrip>");
        ASSERT_NE(read, nullptr);
        // This call puts entry 0 in place of references outside the tables, so it has to come
        // before the font and colour are looked up.
        read->AddTextRefReferences();
        EXPECT_STREQ(FaceOf(*read, At(0, 0, 0)), c.face);
        const TDTextContent* text = read->GetCell(At(0, 0, 0))->GetTextContent();
        const TDTextColor* color = read->GetTextRef()->GetColor(text->GetCharAt(0).ColorIndex);
        ASSERT_NE(color, nullptr);
        EXPECT_EQ(color->Color, c.color);
    }
}

TEST(Strip, CopiesHaveTheirOwnTablesAndParts) {
    auto strip = MakeFilledStrip(new TDContinuousStrip(8000));
    // Clone is called without naming the kind and answers the base type, so the kind is checked on
    // the copy itself.
    std::unique_ptr<TDStrip> copy(strip->Clone());
    ASSERT_TRUE(copy->IsKind(0));
    EXPECT_NE(copy->GetTextRef(), strip->GetTextRef());
    EXPECT_NE(copy->GetBlock(0), strip->GetBlock(0));
    EXPECT_EQ(copy->GetBlock(0)->GetOwner(), copy.get());
    EXPECT_NE(copy->GetDevice(), strip->GetDevice());
    ExpectSameStrip(*copy, *strip, true);
    // With the original gone, the copy must still find its font. A table or block shared with the
    // original would now be a dangling pointer.
    strip.reset();
    EXPECT_STREQ(FaceOf(*copy, At(1, 0, 0)), "Courier");
    TDStrip::Delete(nullptr);

    TDLabelStrip label;
    // A strip without blocks is copied as well and keeps its kind.
    std::unique_ptr<TDStrip> labelCopy(label.Clone());
    EXPECT_TRUE(labelCopy->IsKind(1));
    EXPECT_EQ(labelCopy->GetBlockCount(), 0);
}

} // namespace
