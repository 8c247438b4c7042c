/*
 * Builds marking stencils in memory and checks their binary and XML records, sorting, group
 * bookkeeping, rotation, neighbour search, marking, bounds, replacement and copying. Most tests
 * fill a stencil from Row values, act on it, and compare it with snapshots taken by RowsOf and
 * MeasurePoints. MakeSample and SampleBytes describe the same stencil, once through setters and
 * once as bytes laid out by hand, so a change to one needs the same change in the other. Each test
 * makes its own stencils, so the tests share no state and can run in any order.
 */
#include "marking_test_support.h"

#include "marking/template/marking_stencil.h"

#include <gtest/gtest.h>
#include <string>

using namespace test_support;

namespace {

// The comparable fields of one element. Type 2 is a normal element and type 1 a border; group is
// an index into the stencil's groups, with -1 for ungrouped. The mark is not included, so tests
// that care about it ask IsMarked separately.
struct Row {
    int8_t type;
    int16_t group;
    int32_t x, y, w, h;
    int8_t orientation;
    // Compares all fields, which also lets whole vectors of rows be compared in one EXPECT_EQ.
    bool operator==(const Row&) const = default;
};

// Makes a heap element for AddElement. The tests never delete it themselves, so a call whose
// result is not handed on would leak.
TDMarkingElement* Element(const Row& r) {
    auto* e = TDMarkingElement::New();
    e->SetType(r.type);
    e->SetGroupIndex(r.group);
    e->SetRect(TDRect(r.x, r.y, r.w, r.h));
    e->SetX(r.x);
    e->SetOrientation(r.orientation);
    return e;
}

// GoogleTest finds this function through the namespace of Row, so the two must stay in the same
// one. The int casts matter because a stream prints an int8_t as a character.
void PrintTo(const Row& r, std::ostream* os) {
    *os << "{type " << int(r.type) << ", group " << r.group << ", " << r.x << ", " << r.y << ", "
        << r.w << " x " << r.h << ", orientation " << int(r.orientation) << "}";
}

// A properties record: each field given, the markers where they stand.
TDMarkingElement Properties(const Row& r) {
    // Type and orientation are widened to 32 bits in the record, while the group is passed in its
    // own 16-bit type. SampleBytes lays out its elements the same way.
    std::vector<uint8_t> bytes = Ints({r.type});
    Put(bytes, r.group);
    Append(bytes, Ints({r.x, r.y, r.w, r.h, r.orientation, 0}));
    BinaryReaderOver over(bytes);
    return TDMarkingElement(over.reader);
}

// ASSERT_TRUE leaves only this function, not the calling test, and it needs a void return type. On
// a fresh stencil, row i becomes element i, which the index checks in the tests rely on.
void Fill(TDMarkingStencil& stencil, const std::vector<Row>& rows) {
    for (const Row& r : rows)
        ASSERT_TRUE(stencil.AddElement(Element(r)));
}

// Copies the values out in list order, so a result taken before an operation stays unchanged and
// can be compared with the state after it.
std::vector<Row> RowsOf(const TDMarkingStencil& stencil) {
    std::vector<Row> rows;
    for (int i = 0; i < stencil.GetElementCount(); ++i) {
        const TDMarkingElement* e = stencil.GetElement(i);
        rows.push_back({e->GetType(), e->GetGroupIndex(), e->GetX(), e->GetY(), e->GetWidth(),
                        e->GetHeight(), e->GetOrientation()});
    }
    return rows;
}

// Lists the groups' points by group index, which shows both which groups are left and how they
// were renumbered. The cast is there because groups are addressed by 16-bit indices.
std::vector<std::pair<int32_t, int32_t>> MeasurePoints(const TDMarkingStencil& stencil) {
    std::vector<std::pair<int32_t, int32_t>> points;
    for (int i = 0; i < stencil.GetGroupCount(); ++i) {
        int32_t x = 0, y = 0;
        stencil.GetGroup(int16_t(i))->GetMeasurePoint(&x, &y);
        points.push_back({x, y});
    }
    return points;
}

// A stencil of 60000 x 30000 at (1000, 2000) with two groups and three elements.
void MakeSample(TDMarkingStencil& stencil) {
    stencil.SetName("Plate 3");
    stencil.SetDescription("for terminals");
    stencil.SetX(1000);
    stencil.SetY(2000);
    stencil.SetWidth(60000);
    stencil.SetHeight(30000);
    // These become groups 0 and 1, the indices the first two elements below carry; the third
    // element has no group.
    stencil.AddGroup(new TDMarkingGroup(500, 600));
    stencil.AddGroup(new TDMarkingGroup(700, 800));
    Fill(stencil, {{2, 0, 0, 0, 20000, 10000, 0},
                   {2, 1, 20000, 0, 20000, 10000, 1},
                   {1, -1, 0, 0, 60000, 30000, 0}});
    // Stores the order without sorting. The elements therefore keep the sequence in which they
    // were filled, which is the one SampleBytes writes.
    stencil.SetElementOrderValue(4);
    stencil.SetFlags(1);
    stencil.SetQuantity(12);
}

// Gives the record without a class tag. Flags and quantity are the last two fields and can be left
// out, which yields the shorter records of earlier format versions.
std::vector<uint8_t> SampleBytes(bool withFlags, bool withQuantity) {
    std::vector<uint8_t> bytes;
    PutString(bytes, "Plate 3");
    PutString(bytes, "for terminals");
    Append(bytes, Ints({1000, 2000, 60000, 30000}));
    // The group count, then five integers for each group: the measure point and three zeros.
    Append(bytes, Ints({2, 500, 600, 0, 0, 0, 700, 800, 0, 0, 0}));
    // The element count comes before the elements, so it must match the number of rows below.
    Append(bytes, Ints({3}));
    const Row rows[] = {{2, 0, 0, 0, 20000, 10000, 0},
                        {2, 1, 20000, 0, 20000, 10000, 1},
                        {1, -1, 0, 0, 60000, 30000, 0}};
    for (const Row& r : rows) {
        Append(bytes, Ints({r.type}));
        Put(bytes, r.group);
        Append(bytes, Ints({r.x, r.y, r.w, r.h, r.orientation, 0}));
    }
    Append(bytes, Ints({4}));
    if (withFlags)
        Append(bytes, Ints({1}));
    if (withQuantity)
        Append(bytes, Ints({12}));
    return bytes;
}

TEST(MarkingStencil, BinaryRecordAndVersionThresholds) {
    TDMarkingStencil stencil;
    MakeSample(stencil);
    // The writer is compared with the handmade bytes first, so an error made alike in writing and
    // reading cannot cancel itself out in the loop below.
    EXPECT_EQ(BinaryOf(stencil), SampleBytes(true, true));

    // Tells which of the two trailing fields a record of the given version holds. The versions lie
    // on both sides of each change: flags are missing at 0x01010600 and present at 0x01010700,
    // quantity is missing at 0x02050000 and present at 0x02060000.
    struct Case {
        uint32_t version;
        bool flags, quantity;
    };
    const Case cases[] = {
        {0x01010600, false, false}, {0x01010700, true, false},           {0x02050000, true, false},
        {0x02060000, true, true},   {kCurrentFormatVersion, true, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = SampleBytes(c.flags, c.quantity);
        bytes.push_back(0xEE); // what follows the record stays unread
        BinaryReaderOver over(bytes, c.version);
        TDMarkingStencil read(over.reader);
        ASSERT_FALSE(over.reader.Failed()) << std::hex << c.version;
        // Exactly the extra byte must be left. Reading one field too many would run past the end,
        // and reading one too few would leave more than one byte.
        EXPECT_EQ(over.reader.GetRemaining(), 1) << std::hex << c.version;
        // A field that the version does not have reads as 0, although the sample stencil itself
        // has flags 1 and quantity 12.
        EXPECT_EQ(read.GetFlags(), c.flags ? 1u : 0u) << std::hex << c.version;
        EXPECT_EQ(read.GetQuantity(), c.quantity ? 12 : 0) << std::hex << c.version;
        EXPECT_EQ(read.GetElementOrder(), 4);
        EXPECT_EQ(RowsOf(read), RowsOf(stencil));
        EXPECT_EQ(MeasurePoints(read), MeasurePoints(stencil));
        EXPECT_STREQ(read.GetMetaInformation()->Name, "Plate 3");
        EXPECT_STREQ(read.GetDescription(), "for terminals");
    }
    // The undefined order is written as -1 and read back from the low byte.
    TDMarkingStencil fresh;
    EXPECT_EQ(fresh.GetElementOrder(), -1);
    const std::vector<uint8_t> bytes = BinaryOf(fresh);
    std::vector<uint8_t> expected;
    PutString(expected, "");
    PutString(expected, "");
    // Position and size, then no groups, no elements, order -1, flags 0 and quantity 0.
    Append(expected, Ints({0, 0, 0, 0, 0, 0, -1, 0, 0}));
    EXPECT_EQ(bytes, expected);
    // The second argument puts the class tag in front, which ReadTagged needs to find the class.
    auto read = ReadTagged<TDMarkingStencil>(BinaryOf(fresh, true));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetElementOrder(), -1);
}

TEST(MarkingStencil, DamagedBinaryIsRefused) {
    std::vector<uint8_t> good = Ints({int32_t(MakeClassTag("mstx"))});
    Append(good, SampleBytes(true, true));
    // The whole record must be readable, otherwise the refusals below would prove nothing about
    // the cuts.
    ASSERT_NE(ReadTagged<TDMarkingStencil>(good), nullptr);
    // Starts at 4 to keep the class tag complete, so the refusal comes from the stencil's own
    // data. Steps of 5 make the cuts fall at varying places within the 4-byte integers.
    for (size_t cut = 4; cut < good.size(); cut += 5)
        EXPECT_EQ(
            ReadTagged<TDMarkingStencil>(std::vector<uint8_t>(good.begin(), good.begin() + cut)),
            nullptr)
            << cut;
    // An element count that the bytes left cannot hold, and a name without terminator.
    std::vector<uint8_t> huge = Ints({int32_t(MakeClassTag("mstx"))});
    PutString(huge, "");
    PutString(huge, "");
    // The sixth integer is the element count. Only three integers, 12 bytes, follow the claimed
    // 50000000 elements, so the reader has to give up instead of building them.
    Append(huge, Ints({0, 0, 0, 0, 0, 50000000, 0, 0, 0}));
    EXPECT_EQ(ReadTagged<TDMarkingStencil>(huge), nullptr);
    std::vector<uint8_t> open = Ints({int32_t(MakeClassTag("mstx"))});
    // Forty letters and no zero byte, so the search for the end of the name runs into the end of
    // the data.
    open.insert(open.end(), 40, 'a');
    EXPECT_EQ(ReadTagged<TDMarkingStencil>(open), nullptr);
    // A negative group count reads as no group.
    std::vector<uint8_t> negative = Ints({int32_t(MakeClassTag("mstx"))});
    PutString(negative, "");
    PutString(negative, "");
    // The fifth integer is the group count. The fields after it must still be read from their
    // usual places, since the record as a whole is accepted.
    Append(negative, Ints({0, 0, 0, 0, -1, 0, 0, 0, 0}));
    auto read = ReadTagged<TDMarkingStencil>(negative);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetGroupCount(), 0);
}

