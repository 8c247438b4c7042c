/*
 * Tests cells, rows and blocks of a strip: sizes, marking, cell deletion, copying and the binary
 * and XML records. MakeBlock takes rows of height, cell widths and top, bottom, left and right
 * offset, then the block's trailing length. BinaryOf and XmlOf turn a part into a record from
 * which a second part is read and compared. A part names a strip as its owner, so the owning
 * strips are declared before the parts and destroyed after them. The last three tests hold the
 * short ways of making a copy against the step-by-step way, by record and partly by reference
 * counts.
 */
#include "marking_test_support.h"
#include "strip_test_support.h"

#include "marking/contents/text_content.h"
#include "marking/text/text_attributes.h"
#include "marking/text/text_ref.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>

using namespace test_support;

namespace {

// One row of two cells with every offset set, for 4 terminals of 5200, trailing 7; the cell
// given is marked.
std::unique_ptr<TDStripBlock> MakeTerminalBlock(TDStrip& strip, int markedCell) {
    // The row reads as height 3000, top 10, bottom 20, left 30 and right 40. The numbers all
    // differ, so a field lost or swapped in a copy or a record shows up as a wrong value.
    std::unique_ptr<TDStripBlock> block(
        MakeBlock(strip, {{3000, {1000, 2000}, 10, 20, 30, 40}}, 7));
    block->SetTerminals(4);
    block->SetTerminalWidth(5200);
    // Mode 0 marks. The copy test marks cell 1 to tell it from an unmarked neighbour; the record
    // test marks cell 0, whose flag lies at a known place in the bytes.
    block->GetRow(0)->GetCell(markedCell)->SetMarked(0);
    return block;
}

TEST(StripParts, SizesWithAndWithoutOffsets) {
    TDLabelStrip strip;
    // A negative width is held as 0, and a new cell starts unmarked with a content object of type
    // empty, never a null pointer.
    std::unique_ptr<TDStripCell> narrow(TDStripCell::New(&strip, -5));
    EXPECT_EQ(narrow->GetWidth(false), 0);
    EXPECT_FALSE(narrow->IsMarked());
    ASSERT_NE(narrow->GetContent(), nullptr);
    EXPECT_EQ(narrow->GetContent()->GetType(), kContentTypeEmpty);

    std::unique_ptr<TDStripBlock> block(
        MakeBlock(strip, {{4000, {5000, 6000}, 300, 100, 100, 200}, {2000, {9000}}}, 2000));
    const TDStripRow* first = block->GetRow(0);
    // The left and right offsets count once for each cell: 100 + 5000 + 200 = 5300 and 100 + 6000
    // + 200 = 6300, together 11600.
    EXPECT_EQ(first->GetWidth(), 11600);
    EXPECT_EQ(first->GetCell(0)->GetWidth(true), 5300);
    EXPECT_EQ(first->GetHeight(true), 4400);
    EXPECT_EQ(first->GetHeight(false), 4000);
    // A block is as wide as its widest row, 11600 against 9000. Passing true adds the trailing
    // length of 2000.
    EXPECT_EQ(block->GetWidth(false), 11600);
    EXPECT_EQ(block->GetWidth(true), 13600);
    // Row heights add up with their offsets, 300 + 4000 + 100 = 4400 and then 2000. The trailing
    // length has no part in the height.
    EXPECT_EQ(block->GetHeight(), 6400);
    EXPECT_EQ(block->GetRow(2), nullptr);
    EXPECT_EQ(first->GetCell(-1), nullptr);
    EXPECT_EQ(block->GetCell(At(0, 0, 1)), first->GetCell(1));
    // Row 1 has a single cell, so cell index 1 is outside it and the lookup answers null instead
    // of a neighbour.
    EXPECT_EQ(block->GetCell(At(0, 1, 1)), nullptr);

    std::unique_ptr<TDStripBlock> empty(TDStripBlock::New(&strip));
    EXPECT_EQ(empty->GetWidth(true), 0);
    EXPECT_EQ(empty->GetHeight(), 0);
    // A null row is ignored; counting it would leave the block with a row that cannot be measured.
    empty->AddRow(nullptr);
    EXPECT_EQ(empty->GetRowCount(), 0);
}

TEST(StripParts, HugeLengthsFromFilesWrapWithoutOverflow) {
    TDLabelStrip strip;
    const int32_t big = INT32_MAX;
    std::unique_ptr<TDStripBlock> block(MakeBlock(strip, {{big, {big, big}, big, 1, 1, big}}, big));
    // Left offset 1, width and right offset add up to 2 * 2147483647 + 1 = 4294967295, which reads
    // as -1 once it is cast back to int32_t. The expected value is built in uint32_t because
    // signed overflow is undefined in C++.
    EXPECT_EQ(block->GetRow(0)->GetCell(0)->GetWidth(true), int32_t(uint32_t(big) * 2 + 1));
    // The calls after this one discard their results. They are there to run the sums on huge
    // numbers, so that a build with an overflow sanitizer reports a sum done in signed arithmetic.
    block->GetRow(0)->GetCell(0)->AddWidth(big);
    (void)block->GetRow(0)->GetWidth();
    (void)block->GetWidth(true);
    (void)block->GetHeight();
    strip.InsertBlock(block.release(), -1);
    strip.InsertBlock(MakeBlock(strip, {{big, {big}}}, big), -1);
    (void)strip.GetExtent();
    (void)strip.GetCellRect(At(1, 0, 0), false);
    // The index names the block to insert after, so the new block would go to index + 1, which
    // overflows here. The range has to be judged before anything is added.
    EXPECT_EQ(strip.InsertBlock(TDStripBlock::New(&strip), INT32_MAX), -1);
    const TDStripIndices far = At(INT32_MAX, INT32_MAX, INT32_MAX);
    // From a place far outside, reading order starts again at the first block, while the
    // directional moves hand the place back unchanged.
    EXPECT_EQ(strip.NextCell(far).BlockIndex, 0);
    EXPECT_EQ(strip.MoveDown(far).BlockIndex, INT32_MAX);
    EXPECT_EQ(strip.MoveRight(far).CellIndex, INT32_MAX);
}

TEST(StripParts, MarkingModesAndCountsByState) {
    TDLabelStrip strip;
    TDStripCell cell(&strip, 1000);
    // One call of SetMarked and the state expected after it. The steps run on the same cell, so
    // each depends on the one before and their order matters.
    struct Step {
        int mode;
        bool marked;
    };
    // Mode 0 marks and may be repeated, 2 toggles, 1 unmarks, and other values change nothing: 7
    // leaves the cell marked, and -1 leaves it unmarked.
    for (const Step& s : {Step{0, true}, Step{0, true}, Step{2, false}, Step{2, true},
                          Step{7, true}, Step{1, false}, Step{-1, false}, Step{1, false}}) {
        cell.SetMarked(s.mode);
        EXPECT_EQ(cell.IsMarked(), s.marked) << "mode " << s.mode;
    }

    std::unique_ptr<TDStripBlock> block(
        MakeBlock(strip, {{1000, {1, 2, 3, 4}}, {1000, {1, 2, 3, 4, 5, 6}}}));
    block->GetRow(0)->GetCell(1)->SetMarked(0);
    block->GetRow(1)->GetCell(5)->SetMarked(0);
    // State 3 counts all ten cells, 1 the two marked and 2 the eight others. The states are not
    // read as a bit mask: 7 contains the bits of 3 and still counts nothing.
    const int expected[][2] = {{3, 10}, {1, 2}, {2, 8}, {0, 0}, {4, 0}, {7, 0}};
    for (const auto& [state, count] : expected)
        EXPECT_EQ(block->CountCells(state), count) << "state " << state;
    EXPECT_EQ(block->GetRows().CountCells(1), 2);
    EXPECT_TRUE(block->HasMarkedCell());
    block->GetRow(0)->GetCell(1)->SetMarked(1);
    block->GetRow(1)->GetCell(5)->SetMarked(1);
    EXPECT_FALSE(block->HasMarkedCell());
}

TEST(StripParts, DeleteCellsClosesTheGapAndClearingKeepsAttributes) {
    TDLabelStrip strip;
    std::unique_ptr<TDStripBlock> block(MakeBlock(strip, {{1000, {1, 2, 3, 4, 5}}}));
    TDStripRow* row = block->GetRow(0);
    // Two cells from index 1 go, so the widths 1, 2, 3, 4, 5 become 1, 4, 5 and the cell of width
    // 4 moves up to index 1.
    row->DeleteCells(1, 2);
    ASSERT_EQ(row->GetCellCount(), 3);
    EXPECT_EQ(row->GetCell(1)->GetWidth(false), 4);
    row->DeleteCells(2, 10); // the part inside the row
    EXPECT_EQ(row->GetCellCount(), 2);
    // A start index outside the row, past its end or negative, deletes nothing. Only the count is
    // cut down to fit, not the start.
    row->DeleteCells(5, 1);
    row->DeleteCells(-1, 1);
    EXPECT_EQ(row->GetCellCount(), 2);

    TDStripCell* cell = row->GetCell(0);
    TDContent text(&strip);
    text.SetText(u"X1");
    cell->SetContent(&text);
    ASSERT_NE(cell->GetTextContent(), nullptr);
    EXPECT_NE(cell->GetContent(), &text); // a copy
    EXPECT_EQ(cell->GetContent()->GetOwner(), &strip);
    // Null is no way to empty a cell: the call is ignored and the text stays. ClearContents is
    // what removes it.
    cell->SetContent(nullptr);
    EXPECT_EQ(std::u16string(cell->GetContent()->GetText()), u"X1");
    // The name is copied into a string so that the later comparison does not depend on a pointer
    // into attributes that clearing may replace.
    const std::string face = cell->GetContent()->GetTextAttributes()->GetFont()->FaceName;
    block->ClearContents();
    EXPECT_EQ(cell->GetContent()->GetType(), kContentTypeEmpty);
    EXPECT_EQ(cell->GetTextContent(), nullptr);
    EXPECT_EQ(cell->GetContent()->GetTextAttributes()->GetFont()->FaceName, face);

    TDStripCell orphan(nullptr, 100);
    const TDContent* before = orphan.GetContent();
    orphan.SetContent(&text); // a cell of no document keeps its content
    EXPECT_EQ(orphan.GetContent(), before);
}

TEST(StripParts, CopiesKeepMarksAndRegisterContentsWithTheirOwner) {
    TDLabelStrip source;
    std::unique_ptr<TDStripBlock> block = MakeTerminalBlock(source, 1);
    TDVirtualFont courier;
    courier.SetFaceName("Courier");
    courier.Height = 2500;
    TDTextAttributes* attributes = TDTextAttributes::New(&courier, nullptr);
    block->GetRow(0)->GetCell(1)->GetContent()->SetText(u"ab", attributes);
    // The attributes go before the block is copied, so the text must have taken what it needs from
    // them into the strip's own tables by now.
    TDTextAttributes::Delete(attributes);

    TDContinuousStrip target(6000);
    // The second argument becomes the owner of the copied block, its rows and its contents. The
    // source strip stays the owner of the original.
    std::unique_ptr<TDStripBlock> copy(TDStripBlock::Clone(block.get(), &target));
    EXPECT_EQ(copy->GetOwner(), &target);
    EXPECT_EQ(copy->GetTrailing(), 7);
    EXPECT_EQ(copy->GetTerminals(), 4);
    EXPECT_EQ(copy->GetTerminalWidth(), 5200);
    const TDStripRow* row = copy->GetRow(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetOwner(), &target);
    EXPECT_EQ(row->GetHeight(true), 3030);
    ASSERT_EQ(row->GetCellCount(), 2);
    EXPECT_FALSE(row->GetCell(0)->IsMarked());
    EXPECT_TRUE(row->GetCell(1)->IsMarked());
    EXPECT_EQ(row->GetCell(1)->GetWidth(true), 2070);
    const TDContent* content = row->GetCell(1)->GetContent();
    EXPECT_EQ(content->GetOwner(), &target);
    EXPECT_EQ(std::u16string(content->GetText()), u"ab");
    // Each character holds only an index, which has a meaning just in the tables of the content's
    // owner. Looking it up in the target shows that the copy registered Courier there and did not
    // carry over the source's index blindly.
    const int index = content->GetTextContent()->GetCharAt(0).FontIndex;
    ASSERT_NE(target.GetTextRef()->GetFont(index), nullptr);
    EXPECT_STREQ(target.GetTextRef()->GetFont(index)->FaceName, "Courier");
    EXPECT_EQ(TDStripBlock::Clone(nullptr, &target), nullptr);
}

TEST(StripParts, BinaryRecordsKeepEveryFieldAndTheMarks) {
    TDLabelStrip strip;
    std::unique_ptr<TDStripBlock> block = MakeTerminalBlock(strip, 0);

    const std::vector<uint8_t> bytes = BinaryOf(*block);
    // Block fields, the row count, row fields, the cell count, the first cell's fields.
    const std::vector<uint8_t> head = Ints({7, 4, 5200, 1, 3000, 10, 20, 2, 1000, 30, 40, 1});
    // The twelve numbers cover the record only up to the mark of the first cell; the rest of that
    // cell and the second cell follow.
    ASSERT_GT(bytes.size(), head.size());
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));

    BinaryReaderOver over(bytes);
    TDStripBlock read(over.reader, &strip);
    EXPECT_FALSE(over.reader.Failed());
    EXPECT_EQ(over.reader.GetRemaining(), 0);
    EXPECT_EQ(BinaryOf(read), bytes);
    EXPECT_TRUE(read.GetRow(0)->GetCell(0)->IsMarked());
    EXPECT_EQ(read.GetRow(0)->GetCell(0)->GetOwner(), &strip);

    // Any marked value but 0 reads as marked.
    std::vector<uint8_t> other = bytes;
    // The mark is the twelfth 4-byte number, so it starts at byte 44. Its low byte comes first,
    // which turns the stored 1 into 9; writing the block again gives 1, as the last check shows.
    other[11 * 4] = 9;
    BinaryReaderOver again(other);
    TDStripBlock marked(again.reader, &strip);
    EXPECT_TRUE(marked.GetRow(0)->GetCell(0)->IsMarked());
    EXPECT_EQ(BinaryOf(marked), bytes);
}

