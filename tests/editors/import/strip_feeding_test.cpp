// Feeding records into real strips, through the editor interface the strip editor implements:
// a fake editor over the strip that notes its undo and refresh calls with what the strip held.

#include "import_fakes.h"

#include "marking/contents/content.h"
#include "marking/strips/continuous_strip.h"
#include "marking/text/text_color.h"
#include "marking/text/text_ref.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The strips built here have five cells in each row and two rows in each block, so the cell at
// (block, row, cell) has the flat index block * 10 + row * 5 + cell. The indexes into the lists of
// texts below rely on this.
constexpr int kCellsPerRow = 5; // two rows: 10 cells a block

// The block, its rows and its cells are all created for the given strip. The block joins that
// strip only when the caller inserts it, as NewStrip does.
TDStripBlock* NewBlock(TDStrip& strip) {
    auto* block = TDStripBlock::New(&strip, 500, kCellsPerRow, 5200);
    for (int r = 0; r < 2; ++r) {
        auto* row = TDStripRow::New(&strip, 6000, 100, 100);
        for (int c = 0; c < kCellsPerRow; ++c)
            row->AddCell(TDStripCell::NewWithOffsets(&strip, 5000, 100, 100));
        block->AddRow(row);
    }
    return block;
}

std::unique_ptr<TDStrip> NewStrip(int blocks) {
    auto strip = std::make_unique<TDContinuousStrip>(12000);
    // Index -1 appends the block behind the last one. With a count of 0 the loop does nothing and
    // the strip stays without blocks, which the test of ignored input uses as its empty strip.
    for (int b = 0; b < blocks; ++b)
        strip->InsertBlock(NewBlock(*strip), -1);
    return strip;
}

// The cell of a const strip is const.
template <class Strip> auto* CellAt(Strip& strip, int block, int row, int cell) {
    TDStripIndices place;
    place.InitCell(block, row, cell);
    return strip.GetCell(place);
}

// Every cell's text in strip order, "" for an empty content.
std::vector<std::string> Texts(const TDStrip& strip) {
    // Each row is read for exactly kCellsPerRow cells whatever it holds, so this suits only strips
    // with rows of five. A block without rows adds no texts.
    std::vector<std::string> texts;
    for (int b = 0; b < strip.GetBlockCount(); ++b)
        for (int r = 0; r < strip.GetBlock(b)->GetRowCount(); ++r)
            for (int c = 0; c < kCellsPerRow; ++c)
                texts.push_back(Utf8(CellAt(strip, b, r, c)->GetContent()->GetText()));
    return texts;
}

// Texts r1, r2, ... rN.
RecordList Numbered(int count) {
    std::vector<RecordFields> records;
    for (int i = 1; i <= count; ++i)
        records.push_back({"r" + std::to_string(i)});
    return RecordList(records);
}

// Records the order of the calls a feeding makes, so that a test can compare the whole sequence at
// once. The strip is read during BeginImportStep, which shows whether that call came before the
// first change.
class FakeStripEditor : public TDImportStripTarget {
public:
    explicit FakeStripEditor(TDStrip* strip) : strip_(strip) {}

    std::vector<std::string> calls;
    std::vector<std::vector<std::string>> snapshots; // the strip's texts at each snapshot

    // Notes "snapshot" and "suspend" as two entries, with the strip's texts taken between them.
    // The strip is dereferenced here, so an editor whose strip is null must not get this call.
    void BeginImportStep() override {
        calls.push_back("snapshot");
        snapshots.push_back(Texts(*strip_));
        calls.push_back("suspend");
    }
    void EndImportStep() override { calls.push_back("resume"); }
    TDStrip* GetStrip() override { return strip_; }
    void Invalidate() override { calls.push_back("invalidate"); }

private:
    // Not owned: the test keeps the strip in its own unique_ptr, which has to outlive this editor.
    // It may be null, which stands for an editor without a strip.
    TDStrip* strip_;
};

using Texts_ = std::vector<std::string>;

// Pads the given texts with empty strings up to the total, so a test writes out only the filled
// cells at the start. A total smaller than the list would cut texts off.
Texts_ Filled(std::initializer_list<const char*> head, size_t total) {
    Texts_ texts(head.begin(), head.end());
    texts.resize(total);
    return texts;
}