TEST(MarkingStencil, XmlForm) {
    TDMarkingStencil stencil;
    MakeSample(stencil);
    const std::string xml = XmlOf(stencil);
    // Only the beginning is compared as text. It shows the order value 4 written as a name and
    // flag bit 1 as an element of its own inside Flags.
    const std::string head = "<MarkingStencil>\n"
                             "    <Name>Plate 3</Name>\n"
                             "    <Description>for terminals</Description>\n"
                             "    <X>1000</X>\n"
                             "    <Y>2000</Y>\n"
                             "    <Width>60000</Width>\n"
                             "    <Height>30000</Height>\n"
                             "    <ElementOrder>TopDown-LeftRight</ElementOrder>\n"
                             "    <Flags>\n"
                             "        <CanResizeElements/>\n"
                             "    </Flags>\n"
                             "    <Quantity>12</Quantity>\n"
                             "    <MarkingGroups>\n"
                             "        <MarkingGroup>\n";
    EXPECT_EQ(xml.substr(0, head.size()), head);
    EXPECT_NE(xml.find("    </MarkingGroups>\n    <MarkingElements>\n        <MarkingElement>\n"),
              std::string::npos);
    auto read = XmlRoundTrip(stencil);
    ASSERT_NE(read, nullptr);
    // Equal text after a round trip is not enough, as a value missing from the XML would be
    // missing both times. The binary comparison that follows covers that.
    EXPECT_EQ(XmlOf(*read), xml);
    EXPECT_EQ(BinaryOf(*read), BinaryOf(stencil));

    TDMarkingStencil plain;
    plain.SetFlags(6); // bits without a meaning: an empty Flags element
    // An empty name, an empty description and a quantity of 0 leave no element behind, whereas
    // empty group and element lists are still written.
    EXPECT_EQ(XmlOf(plain), "<MarkingStencil>\n    <X>0</X>\n    <Y>0</Y>\n    <Width>0</Width>\n"
                            "    <Height>0</Height>\n    <ElementOrder>Undefined</ElementOrder>\n"
                            "    <Flags/>\n    <MarkingGroups/>\n    <MarkingElements/>\n"
                            "</MarkingStencil>\n");
}