TEST(StripParts, DamagedBinaryRecordsFailTheReader) {
    TDLabelStrip strip;
    std::unique_ptr<TDStripBlock> block(MakeBlock(strip, {{3000, {1000, 2000}}, {1000, {5}}}));
    const std::vector<uint8_t> bytes = BinaryOf(*block);
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
    };
    std::vector<Case> cases = {
        {"cut inside the last cell", std::vector<uint8_t>(bytes.begin(), bytes.end() - 3)},
        {"cut after the block fields", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12)},
        {"row count beyond the bytes", bytes},
        {"negative cell count", bytes},
    };
    // Three block fields take bytes 0 to 11, so the row count starts at byte 12. Its low byte
    // changes from 2 to 255, far more rows than the record can hold.
    cases[2].data[12] = 0xFF; // row count 255 + ...
    // The row count ends at byte 15 and height, top and bottom offset take 16 to 27, which puts
    // the cell count at 28 to 31. The bytes FE 00 00 FF make a negative number.
    cases[3].data[28] = 0xFE; // the first row's cell count
    cases[3].data[31] = 0xFF;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BinaryReaderOver over(c.data);
        TDStripBlock read(over.reader, &strip);
        EXPECT_TRUE(over.reader.Failed());
        // A failed read still leaves a block that can be asked for its cells, and it holds no more
        // than the three that were written.
        EXPECT_LE(read.CountCells(3), 3);
    }
}

