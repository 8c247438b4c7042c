/*
 * Tests the marking frame, a named area with a size and a list of rectangular spaces, together
 * with the space record itself. Most tests fill a frame through AddSpace, run one operation, and
 * compare the spaces as plain rows obtained from SpacesOf. The binary and XML forms are checked
 * against literal content and then read back, including cut and miscounted records. Other tests
 * cover building a frame from a page format, the size setters, sorting, quarter turns and copying.
 */
#include "marking_test_support.h"

#include "marking/template/marking_frame.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace test_support;

namespace {

struct SpaceRow {
    int32_t x, y, w, h;
};

// Copies the rectangles out in list order, so that tests compare values and sequence and not the
// addresses of the spaces.
std::vector<SpaceRow> SpacesOf(const TDMarkingFrame& frame) {
    std::vector<SpaceRow> rows;
    for (int i = 0; i < frame.GetSpaceCount(); ++i) {
        const TDRect r = frame.GetSpace(i)->GetRect();
        rows.push_back({r.X, r.Y, r.Width, r.Height});
    }
    return rows;
}

// Comparing two vectors of rows needs this operator, and it must stand in the namespace of
// SpaceRow to be found from inside the library templates.
bool operator==(const SpaceRow& a, const SpaceRow& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// The test does not delete the space once the frame has accepted it. A failed ASSERT leaves just
// this helper, which has to return void for it, and the calling test goes on.
void AddSpace(TDMarkingFrame& frame, int32_t x, int32_t y, int32_t w, int32_t h) {
    auto* space = TDMarkingSpace::New();
    space->SetRect(TDRect(x, y, w, h));
    ASSERT_TRUE(frame.AddSpace(space));
}

TDMarkingFrame SampleFrame() {
    TDMarkingFrame frame(100000, 50000);
    frame.SetName("Card A4");
    std::strcpy(frame.GetMetaInformation()->Description, "two spaces");
    AddSpace(frame, 10000, 5000, 20000, 10000);
    // A space stores an X of -1 as it is, while SetRect of a marking element would take it as
    // "keep the old value". The record and XML tests rely on the -1 coming back.
    AddSpace(frame, -1, 0, 7, 8);
    return frame;
}

TEST(MarkingFrame, BinaryRecordBytes) {
    TDMarkingFrame frame = SampleFrame();
    std::vector<uint8_t> expected = Ints({int32_t(MakeClassTag("mfrm"))});
    PutString(expected, "Card A4");
    PutString(expected, "two spaces");
    // After name and description come width, height, the number of spaces and four words for each
    // space.
    Append(expected, Ints({100000, 50000, 2, 10000, 5000, 20000, 10000, -1, 0, 7, 8}));
    EXPECT_EQ(BinaryOf(frame, true), expected);

    // Only the name and description of the meta information are written; the version plays no
    // part.
    frame.GetMetaInformation()->Creator[0] = 'x';
    // The record is read once as an early version and once as the current one, and both must give
    // the same frame.
    for (uint32_t version : {0x01000000u, kCurrentFormatVersion}) {
        auto read = ReadTagged<TDMarkingFrame>(expected, version);
        ASSERT_NE(read, nullptr);
        EXPECT_STREQ(read->GetMetaInformation()->Name, "Card A4");
        EXPECT_STREQ(read->GetMetaInformation()->Description, "two spaces");
        // Creator was set in the source frame but is not part of the record, so the frame that was
        // read has it empty.
        EXPECT_EQ(read->GetMetaInformation()->Creator[0], 0);
        EXPECT_EQ(read->GetWidth(), 100000);
        EXPECT_EQ(SpacesOf(*read), SpacesOf(frame));
        EXPECT_EQ(BinaryOf(*read, true), expected);
    }
}

TEST(MarkingFrame, XmlForm) {
    const TDMarkingFrame frame = SampleFrame();
    const std::string expected = "<MarkingFrame>\n"
                                 "    <Name>Card A4</Name>\n"
                                 "    <Description>two spaces</Description>\n"
                                 "    <Width>100000</Width>\n"
                                 "    <Height>50000</Height>\n"
                                 "    <MarkingSpaces>\n"
                                 "        <MarkingSpace>\n"
                                 "            <X>10000</X>\n"
                                 "            <Y>5000</Y>\n"
                                 "            <Width>20000</Width>\n"
                                 "            <Height>10000</Height>\n"
                                 "        </MarkingSpace>\n"
                                 "        <MarkingSpace>\n"
                                 "            <X>-1</X>\n"
                                 "            <Y>0</Y>\n"
                                 "            <Width>7</Width>\n"
                                 "            <Height>8</Height>\n"
                                 "        </MarkingSpace>\n"
                                 "    </MarkingSpaces>\n"
                                 "</MarkingFrame>\n";
    EXPECT_EQ(XmlOf(frame), expected);
    auto read = XmlRoundTrip(frame);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(XmlOf(*read), expected);
    EXPECT_EQ(BinaryOf(*read), BinaryOf(frame));

    // An empty name or description writes no element, but zero sizes and an empty MarkingSpaces
    // element are written.
    EXPECT_EQ(XmlOf(TDMarkingFrame()),
              "<MarkingFrame>\n    <Width>0</Width>\n    <Height>0</Height>\n"
              "    <MarkingSpaces/>\n</MarkingFrame>\n");
}

TEST(MarkingFrame, XmlMissingValuesReadAsZero) {
    auto frame = ReadXml<TDMarkingFrame>(
        "<MarkingFrame><Height>5</Height><MarkingSpaces><MarkingSpace><X>3</X><Width>4</Width>"
        "<Height>6</Height></MarkingSpace><Other/></MarkingSpaces></MarkingFrame>");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetWidth(), 0);
    EXPECT_EQ(frame->GetHeight(), 5);
    EXPECT_STREQ(frame->GetMetaInformation()->Name, "");
    // The missing Y reads as 0, and the unknown element Other adds no space, so one row is left.
    EXPECT_EQ(SpacesOf(*frame), (std::vector<SpaceRow>{{3, 0, 4, 6}}));
    auto spaceless = ReadXml<TDMarkingFrame>("<MarkingFrame><Width>5</Width></MarkingFrame>");
    ASSERT_NE(spaceless, nullptr);
    EXPECT_EQ(spaceless->GetSpaceCount(), 0);
}

TEST(MarkingFrame, DamagedBinaryFailsTheRead) {
    // The cuts start at 4 so that the class tag is complete. Steps of 3 do not line up with the
    // four-byte words, so some cuts fall inside a number and not just between two.
    const std::vector<uint8_t> good = BinaryOf(SampleFrame(), true);
    // Cut anywhere inside the record, the read fails and nothing leaks.
    for (size_t cut = 4; cut < good.size(); cut += 3)
        EXPECT_EQ(
            ReadTagged<TDMarkingFrame>(std::vector<uint8_t>(good.begin(), good.begin() + cut)),
            nullptr)
            << cut;
    // A space count far beyond the bytes left.
    std::vector<uint8_t> huge = Ints({int32_t(MakeClassTag("mfrm"))});
    PutString(huge, "");
    PutString(huge, "");
    // The count asks for 100000000 spaces of 16 bytes, but the bytes of a single one follow, so
    // the reader must fail instead of trying to fill such a list.
    Append(huge, Ints({1, 1, 100000000, 1, 2, 3, 4}));
    EXPECT_EQ(ReadTagged<TDMarkingFrame>(huge), nullptr);
    // A negative count reads as no space.
    std::vector<uint8_t> negative = Ints({int32_t(MakeClassTag("mfrm"))});
    PutString(negative, "");
    PutString(negative, "");
    Append(negative, Ints({1, 1, -2}));
    auto read = ReadTagged<TDMarkingFrame>(negative);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetSpaceCount(), 0);
}