// A missing or unknown ElementOrder gives 0, not the -1 of a newly made stencil; only the word
// Undefined gives -1. The lower-case name for order 7 shows that case does not matter.
TEST(MarkingStencil, XmlDefaults) {
    struct Case {
        const char* xml;
        int8_t order;
        uint32_t flags;
        int32_t quantity;
    };
    const Case cases[] = {
        {"<MarkingStencil/>", 0, 0, 0},
        {"<MarkingStencil><ElementOrder>sideways</ElementOrder></MarkingStencil>", 0, 0, 0},
        {"<MarkingStencil><ElementOrder>bottomup-rightleft</ElementOrder></MarkingStencil>", 7, 0,
         0},
        {"<MarkingStencil><ElementOrder>Undefined</ElementOrder></MarkingStencil>", -1, 0, 0},
        {"<MarkingStencil><Flags/><Quantity>3</Quantity></MarkingStencil>", 0, 0, 3},
        {"<MarkingStencil><Flags><CanResizeElements/></Flags></MarkingStencil>", 0, 1, 0},
        // The flag counts only inside Flags.
        {"<MarkingStencil><CanResizeElements/></MarkingStencil>", 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto s = ReadXml<TDMarkingStencil>(c.xml);
        ASSERT_NE(s, nullptr) << c.xml;
        EXPECT_EQ(s->GetElementOrder(), c.order) << c.xml;
        EXPECT_EQ(s->GetFlags(), c.flags) << c.xml;
        EXPECT_EQ(s->GetQuantity(), c.quantity) << c.xml;
        EXPECT_EQ(s->GetWidth(), 0) << c.xml;
        // A missing name reads as an empty string and not as a null pointer.
        EXPECT_STREQ(s->GetMetaInformation()->Name, "") << c.xml;
    }
}

TEST(MarkingStencil, SortByElementOrder) {
    struct Case {
        int8_t order;
        std::vector<Row> in, out;
    };
    // Order 0 compares Y before X: (20, 0), (0, 10), (0, 0) becomes (0, 0), (20, 0), (0, 10).
    // Order 7 runs both ways backwards, so (10, 10) comes first and (0, 0) last.
    const Case cases[] = {
        {0,
         {{2, -1, 20, 0, 1, 1, 0}, {2, -1, 0, 10, 1, 1, 0}, {2, -1, 0, 0, 1, 1, 0}},
         {{2, -1, 0, 0, 1, 1, 0}, {2, -1, 20, 0, 1, 1, 0}, {2, -1, 0, 10, 1, 1, 0}}},
        // A border element ends up after every normal element wherever it lies.
        {0,
         {{1, -1, 0, 0, 9, 9, 0}, {2, -1, 50, 50, 1, 1, 0}, {2, -1, 5, 5, 1, 1, 0}},
         {{2, -1, 5, 5, 1, 1, 0}, {2, -1, 50, 50, 1, 1, 0}, {1, -1, 0, 0, 9, 9, 0}}},
        {7,
         {{2, -1, 0, 0, 1, 1, 0}, {2, -1, 10, 0, 1, 1, 0}, {2, -1, 10, 10, 1, 1, 0}},
         {{2, -1, 10, 10, 1, 1, 0}, {2, -1, 10, 0, 1, 1, 0}, {2, -1, 0, 0, 1, 1, 0}}},
        // Undefined order: only the types move.
        {-1,
         {{2, -1, 9, 9, 1, 1, 0}, {1, -1, 0, 0, 1, 1, 0}, {2, -1, 0, 0, 1, 1, 0}},
         {{2, -1, 9, 9, 1, 1, 0}, {2, -1, 0, 0, 1, 1, 0}, {1, -1, 0, 0, 1, 1, 0}}},
    };
    for (const Case& c : cases) {
        TDMarkingStencil stencil;
        Fill(stencil, c.in);
        // Kept to show that sorting exchanges the contents of the elements and not the pointers. A
        // pointer held across a sort stays valid but may then describe a different element.
        const TDMarkingElement* first = stencil.GetElement(0);
        stencil.GetElement(2)->SetMarked(true);
        // The rows within each case differ from one another, so this copy identifies the marked
        // element wherever the sort puts it.
        const Row marked = RowsOf(stencil)[2];
        stencil.SetElementOrder(c.order);
        EXPECT_EQ(stencil.GetElementOrder(), c.order);
        EXPECT_EQ(RowsOf(stencil), c.out) << int(c.order);
        EXPECT_EQ(stencil.GetElement(0), first); // the entries stay, the fields move
        // The mark has to travel with the other fields: exactly the element that now has the
        // marked row may be marked.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(stencil.GetElement(i)->IsMarked(), RowsOf(stencil)[size_t(i)] == marked);
    }
    TDMarkingStencil unsorted;
    Fill(unsorted, {{2, -1, 5, 0, 1, 1, 0}, {2, -1, 0, 0, 1, 1, 0}});
    // Unlike SetElementOrder, this only stores the value, so the element at X 5 stays in front of
    // the one at X 0.
    unsorted.SetElementOrderValue(0);
    EXPECT_EQ(RowsOf(unsorted)[0].x, 5);
    TDMarkingStencil empty;
    // With no elements there is nothing to sort, but the order must still be kept.
    empty.SetElementOrder(3);
    EXPECT_EQ(empty.GetElementOrder(), 3);
}

TEST(MarkingStencil, GroupsArePurgedAndRenumbered) {
    TDMarkingStencil stencil;
    for (int i = 0; i < 3; ++i)
        stencil.AddGroup(new TDMarkingGroup(i * 100, 0));
    // Groups 0 and 1 get one element each and group 2 gets two, so deleting element 1 leaves group
    // 1 empty.
    Fill(stencil, {{2, 0, 0, 0, 1, 1, 0},
                   {2, 1, 1, 0, 1, 1, 0},
                   {2, 2, 2, 0, 1, 1, 0},
                   {2, 2, 3, 0, 1, 1, 0}});
    EXPECT_EQ(stencil.CountGroupElements(2), 2);
    EXPECT_EQ(stencil.CountGroupElements(5), 0);
    // Takes away the only member of group 1, and the group goes with it. The former group 2, at
    // (200, 0), becomes group 1 and its two elements are renumbered to match.
    stencil.DeleteElement(1);
    EXPECT_EQ(MeasurePoints(stencil), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {200, 0}}));
    const std::vector<Row> rows = RowsOf(stencil);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].group, 0);
    EXPECT_EQ(rows[1].group, 1);
    EXPECT_EQ(rows[2].group, 1);

    // Deleting a group ungroups its elements; the later groups' elements move down.
    stencil.AddGroup(new TDMarkingGroup(300, 0));
    // Gives the new group a member and leaves the elements in groups 0, 1 and 2. Deleting group 0
    // then turns these into -1, 0 and 1.
    stencil.GetElement(2)->SetGroupIndex(2);
    stencil.DeleteGroup(0);
    EXPECT_EQ(RowsOf(stencil)[0].group, -1);
    EXPECT_EQ(RowsOf(stencil)[1].group, 0);
    EXPECT_EQ(RowsOf(stencil)[2].group, 1);
    stencil.DeleteGroup(7); // outside the list: nothing
    EXPECT_EQ(stencil.GetGroupCount(), 2);
    // Both remaining groups have a member, so purging must not remove anything.
    stencil.PurgeGroups();
    EXPECT_EQ(stencil.GetGroupCount(), 2);
    // A null group is not added and the result is 0. The two lookups below lie just outside the
    // valid indices 0 and 1.
    EXPECT_EQ(stencil.AddGroup(nullptr), 0);
    EXPECT_EQ(stencil.GetGroup(-1), nullptr);
    EXPECT_EQ(stencil.GetGroup(2), nullptr);
}