TEST(StripFeeding, NothingMarkedFillsFromTheFirstCellAndGrows) {
    auto strip = NewStrip(1);
    FakeStripEditor editor(strip.get());
    // Twelve records for ten cells: r11 and r12 need a second block, whose other eight cells stay
    // empty.
    RecordList list = Numbered(12);
    FeedStrip(&editor, {}, list.get());
    ASSERT_EQ(strip->GetBlockCount(), 2);
    EXPECT_EQ(
        Texts(*strip),
        Filled({"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "r10", "r11", "r12"}, 20));
}

TEST(StripFeeding, OneImportIsOneUndoStep) {
    auto strip = NewStrip(1);
    CellAt(*strip, 0, 0, 0)->GetContent()->SetText(u"before");
    FakeStripEditor editor(strip.get());
    // With 25 records, 10 go into the existing block and the other 15 need two more, which makes
    // three blocks. The strip grows by more than one block, yet the calls below must appear once
    // each.
    RecordList list = Numbered(25);
    FeedStrip(&editor, {}, list.get());
    EXPECT_EQ(strip->GetBlockCount(), 3);
    EXPECT_EQ(editor.calls,
              (std::vector<std::string>{"snapshot", "suspend", "invalidate", "resume"}));
    ASSERT_EQ(editor.snapshots.size(), 1u);
    // Ten texts with "before" still in the first cell show that the snapshot was taken before a
    // text was written or a block added.
    EXPECT_EQ(editor.snapshots[0], Filled({"before"}, 10));
}

TEST(StripFeeding, SeveralMarkedCellsTakeRecordsInStripOrderAndNeverGrow) {
    auto strip = NewStrip(2);
    // The cells are marked out of strip order, so a fill that followed the order of marking would
    // put r1 in the wrong cell. The argument 0 still marks the cell and does not mean unmarked.
    CellAt(*strip, 1, 0, 2)->SetMarked(0);
    CellAt(*strip, 0, 1, 4)->SetMarked(0);
    CellAt(*strip, 1, 1, 4)->SetMarked(0); // the strip's last cell
    FakeStripEditor editor(strip.get());
    RecordList list = Numbered(5);
    FeedStrip(&editor, {}, list.get());
    EXPECT_EQ(strip->GetBlockCount(), 2);
    // The three marked cells have the flat indexes 0 * 10 + 5 + 4 = 9, 10 + 0 + 2 = 12 and 10 + 5
    // + 4 = 19. Records r4 and r5 find no marked cell and are dropped, even though the strip's
    // last cell is among the marked ones.
    Texts_ want(20);
    want[9] = "r1";
    want[12] = "r2";
    want[19] = "r3";
    EXPECT_EQ(Texts(*strip), want);
}

TEST(StripFeeding, OneMarkedCellStartsTheFillAndStaysMarkedInTheCopies) {
    auto strip = NewStrip(2);
    CellAt(*strip, 1, 1, 1)->SetMarked(0); // the 17th cell
    FakeStripEditor editor(strip.get());
    RecordList list = Numbered(15);
    FeedStrip(&editor, {}, list.get());
    // The fill starts at index 10 + 5 + 1 = 16, so r1 to r4 take the last four cells. The
    // remaining 11 records need two copies of the last block, and r15 lands at 16 + 14 = 30.
    ASSERT_EQ(strip->GetBlockCount(), 4);
    Texts_ texts = Texts(*strip);
    EXPECT_EQ(texts[15], "");
    EXPECT_EQ(texts[16], "r1");
    EXPECT_EQ(texts[19], "r4");
    EXPECT_EQ(texts[20], "r5");
    EXPECT_EQ(texts[30], "r15");
    EXPECT_EQ(texts[31], "");
    // Block 0 never had a mark, so the check starts at block 1. The count of 1 shows that a copy
    // takes over the mark of its place and gains no others.
    for (int b = 1; b < 4; ++b) {
        EXPECT_TRUE(CellAt(*strip, b, 1, 1)->IsMarked()) << b;
        EXPECT_EQ(strip->GetBlock(b)->CountCells(kCellsMarked), 1) << b;
    }
}

TEST(StripFeeding, TextsAreUtf8AndKeepTheCellsAttributes) {
    auto strip = NewStrip(1);
    TDTextColor red(0x0000FF);
    CellAt(*strip, 0, 0, 0)->GetContent()->SetColor(&red);
    FakeStripEditor editor(strip.get());
    RecordList list = RecordList::Texts({"Gr\xC3\xBC\xC3\x9F"
                                         "e"});
    FeedStrip(&editor, {}, list.get());
    const TDContent* content = CellAt(*strip, 0, 0, 0)->GetContent();
    EXPECT_EQ(std::u16string(content->GetText()), u"Gr\u00FC\u00DFe");
    ASSERT_NE(content->GetTextColor(), nullptr);
    EXPECT_EQ(content->GetTextColor()->Color, 0x0000FF);
}

TEST(StripFeeding, KeepCodesKeepTheCellsAlignmentAndOrientation) {
    auto strip = NewStrip(1);
    for (int c = 0; c < 2; ++c) {
        TDContent* content = CellAt(*strip, 0, 0, c)->GetContent();
        content->SetHorizontalAlign(3);
        content->SetVerticalAlign(1);
        content->SetOrientation(2);
    }
    FakeStripEditor editor(strip.get());
    // The first record gives only a text and leaves its codes at their defaults, which keep what
    // the cell has. The second gives codes that come out as 1, 3 and 1, each different from the 3,
    // 1 and 2 set above, so an ignored code would show.
    RecordList list({{"kept"}, {"set", std::string(), std::string(), std::string(), 90, 0, 2}});
    FeedStrip(&editor, {}, list.get());
    const TDContent* kept = CellAt(*strip, 0, 0, 0)->GetContent();
    EXPECT_EQ(kept->GetHorizontalAlign(), 3);
    EXPECT_EQ(kept->GetVerticalAlign(), 1);
    EXPECT_EQ(kept->GetOrientation(), 2);
    const TDContent* set = CellAt(*strip, 0, 0, 1)->GetContent();
    EXPECT_EQ(set->GetHorizontalAlign(), 1);
    EXPECT_EQ(set->GetVerticalAlign(), 3);
    EXPECT_EQ(set->GetOrientation(), 1);
}

// The cells a strip grows by take their records' texts and alignment codes over the attributes,
// alignment and orientation of the last block's cells; the cells past the last record stay empty.
TEST(StripFeeding, GrownCellsTakeTheRecordsOverTheLastBlocksCells) {
    auto strip = NewStrip(1);
    TDTextColor red(0x0000FF);
    // Three cells are prepared because their copies in the grown block meet three cases: a record
    // without codes, a record with codes, and no record at all.
    for (int c = 0; c < 3; ++c) {
        TDContent* content = CellAt(*strip, 0, 0, c)->GetContent();
        content->SetColor(&red);
        content->SetHorizontalAlign(3);
        content->SetOrientation(2);
    }
    FakeStripEditor editor(strip.get());
    // Ten records fill the first block completely, so the two added next are the first to reach
    // the grown block, at its cells 0 and 1.
    std::vector<RecordFields> records(10, RecordFields{"old"});
    records.push_back({"Gr\xC3\xBC\xC3\x9F"
                       "e"});
    records.push_back({"set", std::string(), std::string(), std::string(), 90, 0, 2});
    RecordList list(records);
    FeedStrip(&editor, {}, list.get());
    ASSERT_EQ(strip->GetBlockCount(), 2);
    const TDContent* kept = CellAt(*strip, 1, 0, 0)->GetContent();
    EXPECT_EQ(std::u16string(kept->GetText()), u"Gr\u00FC\u00DFe");
    ASSERT_NE(kept->GetTextColor(), nullptr);
    EXPECT_EQ(kept->GetTextColor()->Color, 0x0000FF);
    EXPECT_EQ(kept->GetHorizontalAlign(), 3);
    EXPECT_EQ(kept->GetOrientation(), 2);
    const TDContent* set = CellAt(*strip, 1, 0, 1)->GetContent();
    EXPECT_EQ(Utf8(set->GetText()), "set");
    EXPECT_EQ(set->GetHorizontalAlign(), 1);
    EXPECT_EQ(set->GetVerticalAlign(), 3);
    EXPECT_EQ(set->GetOrientation(), 1);
    const TDContent* past = CellAt(*strip, 1, 0, 2)->GetContent();
    // The cell this one is copied from holds "old" by now. The text must not come along, while the
    // colour and alignment must.
    EXPECT_EQ(past->GetType(), kContentTypeEmpty);
    ASSERT_NE(past->GetTextColor(), nullptr);
    EXPECT_EQ(past->GetTextColor()->Color, 0x0000FF);
    EXPECT_EQ(past->GetHorizontalAlign(), 3);
}

// The references each colour holds: the colour's value, then its count, for every entry in use.
std::map<int32_t, int32_t> ColourReferences(const TDStrip& strip) {
    // Counts are added up by colour value and not by table index, so two strips compare equal even
    // if their tables hold the colours in another order. Null entries and entries without
    // references are skipped.
    std::map<int32_t, int32_t> counts;
    const TDTextColorArray* table = strip.GetTextRef()->GetColorTable();
    for (int i = 0; i < table->GetCount(); ++i)
        if (const TDTextColor* colour = table->GetItem(i); colour && colour->ReferenceCount > 0)
            counts[colour->Color] += colour->ReferenceCount;
    return counts;
}

// Over many grown blocks each cell keeps the colour of its place in the last block, and the
// colour table counts every text's references, as a copy that registers each content anew does.
TEST(StripFeeding, ManyGrownBlocksKeepEachPlacesColourAndCountItsReferences) {
    auto strip = NewStrip(1);
    const COLORREF colours[3] = {0x0000FF, 0xFF0000, 0x00FF00};
    for (int c = 0; c < 3; ++c) {
        TDTextColor colour(colours[c]);
        CellAt(*strip, 0, 0, c)->GetContent()->SetColor(&colour);
    }
    FakeStripEditor editor(strip.get());
    // Of 47 records 10 fit the first block and 37 need four more. The last one has index 46, which
    // is block 4, row 1, cell 1.
    RecordList list = Numbered(47);
    FeedStrip(&editor, {}, list.get());
    ASSERT_EQ(strip->GetBlockCount(), 5);
    for (int b = 1; b < 5; ++b)
        for (int c = 0; c < 3; ++c) {
            const TDTextColor* colour = CellAt(*strip, b, 0, c)->GetContent()->GetTextColor();
            ASSERT_NE(colour, nullptr) << b << c;
            EXPECT_EQ(colour->Color, int32_t(colours[c])) << b << c;
        }
    EXPECT_EQ(Utf8(CellAt(*strip, 4, 1, 1)->GetContent()->GetText()), "r47");
    // The clone serves as the reference for the counts. If growing the strip missed or doubled a
    // reference, the two maps would differ.
    const std::unique_ptr<TDStrip> registered(strip->Clone());
    EXPECT_EQ(ColourReferences(*strip), ColourReferences(*registered));
}

// Behind a last block without cells the strip grows by copies of the last cell's block.
TEST(StripFeeding, PastABlockWithoutCellsTheLastCellsBlockIsCopied) {
    auto strip = NewStrip(1);
    // This block has no rows, so it offers no cells to fill and nothing useful to copy. Records
    // r11 and r12 therefore go to cells 0 and 1 of a third block.
    strip->InsertBlock(TDStripBlock::New(strip.get(), 500, 0, 0), -1);
    FakeStripEditor editor(strip.get());
    RecordList list = Numbered(12);
    FeedStrip(&editor, {}, list.get());
    EXPECT_EQ(strip->GetBlockCount(), 3);
    EXPECT_EQ(strip->GetBlock(2)->GetRowCount(), 2);
    EXPECT_EQ(Utf8(CellAt(*strip, 2, 0, 1)->GetContent()->GetText()), "r12");
    EXPECT_EQ(Utf8(CellAt(*strip, 2, 0, 2)->GetContent()->GetText()), "");
}

TEST(StripFeeding, NothingForANullArgumentAnEmptyStripOrNoRecords) {
    RecordList list = Numbered(3);
    RecordList empty({});
    // With no editor there is nothing to inspect afterwards; the call only has to return. For the
    // other cases the empty call lists show that no undo step was begun.
    FeedStrip(nullptr, {}, list.get());
    auto strip = NewStrip(1);
    FakeStripEditor editor(strip.get());
    FeedStrip(&editor, {}, nullptr);
    FeedStrip(&editor, {}, empty.get());
    FakeStripEditor noStrip(nullptr);
    FeedStrip(&noStrip, {}, list.get());
    auto blank = NewStrip(0);
    FakeStripEditor blankEditor(blank.get());
    FeedStrip(&blankEditor, {}, list.get());
    EXPECT_TRUE(editor.calls.empty());
    EXPECT_TRUE(noStrip.calls.empty());
    EXPECT_TRUE(blankEditor.calls.empty());
    EXPECT_EQ(blank->GetBlockCount(), 0);
    EXPECT_EQ(Texts(*strip), Texts_(10));
}

} // namespace