TEST(MarkingFrame, FromPageFormat) {
    TDPageFormat format;
    // With no terminator to find, the constructor must limit the copy by itself; the name ends up
    // with 255 characters.
    std::memset(format.Name, 'n', sizeof(format.Name)); // not terminated within its field
    format.Width = 210000;
    format.Height = 297000;
    format.Landscape = 1;
    const TDMarkingFrame landscape(format);
    // Landscape swaps the sides of the page, so 210000 by 297000 becomes 297000 by 210000. The
    // frame gets one space that covers it completely.
    EXPECT_EQ(landscape.GetWidth(), 297000);
    EXPECT_EQ(landscape.GetHeight(), 210000);
    EXPECT_EQ(SpacesOf(landscape), (std::vector<SpaceRow>{{0, 0, 297000, 210000}}));
    EXPECT_EQ(std::strlen(landscape.GetMetaInformation()->Name), 255u);
    EXPECT_STREQ(landscape.GetMetaInformation()->Description, "");

    // The terminator after A4 ends the name, although the rest of the field still holds the
    // earlier filling.
    std::strcpy(format.Name, "A4");
    format.Landscape = 0;
    const TDMarkingFrame portrait(format);
    EXPECT_STREQ(portrait.GetMetaInformation()->Name, "A4");
    EXPECT_EQ(SpacesOf(portrait), (std::vector<SpaceRow>{{0, 0, 210000, 297000}}));
}