TEST(MarkingStencil, EnsureGroup) {
    TDMarkingStencil empty;
    // Having no elements counts as success and creates no group.
    EXPECT_TRUE(empty.EnsureGroup());
    EXPECT_EQ(empty.GetGroupCount(), 0);

    TDMarkingStencil stencil;
    // The first element in the list is not the one nearest the origin. The new group takes its
    // measure point from that first element, (5000, 8000), and not from the smallest coordinates.
    Fill(stencil, {{2, -1, 5000, 8000, 1, 1, 0}, {2, -1, 0, 0, 1, 1, 0}});
    EXPECT_TRUE(stencil.EnsureGroup());
    EXPECT_EQ(MeasurePoints(stencil), (std::vector<std::pair<int32_t, int32_t>>{{5000, 8000}}));
    EXPECT_EQ(RowsOf(stencil)[0].group, 0);
    EXPECT_EQ(RowsOf(stencil)[1].group, 0);

    // With groups present nothing new is made; the ungrouped join group 0.
    TDMarkingStencil grouped;
    grouped.AddGroup(new TDMarkingGroup(1, 1));
    grouped.AddGroup(new TDMarkingGroup(2, 2));
    // One element already belongs to group 1 and must stay there, while the other has no group.
    Fill(grouped, {{2, 1, 5, 5, 1, 1, 0}, {2, -1, 9, 9, 1, 1, 0}});
    EXPECT_TRUE(grouped.EnsureGroup());
    EXPECT_EQ(grouped.GetGroupCount(), 2);
    EXPECT_EQ(RowsOf(grouped)[0].group, 1);
    EXPECT_EQ(RowsOf(grouped)[1].group, 0);
}