TEST(StripParts, XmlLeavesOutZeroFieldsAndTheMarks) {
    TDLabelStrip strip;
    // Both rows are needed: the first leaves every offset at 0, the second sets only top and
    // right, so a tag found in the text can come from one row alone.
    std::unique_ptr<TDStripBlock> block(
        MakeBlock(strip, {{3000, {1000}}, {2000, {500}, 5, 0, 0, 8}}, 0));
    block->SetTerminalWidth(5200);
    block->GetRow(0)->GetCell(0)->SetMarked(0);
    const std::string xml = XmlOf(*block);
    EXPECT_EQ(xml.find("<Terminals>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("<Trailing>"), std::string::npos);
    EXPECT_NE(xml.find("<TerminalWidth>5200</TerminalWidth>"), std::string::npos);
    EXPECT_NE(xml.find("<Height>3000</Height>"), std::string::npos);
    EXPECT_NE(xml.find("<TopOffset>5</TopOffset>"), std::string::npos);
    EXPECT_EQ(xml.find("<BottomOffset>"), std::string::npos);
    EXPECT_EQ(xml.find("<LeftOffset>"), std::string::npos);
    EXPECT_NE(xml.find("<RightOffset>8</RightOffset>"), std::string::npos);
    EXPECT_EQ(xml.find("Marked"), std::string::npos);
    EXPECT_LT(xml.find("<StripRows>"), xml.find("<StripCells>"));

    std::unique_ptr<TDStripBlock> read = ReadXml<TDStripBlock>(xml);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetTerminals(), 0);
    EXPECT_EQ(read->GetTerminalWidth(), 5200);
    ASSERT_EQ(read->GetRowCount(), 2);
    EXPECT_EQ(read->GetRow(1)->GetTopOffset(), 5);
    EXPECT_EQ(read->GetRow(1)->GetCell(0)->GetRightOffset(), 8);
    EXPECT_FALSE(read->GetRow(0)->GetCell(0)->IsMarked());
    // Writing the block read back gives the same text although the mark was lost, because the XML
    // form never held it.
    EXPECT_EQ(XmlOf(*read), xml);

    // Missing numbers read as 0, items come in document order.
    std::unique_ptr<TDStripRow> row = ReadXml<TDStripRow>(
        "<StripRow><StripCells><StripCell/><StripCell><Width>7</Width></StripCell>"
        "</StripCells></StripRow>");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetHeight(true), 0);
    ASSERT_EQ(row->GetCellCount(), 2);
    EXPECT_EQ(row->GetCell(0)->GetWidth(true), 0);
    EXPECT_EQ(row->GetCell(1)->GetWidth(true), 7);
    // A cell element without a content element still gets a content object, so callers need no
    // null check after reading.
    ASSERT_NE(row->GetCell(1)->GetContent(), nullptr);
}

} // namespace