TEST(MarkingFrame, SizeSettersAndSpaceList) {
    TDMarkingFrame frame(10, 20);
    // Negative sizes are refused and the old value stays, while 0 is accepted.
    frame.SetWidth(-1);
    frame.SetHeight(-5);
    EXPECT_EQ(frame.GetWidth(), 10);
    EXPECT_EQ(frame.GetHeight(), 20);
    frame.SetWidth(0);
    EXPECT_EQ(frame.GetWidth(), 0);
    EXPECT_TRUE(TDHasSize::GetSize(&frame).Height == 20);

    EXPECT_FALSE(frame.AddSpace(nullptr));
    AddSpace(frame, 1, 0, 0, 0);
    AddSpace(frame, 2, 0, 0, 0);
    AddSpace(frame, 3, 0, 0, 0);
    EXPECT_EQ(frame.GetSpace(3), nullptr);
    EXPECT_EQ(frame.GetSpace(-1), nullptr);
    // Removing index 1 closes the gap, so the space with X 3 moves up to index 1. The two calls
    // after it use indexes outside the list and change nothing.
    frame.RemoveSpace(1);
    frame.RemoveSpace(5);
    frame.RemoveSpace(-1);
    EXPECT_EQ(SpacesOf(frame), (std::vector<SpaceRow>{{1, 0, 0, 0}, {3, 0, 0, 0}}));
}