TEST(MarkingStencil, RotateAQuarterTurnAndBack) {
    TDMarkingStencil stencil;
    MakeSample(stencil);
    // Orientation 3 is the last value, so the next quarter turn has to wrap round to 0.
    stencil.GetElement(2)->SetOrientation(3);
    const std::vector<Row> rows = RowsOf(stencil);
    const auto points = MeasurePoints(stencil);
    stencil.Rotate();
    // The stencil's own position and size only exchange their axes; the turn is worked out for the
    // contents.
    EXPECT_EQ(stencil.GetX(), 2000);
    EXPECT_EQ(stencil.GetY(), 1000);
    EXPECT_EQ(stencil.GetWidth(), 30000);
    EXPECT_EQ(stencil.GetHeight(), 60000);
    // New X = old Y, new Y = H - old X - old width, size exchanged, a quarter turn further.
    EXPECT_EQ(RowsOf(stencil)[1], (Row{2, 1, 0, 20000, 10000, 20000, 2}));
    EXPECT_EQ(RowsOf(stencil)[2], (Row{1, -1, 0, 0, 30000, 60000, 0}));
    // A point has no width to subtract: (500, 600) becomes (600, 60000 - 500).
    EXPECT_EQ(MeasurePoints(stencil)[0], (std::pair<int32_t, int32_t>{600, 59500}));
    // Three more turns complete the circle, so everything must be back at its starting values
    // without any loss.
    stencil.Rotate();
    stencil.Rotate();
    stencil.Rotate();
    EXPECT_EQ(RowsOf(stencil), rows);
    EXPECT_EQ(MeasurePoints(stencil), points);
    EXPECT_EQ(stencil.GetX(), 1000);
    EXPECT_EQ(stencil.GetWidth(), 60000);
}