namespace {

// A strip with one block of the terminal kind whose second cell holds "ab" in Courier, its
// alignments changed.
std::unique_ptr<TDContinuousStrip> StripWithCourierText() {
    auto strip = std::make_unique<TDContinuousStrip>(6000);
    // The block leaves its unique_ptr here and is filled through a plain pointer until InsertBlock
    // hands it to the strip.
    TDStripBlock* block = MakeTerminalBlock(*strip, 1).release();
    TDVirtualFont courier;
    courier.SetFaceName("Courier");
    courier.Height = 2500;
    std::unique_ptr<TDTextAttributes> attributes(TDTextAttributes::New(&courier, nullptr));
    TDContent* content = block->GetRow(0)->GetCell(1)->GetContent();
    content->SetText(u"ab", attributes.get());
    content->SetHorizontalAlign(1);
    content->SetVerticalAlign(3);
    content->SetMargin(kMarginLeft, 250);
    strip->InsertBlock(block, -1);
    return strip;
}

} // namespace

// The empty copy a growing strip appends is what a copy cleared afterwards is: the same record
// byte for byte, and the same references in the strip's tables.
TEST(StripParts, EmptyCopyIsTheClearedCopyWithoutItsTexts) {
    std::unique_ptr<TDContinuousStrip> cleared = StripWithCourierText();
    // The long way: the full copy first registers its text with the strip, and clearing then drops
    // the text. The empty copy has to end with the same counts without that detour.
    TDStripBlock* copy = TDStripBlock::Clone(cleared->GetBlock(0), cleared.get());
    copy->ClearContents();
    cleared->InsertBlock(copy, -1);

    std::unique_ptr<TDContinuousStrip> appended = StripWithCourierText();
    const uint32_t revision = appended->GetLayoutRevision();
    EXPECT_EQ(appended->AppendEmptyCopy(appended->GetBlock(0)), 1);
    EXPECT_EQ(appended->GetLayoutRevision(), revision); // walks only extend
    ASSERT_EQ(appended->GetBlockCount(), 2);
    const TDStripCell* cell = appended->GetBlock(1)->GetRow(0)->GetCell(1);
    EXPECT_TRUE(cell->IsMarked());
    EXPECT_EQ(cell->GetContent()->GetType(), kContentTypeEmpty);
    EXPECT_STREQ(cell->GetContent()->GetTextAttributes()->GetFont()->FaceName, "Courier");
    EXPECT_EQ(cell->GetContent()->GetHorizontalAlign(), 1);
    EXPECT_EQ(cell->GetContent()->GetLeftMargin(), 250);

    EXPECT_EQ(BinaryOf(*appended->GetBlock(1)), BinaryOf(*cleared->GetBlock(1)));
    const TDTextRef* a = appended->GetTextRef();
    // Both strips come from the same function, so their tables begin alike and can be compared
    // entry by entry. A reference taken too often or never given back shows as a different count.
    const TDTextRef* c = cleared->GetTextRef();
    ASSERT_EQ(a->GetFontCount(), c->GetFontCount());
    for (int i = 0; i < a->GetFontCount(); ++i)
        EXPECT_EQ(a->GetFont(i)->ReferenceCount, c->GetFont(i)->ReferenceCount) << i;
    ASSERT_EQ(a->GetColorTable()->GetCount(), c->GetColorTable()->GetCount());
    for (int i = 0; i < a->GetColorTable()->GetCount(); ++i)
        EXPECT_EQ(a->GetColor(i)->ReferenceCount, c->GetColor(i)->ReferenceCount) << i;
    EXPECT_EQ(appended->AppendEmptyCopy(nullptr), -1);
}