TEST(MarkingFrame, SortSpacesByYThenX) {
    struct Case {
        std::vector<SpaceRow> in, out;
    };
    // The smaller Y comes first, and X decides between equal Y values. In the second case both
    // spaces at (0, 0) move ahead of (9, 9) with the 1 by 1 one still in front. The third case
    // shows that negative coordinates sort below zero.
    const Case cases[] = {
        {{{10, 20, 1, 1}, {5, 20, 1, 1}, {0, 0, 1, 1}},
         {{0, 0, 1, 1}, {5, 20, 1, 1}, {10, 20, 1, 1}}},
        // Equal origins keep no order of their own: the first of equal minima wins.
        {{{0, 0, 1, 1}, {9, 9, 9, 9}, {0, 0, 2, 2}}, {{0, 0, 1, 1}, {0, 0, 2, 2}, {9, 9, 9, 9}}},
        {{{3, -5, 1, 1}, {-3, -5, 1, 1}, {0, 7, 1, 1}, {0, -9, 1, 1}},
         {{0, -9, 1, 1}, {-3, -5, 1, 1}, {3, -5, 1, 1}, {0, 7, 1, 1}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        TDMarkingFrame frame;
        for (const SpaceRow& r : c.in)
            AddSpace(frame, r.x, r.y, r.w, r.h);
        // The addresses are noted before sorting because SortSpaces exchanges the contents of the
        // spaces, not their places in the list. A pointer taken earlier may therefore show another
        // rectangle afterwards.
        std::vector<const TDMarkingSpace*> entries;
        for (int i = 0; i < frame.GetSpaceCount(); ++i)
            entries.push_back(frame.GetSpace(i));
        frame.SortSpaces();
        EXPECT_EQ(SpacesOf(frame), c.out);
        for (int i = 0; i < frame.GetSpaceCount(); ++i)
            EXPECT_EQ(frame.GetSpace(i), entries[size_t(i)]); // the entries stay in place
    }
    // A null on either side compares as equal.
    const TDMarkingSpace a, b;
    EXPECT_EQ(TDMarkingSpace::Compare(&a, nullptr), 0);
    EXPECT_EQ(TDMarkingSpace::Compare(nullptr, &b), 0);
}

TEST(MarkingFrame, RotateAQuarterTurn) {
    TDMarkingFrame frame(100000, 50000);
    AddSpace(frame, 10000, 5000, 20000, 10000);
    AddSpace(frame, 0, 0, 100000, 50000);
    const std::vector<SpaceRow> before = SpacesOf(frame);
    // The new X is the old Y, and the new Y is the old frame width minus the old X and the old
    // space width: 100000 - 10000 - 20000 = 70000. This needs the frame width from before the
    // sides are swapped.
    frame.Rotate();
    EXPECT_EQ(frame.GetWidth(), 50000);
    EXPECT_EQ(frame.GetHeight(), 100000);
    EXPECT_EQ(SpacesOf(frame),
              (std::vector<SpaceRow>{{5000, 70000, 10000, 20000}, {0, 0, 50000, 100000}}));
    // The frame is now 50000 wide, so the new Y is 50000 - 5000 - 10000 = 35000, and the new X is
    // the former Y of 70000.
    frame.Rotate();
    EXPECT_EQ(SpacesOf(frame),
              (std::vector<SpaceRow>{{70000, 35000, 20000, 10000}, {0, 0, 100000, 50000}}));
    // Four quarter turns bring back the original rows and size exactly, as the formula uses whole
    // numbers without rounding.
    frame.Rotate();
    frame.Rotate();
    EXPECT_EQ(SpacesOf(frame), before);
    EXPECT_EQ(frame.GetWidth(), 100000);
}

TEST(MarkingFrame, CopyKeepsNameDescriptionAndSpaces) {
    const TDMarkingFrame frame = SampleFrame();
    const TDMarkingFrame copy(frame);
    EXPECT_STREQ(copy.GetMetaInformation()->Name, "Card A4");
    EXPECT_STREQ(copy.GetMetaInformation()->Description, "two spaces");
    EXPECT_EQ(SpacesOf(copy), SpacesOf(frame));
    // The copy has space objects of its own, so a change to one frame's spaces does not reach the
    // other.
    EXPECT_NE(copy.GetSpace(0), frame.GetSpace(0));
    EXPECT_EQ(BinaryOf(copy), BinaryOf(frame));
}

TEST(MarkingSpace, RecordsAndRect) {
    TDMarkingSpace space;
    // The negative Y must come through both forms unchanged, since a space treats no coordinate
    // here as a marker.
    space.SetRect(TDRect(1, -2, 3, 4));
    EXPECT_EQ(BinaryOf(space, true), Ints({int32_t(MakeClassTag("mspx")), 1, -2, 3, 4}));
    auto read = BinaryRoundTrip(space);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->GetRect().IsEqual(TDRect(1, -2, 3, 4)));
    auto xml = XmlRoundTrip(space);
    ASSERT_NE(xml, nullptr);
    EXPECT_TRUE(xml->GetRect().IsEqual(TDRect(1, -2, 3, 4)));
    const TDMarkingSpace copy(space);
    EXPECT_TRUE(copy.GetRect().IsEqual(space.GetRect()));
}

} // namespace