TEST(MarkingStencil, NeighbourSearch) {
    // A 3 x 2 grid in list order plus one element off the grid.
    TDMarkingStencil stencil;
    // Elements 1 and 2 are out of order on purpose: the right neighbour of element 0 is element 2
    // at X 100, not the next list entry at X 200. Element 6 at (150, 50) shares no row or column
    // with another, and element 7 repeats the position of element 2.
    Fill(stencil, {{2, -1, 0, 0, 1, 1, 0},
                   {2, -1, 200, 0, 1, 1, 0},
                   {2, -1, 100, 0, 1, 1, 0},
                   {2, -1, 0, 100, 1, 1, 0},
                   {2, -1, 100, 100, 1, 1, 0},
                   {2, -1, 200, 100, 1, 1, 0},
                   {2, -1, 150, 50, 1, 1, 0},
                   {2, -1, 100, 0, 5, 5, 0}});
    struct Case {
        int from, right, left, down, up;
    };
    // Each search answers with the starting index when it finds nothing. This also holds for index
    // 9, which lies outside the eight elements, so callers cannot tell the two situations apart by
    // the result.
    const Case cases[] = {
        {0, 2, 0, 3, 0}, // the first of the two at (100, 0) wins
        {1, 1, 2, 5, 1}, // the rightmost of its row answers itself
        {2, 1, 0, 4, 2}, {4, 5, 3, 4, 2}, {6, 6, 6, 6, 6}, {9, 9, 9, 9, 9}, // no such element
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stencil.FindNeighbourRight(c.from), c.right) << c.from;
        EXPECT_EQ(stencil.FindNeighbourLeft(c.from), c.left) << c.from;
        EXPECT_EQ(stencil.FindNeighbourDown(c.from), c.down) << c.from;
        EXPECT_EQ(stencil.FindNeighbourUp(c.from), c.up) << c.from;
    }
}

