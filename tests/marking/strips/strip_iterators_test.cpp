/*
 * Builds a small strip of blocks, rows and cells and checks the ways of walking it: iterators over
 * cells or blocks, and a cursor that moves through the strip itself. A state number filters what
 * is visited: 1 for marked cells, 2 for unmarked ones, 3 for both. After the strip changes, the
 * iterators are brought up to date with Refresh, while the cursor reaches appended blocks without
 * such a call. The tests compare indices and linked pointers, and set the cursor against the
 * iterator place by place.
 */
#include "strip_test_support.h"

#include "marking/strips/strip_cell_cursor.h"
#include "marking/strips/strip_iterators.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

using namespace test_support;

namespace {

// Resets first, so the result doesn't depend on where the walk stood. It leaves the walk run out,
// so a caller that wants to step through it again must call Reset.
std::vector<std::tuple<int, int, int>> Walk(TDStripWalk& walk) {
    std::vector<std::tuple<int, int, int>> places;
    walk.Reset();
    while (walk.Next()) {
        const TDStripDescriptor place = walk.Current();
        places.emplace_back(place.BlockIndex, place.RowIndex, place.CellIndex);
    }
    return places;
}

// Block 0: rows of 2 and 1 cells, (0, 0, 1) marked; block 1: no cells; block 2: 3 cells, none
// marked; block 3: 1 cell, marked.
void AddWalkBlocks(TDStrip& strip) {
    // An index of -1 appends, so the blocks get indices 0 to 3 in this order. The block without
    // cells is there to show that walks step over it.
    strip.InsertBlock(MakeBlock(strip, {{1000, {1, 2}}, {1000, {3}}}), -1);
    strip.InsertBlock(MakeBlock(strip, {{1000, {}}}), -1);
    strip.InsertBlock(MakeBlock(strip, {{1000, {4, 5, 6}}}), -1);
    strip.InsertBlock(MakeBlock(strip, {{1000, {7}}}), -1);
    // The argument of SetMarked is not a filter state: 0 sets the mark here and 1 clears it
    // further down, whereas a filter of 1 selects marked cells.
    strip.GetCell(At(0, 0, 1))->SetMarked(0);
    strip.GetCell(At(3, 0, 0))->SetMarked(0);
}

// The framework builds a new fixture for each test, so marks and blocks changed in one test don't
// reach the next.
class StripWalks : public ::testing::Test {
protected:
    StripWalks() { AddWalkBlocks(strip); }
    TDContinuousStrip strip{5000};
};

TEST_F(StripWalks, CellsInReadingOrderByState) {
    using P = std::vector<std::tuple<int, int, int>>;
    TDStripCellIterator all(&strip);
    EXPECT_EQ(Walk(all),
              (P{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {2, 0, 0}, {2, 0, 1}, {2, 0, 2}, {3, 0, 0}}));
    // The Create functions return a pointer the caller owns, hence the unique_ptr.
    std::unique_ptr<TDStripCellIterator> marked(TDStripCellIterator::CreateWithFilter(&strip, 1));
    EXPECT_EQ(Walk(*marked), (P{{0, 0, 1}, {3, 0, 0}}));
    std::unique_ptr<TDStripCellIterator> unmarked(TDStripCellIterator::CreateWithFilter(&strip, 2));
    // Of the 7 cells, 2 are marked, which leaves 5.
    EXPECT_EQ(unmarked->GetCount(), 5);
    // No cell matches state 4, so it yields an empty walk instead of falling back to all cells.
    std::unique_ptr<TDStripCellIterator> none(TDStripCellIterator::CreateWithFilter(&strip, 4));
    EXPECT_EQ(none->GetCount(), 0);

    // Every link is filled.
    marked->Reset();
    ASSERT_TRUE(marked->Next());
    const TDStripDescriptor place = marked->Current();
    EXPECT_TRUE(place.IsResolved());
    EXPECT_EQ(place.Strip, &strip);
    EXPECT_EQ(place.Block, strip.GetBlock(0));
    EXPECT_EQ(place.Row, strip.GetBlock(0)->GetRow(0));
    EXPECT_EQ(place.Cell, strip.GetCell(At(0, 0, 1)));

    std::unique_ptr<TDStripCellIterator> block(
        TDStripCellIterator::CreateForBlock(strip.GetBlock(2)));
    EXPECT_EQ(block->GetStrip(), &strip);
    EXPECT_EQ(Walk(*block), (P{{2, 0, 0}, {2, 0, 1}, {2, 0, 2}}));
    // A block that belongs to no strip must give an empty walk with a null strip.
    TDStripBlock loose(nullptr);
    std::unique_ptr<TDStripCellIterator> orphan(TDStripCellIterator::CreateForBlock(&loose));
    EXPECT_EQ(orphan->GetStrip(), nullptr);
    EXPECT_FALSE(orphan->Next());
}

TEST_F(StripWalks, NoMarkedCellGivesAnEmptyMarkedWalk) {
    strip.GetCell(At(0, 0, 1))->SetMarked(1);
    strip.GetCell(At(3, 0, 0))->SetMarked(1);
    std::unique_ptr<TDStripCellIterator> marked(TDStripCellIterator::CreateWithFilter(&strip, 1));
    EXPECT_EQ(marked->GetCount(), 0);
    EXPECT_FALSE(marked->Next());
    // The block walk goes by the marks of the cells, so it empties along with the cell walk.
    TDStripBlockIterator blocks(&strip, 1);
    EXPECT_FALSE(blocks.Next());
}

TEST_F(StripWalks, BlocksHoldingACellOfTheState) {
    using P = std::vector<std::tuple<int, int, int>>;
    TDStripBlockIterator all(&strip);
    // Row and cell stay -1 because a place here stands for a whole block. Block 1 is left out even
    // without a filter, since it has no cell to offer.
    EXPECT_EQ(Walk(all), (P{{0, -1, -1}, {2, -1, -1}, {3, -1, -1}}));
    TDStripBlockIterator marked(&strip, 1);
    EXPECT_EQ(Walk(marked), (P{{0, -1, -1}, {3, -1, -1}}));
    TDStripBlockIterator unmarked(&strip, 2);
    // Block 0 appears in both filtered walks because it holds a marked cell as well as unmarked
    // ones; one matching cell is enough.
    EXPECT_EQ(Walk(unmarked), (P{{0, -1, -1}, {2, -1, -1}}));
    marked.Reset();
    ASSERT_TRUE(marked.Next());
    const TDStripDescriptor place = marked.Current();
    EXPECT_EQ(place.Block, strip.GetBlock(0));
    EXPECT_EQ(place.Strip, &strip);
    EXPECT_EQ(place.Row, nullptr);
    EXPECT_EQ(place.Cell, nullptr);
}

TEST_F(StripWalks, RefreshAfterBlocksInsertedBeforeOrAppended) {
    std::unique_ptr<TDStripCellIterator> marked(TDStripCellIterator::CreateWithFilter(&strip, 1));
    ASSERT_TRUE(marked->Next());
    ASSERT_TRUE(marked->Next()); // (3, 0, 0)
    // A block inserted before: the indices of the current cell change, so the walk goes back to
    // the same position, now the moved cell (4, 0, 0).
    TDStripBlock* inserted = MakeBlock(strip, {{1000, {9}}});
    // Marking the new cell puts it ahead of the others in the marked walk, which lengthens the
    // list as well as shifting block indices.
    inserted->GetRow(0)->GetCell(0)->SetMarked(0);
    ASSERT_EQ(strip.InsertBlock(inserted, 0), 1);
    TDIteratorAdapter<TDStripDescriptor>::Refresh(marked.get());
    EXPECT_EQ(marked->GetCount(), 3);
    EXPECT_EQ(marked->GetPosition(), 1);
    // The marked cells are now (0, 0, 0), (1, 0, 1) and (4, 0, 0). Position 1, counted from 0,
    // therefore names the cell that was at (0, 0, 1) before the insertion.
    EXPECT_EQ(marked->Current().BlockIndex, 1);
    EXPECT_TRUE(marked->Current().Cell->IsMarked());

    // A copy of the current cell's block appended: the walk continues into the copy, which keeps
    // the marks of the copied cells.
    TDStripCellIterator all(&strip);
    // Stops on the last cell without running past it, so there is still a current cell for Refresh
    // to return to.
    while (!all.IsLast())
        all.Next();
    const TDStripDescriptor last = all.Current();
    TDStripBlock* copy = TDStripBlock::Clone(last.Block, &strip);
    // Clearing the contents must leave the marks alone, which the check on the copied cell below
    // depends on.
    copy->ClearContents();
    strip.InsertBlock(copy, -1);
    all.Refresh();
    // Appending shifts no earlier index, so Refresh finds the same cell again, and only IsLast
    // changes.
    EXPECT_EQ(all.Current().Cell, last.Cell);
    EXPECT_FALSE(all.IsLast());
    ASSERT_TRUE(all.Next());
    EXPECT_EQ(all.Current().Block, copy);
    EXPECT_TRUE(all.Current().Cell->IsMarked());
    marked->Refresh();
    EXPECT_EQ(marked->GetCount(), 4);
    EXPECT_EQ(marked->GetPosition(), 1);
}

TEST_F(StripWalks, RefreshSeesEveryChangeMadeSinceTheWalk) {
    // Each change, together with an appended block, must show in the refreshed walk.
    struct Case {
        const char* name;
        void (*change)(TDStrip&);
        // The walk starts with two marked cells and the appended block adds one. Marking another
        // gives 2 + 1 + 1 = 4, and losing one gives 2 - 1 + 1 = 2.
        int marked; // marked cells after the change and the appended block (one marked cell)
    };
    const Case cases[] = {
        {"a cell marked", [](TDStrip& s) { s.GetCell(At(2, 0, 1))->SetMarked(0); }, 4},
        {"a cell unmarked", [](TDStrip& s) { s.GetCell(At(0, 0, 1))->SetMarked(2); }, 2},
        {"a marked cell added",
         [](TDStrip& s) {
             auto* cell = TDStripCell::New(&s, 5);
             cell->SetMarked(0);
             // The cell goes into the block that had none, so the block walk gains an entry too.
             s.GetBlock(1)->GetRow(0)->AddCell(cell);
         },
         4},
        {"a row deleted", [](TDStrip& s) { s.GetBlock(0)->GetRow(0)->DeleteCells(0, 2); }, 2},
        {"a block deleted", [](TDStrip& s) { s.DeleteBlock(At(3, 0, 0)); }, 2},
        {"a block removed and put back",
         [](TDStrip& s) {
             // The pointer is fetched before the removal because the same block goes back in at
             // the front. The number of marked cells stays the same, but every block index
             // changes.
             TDStripBlock* block = s.GetBlock(3);
             s.GetBlocks()->Remove(3, 1);
             s.GetBlocks()->Insert(0, block);
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDContinuousStrip s(5000);
        AddWalkBlocks(s);
        // Both walks are created before the change, so that Refresh has something outdated to
        // replace.
        std::unique_ptr<TDStripCellIterator> marked(TDStripCellIterator::CreateWithFilter(&s, 1));
        TDStripBlockIterator blocks(&s, 1);
        ASSERT_EQ(marked->GetCount(), 2);
        ASSERT_EQ(blocks.GetCount(), 2);
        c.change(s);
        TDStripBlock* appended = MakeBlock(s, {{1000, {8}}});
        appended->GetRow(0)->GetCell(0)->SetMarked(0);
        s.InsertBlock(appended, -1);
        marked->Refresh();
        // A walk created after the change serves as the reference. Walk resets both sides, so
        // whole listings are compared, whatever position Refresh chose.
        TDStripCellIterator fresh(&s, 1);
        EXPECT_EQ(Walk(*marked), Walk(fresh));
        EXPECT_EQ(marked->GetCount(), c.marked);
        blocks.Refresh();
        TDStripBlockIterator freshBlocks(&s, 1);
        EXPECT_EQ(Walk(blocks), Walk(freshBlocks));
    }
}

// The live cursor against the listing walk.

std::tuple<int, int, int> Indices(const TDStripDescriptor& place) {
    return {place.BlockIndex, place.RowIndex, place.CellIndex};
}

// The cursor walks the places the listing walk gives, for every state, links and all.
TEST_F(StripWalks, CursorWalksThePlacesOfTheListingWalk) {
    // State 3 takes marked and unmarked cells alike. State 4 matches none, so the loop body is
    // skipped and only the checks for the end run.
    for (const int state : {1, 2, 3, 4}) {
        SCOPED_TRACE(state);
        TDStripCellIterator listed(&strip, state);
        TDStripCellCursor cursor(&strip, state);
        // Before the first Next the cursor stands on no cell, so its place has no links to follow.
        EXPECT_FALSE(cursor.Current().IsResolved());
        while (listed.Next()) {
            ASSERT_TRUE(cursor.Next());
            const TDStripDescriptor want = listed.Current();
            const TDStripDescriptor& got = cursor.Current();
            EXPECT_EQ(Indices(got), Indices(want));
            EXPECT_EQ(got.Strip, want.Strip);
            EXPECT_EQ(got.Block, want.Block);
            EXPECT_EQ(got.Row, want.Row);
            EXPECT_EQ(got.Cell, want.Cell);
            // IsLast has to look ahead for another matching cell; asking at each step also checks
            // that looking ahead doesn't move the cursor.
            EXPECT_EQ(cursor.IsLast(), listed.IsLast());
        }
        EXPECT_FALSE(cursor.Next());
        EXPECT_FALSE(cursor.Current().IsResolved());
        // Calling Next again past the end must keep returning false, not start over.
        EXPECT_FALSE(cursor.Next());
    }
}

TEST_F(StripWalks, CursorSeeksTheNextMarkedCell) {
    TDStripCellCursor cursor(&strip);
    // SeekMarked stops on the cell just before the next marked one, so that the following Next
    // lands on it. From the start it stops at (0, 0, 0), and Next then gives the marked (0, 0, 1).
    ASSERT_TRUE(cursor.SeekMarked());
    EXPECT_EQ(Indices(cursor.Current()), std::make_tuple(0, 0, 0));
    ASSERT_TRUE(cursor.Next());
    EXPECT_EQ(Indices(cursor.Current()), std::make_tuple(0, 0, 1));
    // From (0, 0, 1) the seek passes over the rest of block 0 and the unmarked block 2, leaving
    // (3, 0, 0) for Next.
    ASSERT_TRUE(cursor.SeekMarked());
    ASSERT_TRUE(cursor.Next());
    EXPECT_EQ(Indices(cursor.Current()), std::make_tuple(3, 0, 0));
    // None follows: the cursor stays at the last cell.
    EXPECT_FALSE(cursor.SeekMarked());
    EXPECT_TRUE(cursor.IsLast());
    EXPECT_EQ(Indices(cursor.Current()), std::make_tuple(3, 0, 0));
}

// Blocks appended during the walk are walked in turn, whether the cursor looked past the last
// cell before they came or ran off the end.
TEST_F(StripWalks, CursorWalksBlocksAppendedOnTheWay) {
    TDStripCellCursor cursor(&strip, 3);
    std::vector<std::tuple<int, int, int>> walked;
    // Asking IsLast first ends the loop on the last cell, after the cursor has looked for a
    // successor and found none. That answer must not be kept once a block is appended.
    while (!cursor.IsLast() && cursor.Next())
        walked.push_back(Indices(cursor.Current()));
    ASSERT_EQ(walked.back(), std::make_tuple(3, 0, 0));
    strip.AppendEmptyCopy(strip.GetBlock(2));
    ASSERT_FALSE(cursor.IsLast());
    // This loop runs off the end after the three cells of block 4, so the next append tests
    // resuming from there.
    while (cursor.Next())
        walked.push_back(Indices(cursor.Current()));
    strip.AppendEmptyCopy(strip.GetBlock(3));
    // Next returned false just before, yet it must now find block 5, so the cursor has to remember
    // where it ended.
    while (cursor.Next())
        walked.push_back(Indices(cursor.Current()));
    EXPECT_EQ(walked, (std::vector<std::tuple<int, int, int>>{{0, 0, 0},
                                                              {0, 0, 1},
                                                              {0, 1, 0},
                                                              {2, 0, 0},
                                                              {2, 0, 1},
                                                              {2, 0, 2},
                                                              {3, 0, 0},
                                                              {4, 0, 0},
                                                              {4, 0, 1},
                                                              {4, 0, 2},
                                                              {5, 0, 0}}));
    EXPECT_EQ(cursor.Current().Cell, nullptr);
}

// A strip without blocks and a null strip behave alike. IsLast is true in both although there is
// no current cell, so it doesn't imply that Current can be used.
TEST(StripCellCursor, EndsAtOnceWithoutCells) {
    TDContinuousStrip strip(5000);
    // The casts give both entries the type TDStrip*, which the braced list needs to deduce a
    // single element type.
    for (TDStrip* walked : {static_cast<TDStrip*>(&strip), static_cast<TDStrip*>(nullptr)}) {
        TDStripCellCursor cursor(walked);
        EXPECT_TRUE(cursor.IsLast());
        EXPECT_FALSE(cursor.SeekMarked());
        EXPECT_FALSE(cursor.Next());
    }
}

} // namespace