// A content whose own entries cannot be taken over (a document without tables, another
// document) is copied and cleared as before.
TEST(StripParts, EmptyCopyOfContentsOutsideTheirDocument) {
    std::unique_ptr<TDContinuousStrip> strip = StripWithCourierText();
    const TDContent* source = strip->GetBlock(0)->GetRow(0)->GetCell(1)->GetContent();
    TDContinuousStrip other(6000);
    // The three owners are the content's own strip, another strip with its own tables, and none at
    // all.
    struct Case {
        TDBaseDocument* owner;
    } cases[] = {{strip.get()}, {&other}, {nullptr}};
    for (const Case& c : cases) {
        std::unique_ptr<TDContent> empty(TDContent::CloneEmpty(source, c.owner));
        std::unique_ptr<TDContent> cleared(new TDContent(*source, c.owner));
        cleared->SetEmpty();
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->GetOwner(), c.owner);
        EXPECT_EQ(BinaryOf(*empty), BinaryOf(*cleared));
    }
    EXPECT_EQ(TDContent::CloneEmpty(nullptr, strip.get()), nullptr);
}

// The copy a growing strip makes holding a text is the empty copy with the text set afterwards:
// the same record byte for byte, in this document, another and none, and within one document the
// same references in its tables.
TEST(StripParts, TextCopyIsTheEmptyCopyWithTheTextSet) {
    // Two equal strips are used so that each way of making the copy changes its own tables. In a
    // single strip the references of both ways would mix.
    std::unique_ptr<TDContinuousStrip> made = StripWithCourierText();
    std::unique_ptr<TDContinuousStrip> set = StripWithCourierText();
    TDContinuousStrip other(6000);
    struct Case {
        TDBaseDocument* madeOwner;
        TDBaseDocument* setOwner;
    } cases[] = {{made.get(), set.get()}, {&other, &other}, {nullptr, nullptr}};
    for (const Case& c : cases) {
        const TDContent& madeSource = *made->GetBlock(0)->GetRow(0)->GetCell(1)->GetContent();
        const TDContent& setSource = *set->GetBlock(0)->GetRow(0)->GetCell(1)->GetContent();
        TDContent withText(madeSource, c.madeOwner, std::u16string(u"Gr\u00FC\u00DFe"));
        std::unique_ptr<TDContent> cleared(TDContent::CloneEmpty(&setSource, c.setOwner));
        cleared->SetText(u"Gr\u00FC\u00DFe");
        EXPECT_EQ(withText.GetType(), kContentTypeText);
        EXPECT_EQ(BinaryOf(withText), BinaryOf(*cleared));
        // Both contents are still alive here, so their references are in the counts. They end with
        // each pass, and the next pass starts from equal tables again.
        const TDTextRef* a = made->GetTextRef();
        const TDTextRef* b = set->GetTextRef();
        ASSERT_EQ(a->GetFontCount(), b->GetFontCount());
        for (int i = 0; i < a->GetFontCount(); ++i)
            EXPECT_EQ(a->GetFont(i)->ReferenceCount, b->GetFont(i)->ReferenceCount) << i;
        for (int i = 0; i < a->GetColorTable()->GetCount(); ++i)
            EXPECT_EQ(a->GetColor(i)->ReferenceCount, b->GetColor(i)->ReferenceCount) << i;
    }
}