TEST(MarkingStencil, MarkingMergingAndApplying) {
    TDMarkingStencil stencil;
    stencil.SetX(1000);
    stencil.SetY(1000);
    stencil.AddGroup(new TDMarkingGroup());
    stencil.AddGroup(new TDMarkingGroup());
    Fill(stencil,
         {{2, 0, 0, 0, 100, 100, 0}, {2, 1, 200, 0, 100, 100, 0}, {1, 1, 0, 200, 100, 50, 0}});

    // In stencil coordinates moved by the stencil's position and the offset given.
    stencil.MarkElementsInRect(1050, 950, 1250, 1050, 0, 0);
    EXPECT_EQ(stencil.CountMarkedElements(), 2); // element 0 and element 1 (x 1200..1300)
    stencil.MarkAllElements(false);
    stencil.MarkElementsInRect(1100, 1000, 1200, 1100, 0, 0); // only touches elements 0 and 1
    EXPECT_EQ(stencil.CountMarkedElements(), 0);
    // The offset of -1000 cancels the stencil's position of 1000, which puts element 0 at (0, 0)
    // and under the rectangle.
    stencil.MarkElementsInRect(0, 0, 10, 10, -1000, -1000);
    EXPECT_TRUE(stencil.GetElement(0)->IsMarked());
    stencil.MarkElementsInRect(1000, 1200, 1010, 1210, 0, 0);
    EXPECT_EQ(stencil.CountMarkedElements(), 2); // no mark is cleared

    TDMarkingElement properties;
    // Values that no element has, so that any write by the merge would show.
    properties.SetRect(TDRect(1, 1, 1, 1));
    stencil.MarkAllElements(false);
    stencil.MergeMarkedElementProperties(&properties);
    EXPECT_TRUE(properties.GetRect().IsEqual(TDRect(1, 1, 1, 1))); // nothing marked
    stencil.GetElement(1)->SetMarked(true);
    stencil.GetElement(2)->SetMarked(true);
    stencil.MergeMarkedElementProperties(&properties);
    // Where the marked elements differ, a marker takes the place of the value: 0 for the type and
    // kNoValue for position and size. The shared group 1, width 100 and orientation 0 come through
    // unchanged.
    EXPECT_EQ(properties.GetType(), 0);
    EXPECT_EQ(properties.GetGroupIndex(), 1);
    EXPECT_EQ(properties.GetX(), kNoValue);
    EXPECT_EQ(properties.GetY(), kNoValue);
    EXPECT_EQ(properties.GetWidth(), 100);
    EXPECT_EQ(properties.GetHeight(), kNoValue);
    EXPECT_EQ(properties.GetOrientation(), 0);

    // Applying a new group and width to the marked elements leaves group 1 unused: it goes.
    const TDMarkingElement apply = Properties({0, 0, kNoValue, kNoValue, 70, kNoValue, -1});
    stencil.ApplyToMarkedElements(&apply);
    EXPECT_EQ(stencil.GetGroupCount(), 1);
    EXPECT_EQ(RowsOf(stencil)[1], (Row{2, 0, 200, 0, 70, 100, 0}));
    EXPECT_EQ(RowsOf(stencil)[2], (Row{1, 0, 0, 200, 70, 50, 0}));
    stencil.ApplyToMarkedElements(nullptr);

    // Applying the properties has not cleared the marks, so elements 1 and 2 are the ones that go.
    stencil.DeleteMarkedElements();
    EXPECT_EQ(RowsOf(stencil), (std::vector<Row>{{2, 0, 0, 0, 100, 100, 0}}));
}

TEST(MarkingStencil, BoundsAndOverlaps) {
    TDMarkingStencil stencil;
    stencil.SetWidth(100);
    stencil.SetHeight(50);
    // A negative width is ignored, so the 100 set before stays.
    stencil.SetWidth(-1);
    EXPECT_EQ(stencil.GetWidth(), 100);
    // The first element fills the stencil exactly and counts as inside; the next three stick out
    // by one unit, for example 91 + 10 = 101. For the last one X plus width does not fit in 32
    // bits: wrapped round it would be -32 and look as if it were inside.
    Fill(stencil, {{2, -1, 0, 0, 100, 50, 0},
                   {2, -1, -1, 0, 10, 10, 0},
                   {2, -1, 91, 0, 10, 10, 0},
                   {2, -1, 0, 41, 10, 10, 0},
                   {2, -1, 10, 10, 10, 10, 0},
                   {2, -1, 0x7FFFFFF0, 0, 0x7FFFFFF0, 1, 0}});
    const bool outside[] = {false, true, true, true, false, true};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(stencil.IsElementOutside(stencil.GetElement(i)), outside[i]) << i;
    EXPECT_FALSE(stencil.IsElementOutside(nullptr));

    bool changed = false;
    stencil.RemoveOutOfBoundsElements(&changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(RowsOf(stencil),
              (std::vector<Row>{{2, -1, 0, 0, 100, 50, 0}, {2, -1, 10, 10, 10, 10, 0}}));
    // The flag still holds true from the first call, so this also shows that it is set to false
    // when nothing is removed.
    stencil.RemoveOutOfBoundsElements(&changed);
    EXPECT_FALSE(changed);
    stencil.RemoveOutOfBoundsElements(nullptr);

    TDMarkingStencil row;
    Fill(row, {{2, -1, 0, 0, 10, 10, 0}, {2, -1, 20, 0, 10, 10, 0}});
    struct Case {
        int32_t x, y, w, h;
        bool overlaps;
    };
    // The first rectangle fills the gap from 10 to 20 exactly, and sharing an edge is no overlap.
    // The second and third reach into an element by a single unit. The last lies within the first
    // element but has no width.
    const Case cases[] = {
        {10, 0, 10, 10, false}, // touches both
        {9, 0, 2, 2, true},     {29, 9, 5, 5, true},
        {0, 10, 30, 10, false}, {5, 5, 0, 10, false}, // empty
    };
    for (const Case& c : cases) {
        TDMarkingElement e;
        e.SetRect(TDRect(c.x, c.y, c.w, c.h));
        EXPECT_EQ(row.OverlapsAnyElement(&e), c.overlaps) << c.x << "," << c.y;
    }
    EXPECT_FALSE(row.OverlapsAnyElement(nullptr));
}

TEST(MarkingStencil, ReplaceElementTakesACopyAndDropsTheOld) {
    TDMarkingStencil stencil;
    stencil.AddGroup(new TDMarkingGroup());
    stencil.AddGroup(new TDMarkingGroup());
    Fill(stencil, {{2, 0, 0, 0, 1, 1, 0}, {2, 1, 5, 0, 1, 1, 0}});
    // A copy on the stack, edited apart from the stencil. The stencil may not keep its address,
    // because the copy is destroyed at the end of the test.
    TDMarkingElement edited(*stencil.GetElement(1));
    edited.SetGroupIndex(0);
    edited.SetWidth(9);
    stencil.ReplaceElement(1, &edited);
    EXPECT_NE(stencil.GetElement(1), &edited);
    EXPECT_EQ(RowsOf(stencil)[1], (Row{2, 0, 5, 0, 9, 1, 0}));
    EXPECT_EQ(stencil.GetGroupCount(), 1); // group 1 went unused
    // Replacing an element by itself is safe; the old entry is deleted (the sanitizer build
    // reports a leak or a use after free).
    stencil.ReplaceElement(0, stencil.GetElement(0));
    EXPECT_EQ(RowsOf(stencil)[0], (Row{2, 0, 0, 0, 1, 1, 0}));
    // An index outside the list or a null replacement leaves the stencil as it was, which the
    // unchanged count of 2 confirms.
    stencil.ReplaceElement(5, &edited);
    stencil.ReplaceElement(0, nullptr);
    EXPECT_EQ(stencil.GetElementCount(), 2);
    EXPECT_FALSE(stencil.AddElement(nullptr));
    stencil.DeleteElement(-1);
    EXPECT_EQ(stencil.GetElementCount(), 2);
}

TEST(MarkingStencil, CopyKeepsEverything) {
    TDMarkingStencil stencil;
    MakeSample(stencil);
    const TDMarkingStencil copy(stencil);
    EXPECT_STREQ(copy.GetMetaInformation()->Name, "Plate 3");
    EXPECT_STREQ(copy.GetDescription(), "for terminals");
    EXPECT_EQ(BinaryOf(copy), BinaryOf(stencil));
    // Different addresses show that the copy has elements and groups of its own, so each stencil
    // can be changed or destroyed alone.
    EXPECT_NE(copy.GetElement(0), stencil.GetElement(0));
    EXPECT_NE(copy.GetGroup(0), stencil.GetGroup(0));
    // Longer than a description may be: the first 99 characters are kept and the rest is cut off.
    std::string longText(150, 'd');
    stencil.SetDescription(longText.c_str());
    EXPECT_EQ(std::string(stencil.GetDescription()), longText.substr(0, 99));
    std::unique_ptr<TDMarkingStencil> fresh(TDMarkingStencil::New());
    EXPECT_EQ(fresh->GetGroupCount(), 0);
    TDMarkingStencil::Delete(nullptr);
}

} // namespace
