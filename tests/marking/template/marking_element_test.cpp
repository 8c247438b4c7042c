/*
 * Pins down how marking elements and marking groups are stored, edited and ordered. Elements go
 * through a 30-byte binary record and an XML form, and both must lead back to the same fields.
 * Some field values act as markers for "no common value": MarkDifferingProperties sets them,
 * ApplyDefinedFields skips them, and the setters for type, group and orientation refuse them. The
 * comparison tests fix the sort orders, and the last test covers the measure point, offsets and
 * Measured flag of a group.
 */
#include "marking_test_support.h"

#include "marking/template/marking_element.h"
#include "marking/template/marking_group.h"

#include <gtest/gtest.h>

using namespace test_support;

namespace {

// The caller owns the returned element; the tests here put it into a unique_ptr at once.
TDMarkingElement* MakeElement(int32_t x, int32_t y, int32_t w = 10, int32_t h = 10,
                              int8_t type = kElementTypeNormal) {
    auto* e = TDMarkingElement::New();
    e->SetRect(TDRect(x, y, w, h));
    e->SetType(type);
    return e;
}

TEST(MarkingElement, BinaryRecordIsThirtyBytes) {
    TDMarkingElement e;
    e.SetType(kElementTypeBorder);
    e.SetGroupIndex(3);
    e.SetRect(TDRect(100, 200, 300, 400));
    e.SetOrientation(3);
    e.SetMarked(true);
    e.SetOutOfBounds(true);
    // The record is type (4 bytes), group index (2), rectangle (16), orientation (4) and a
    // reserved word (4), which makes 30; the class tag adds 4 more. Border is stored as 1.
    std::vector<uint8_t> expected = Ints({int32_t(MakeClassTag("melx")), 1});
    Put(expected, int16_t(3));
    Append(expected, Ints({100, 200, 300, 400, 3, 0}));
    ASSERT_EQ(expected.size(), 4u + 30u);
    EXPECT_EQ(BinaryOf(e, true), expected);

    auto read = BinaryRoundTrip(e);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(BinaryOf(*read, true), expected);
    // Both flags were set before writing, but the record has no place for them, so they come back
    // false.
    EXPECT_FALSE(read->IsMarked());
    EXPECT_FALSE(read->IsOutOfBounds());

    // Type and orientation are read from their low bytes; the reserved word is skipped.
    std::vector<uint8_t> wide = Ints({int32_t(0x7F00FF02)});
    Put(wide, int16_t(-1));
    Append(wide, Ints({1, 2, 3, 4, int32_t(0x12345601), 99, 77}));
    BinaryReaderOver over(wide);
    TDMarkingElement low(over.reader);
    EXPECT_FALSE(over.reader.Failed());
    EXPECT_EQ(low.GetType(), kElementTypeNormal);
    EXPECT_EQ(low.GetOrientation(), 1);
    EXPECT_EQ(low.GetGroupIndex(), -1);
    EXPECT_EQ(over.reader.ReadInt(), 77); // exactly 30 bytes consumed
}

TEST(MarkingElement, XmlForm) {
    TDMarkingElement e;
    e.SetRect(TDRect(1, 2, 3, 4));
    // An element without a group, index -1, writes no GroupIndex. Index 0 is a real group and does
    // get written, as the next part shows.
    EXPECT_EQ(XmlOf(e), "<MarkingElement>\n    <Type>Normal</Type>\n    <X>1</X>\n    <Y>2</Y>\n"
                        "    <Width>3</Width>\n    <Height>4</Height>\n"
                        "    <Orientation>0</Orientation>\n</MarkingElement>\n");
    e.SetGroupIndex(0);
    e.SetType(kElementTypeBorder);
    e.SetOrientation(2);
    const std::string grouped = XmlOf(e);
    EXPECT_NE(grouped.find("<Type>Border</Type>\n    <GroupIndex>0</GroupIndex>\n    <X>1</X>"),
              std::string::npos);
    // XML holds the orientation in degrees, a quarter turn per step: 2 becomes 180, and 270 is
    // read as 3.
    EXPECT_NE(grouped.find("<Orientation>180</Orientation>"), std::string::npos);
    auto read = XmlRoundTrip(e);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(BinaryOf(*read), BinaryOf(e));

    struct Case {
        const char* xml;
        int8_t type;
        int16_t group;
        int8_t orientation;
        int32_t x;
    };
    // Missing elements read as normal type, no group and zeros. An unknown type name such as Frame
    // also reads as normal, while Undefined gives the marker 0. An angle of 45 is no quarter turn
    // and reads as 0.
    const Case cases[] = {
        {"<MarkingElement/>", 2, -1, 0, 0},
        {"<MarkingElement><Type>border</Type><Orientation>270</Orientation></MarkingElement>", 1,
         -1, 3, 0},
        {"<MarkingElement><Type>Frame</Type><X>-7</X></MarkingElement>", 2, -1, 0, -7},
        {"<MarkingElement><Type>Undefined</Type><GroupIndex>4</GroupIndex></MarkingElement>", 0, 4,
         0, 0},
        {"<MarkingElement><Orientation>45</Orientation></MarkingElement>", 2, -1, 0, 0},
    };
    for (const Case& c : cases) {
        auto x = ReadXml<TDMarkingElement>(c.xml);
        ASSERT_NE(x, nullptr) << c.xml;
        EXPECT_EQ(x->GetType(), c.type) << c.xml;
        EXPECT_EQ(x->GetGroupIndex(), c.group) << c.xml;
        EXPECT_EQ(x->GetOrientation(), c.orientation) << c.xml;
        EXPECT_EQ(x->GetX(), c.x) << c.xml;
    }
}

TEST(MarkingElement, SettersRefuseTheMarkers) {
    TDMarkingElement e;
    e.SetType(0);
    EXPECT_EQ(e.GetType(), kElementTypeNormal);
    e.SetGroupIndex(5);
    // -2 is the marker for differing groups and is refused, so 5 stays. -1 means no group and is
    // an ordinary value.
    e.SetGroupIndex(-2);
    EXPECT_EQ(e.GetGroupIndex(), 5);
    e.SetGroupIndex(-1);
    EXPECT_EQ(e.GetGroupIndex(), -1);
    e.SetOrientation(1);
    e.SetOrientation(-1);
    EXPECT_EQ(e.GetOrientation(), 1);

    e.SetRect(TDRect(10, 20, 30, 40));
    // SetRect leaves a field alone when it is given -1 for X or -3 for Width, so (10, 20, 30, 40)
    // becomes (10, 5, 30, 6). SetX and SetWidth below do store negative values.
    e.SetRect(TDRect(-1, 5, -3, 6));
    EXPECT_TRUE(e.GetRect().IsEqual(TDRect(10, 5, 30, 6)));
    e.SetX(-50);
    e.SetWidth(-60);
    EXPECT_TRUE(TDHasRectangle::GetRect(&e).IsEqual(TDRect(-50, 5, -60, 6)));
    // Once X holds kNoValue the element has no usable rectangle, and GetRect returns a default one
    // although the other fields are set.
    e.SetX(kNoValue);
    EXPECT_TRUE(e.GetRect().IsEqual(TDRect()));

    e.SetMarked(true);
    e.SetOutOfBounds(true);
    // Unlike a trip through the binary record, a clone keeps both flags, and it keeps the kNoValue
    // marker too.
    std::unique_ptr<TDMarkingElement> clone(TDMarkingElement::Clone(&e));
    EXPECT_TRUE(clone->IsMarked());
    EXPECT_TRUE(clone->IsOutOfBounds());
    EXPECT_EQ(clone->GetX(), kNoValue);
    EXPECT_EQ(TDMarkingElement::Clone(nullptr), nullptr);
    TDMarkingElement::Delete(nullptr);
}

TEST(MarkingElement, ApplyDefinedFieldsSkipsMarkers) {
    TDMarkingElement target;
    target.SetRect(TDRect(1, 2, 3, 4));
    target.SetGroupIndex(7);
    target.SetOrientation(2);

    TDMarkingElement properties;
    properties.CopyProperties(target);
    TDMarkingElement other;
    other.SetRect(TDRect(9, 2, 8, 4));
    other.SetType(kElementTypeBorder);
    // The other element still has its default group -1 and orientation 0, against 7 and 2 here. Y
    // and Height are equal in both, so they keep their values 2 and 4.
    properties.MarkDifferingProperties(other); // Type, GroupIndex, X, Width, Orientation differ
    EXPECT_EQ(properties.GetType(), 0);
    EXPECT_EQ(properties.GetGroupIndex(), -2);
    EXPECT_EQ(properties.GetX(), kNoValue);
    EXPECT_EQ(properties.GetY(), 2);
    EXPECT_EQ(properties.GetWidth(), kNoValue);
    EXPECT_EQ(properties.GetOrientation(), -1);

    TDMarkingElement applied;
    applied.SetRect(TDRect(50, 60, 70, 80));
    applied.SetType(kElementTypeBorder);
    applied.SetGroupIndex(1);
    applied.SetOrientation(3);
    // Just Y and Height are defined in the properties, so (50, 60, 70, 80) becomes (50, 2, 70, 4),
    // and type, group and orientation stay as they were.
    applied.ApplyDefinedFields(&properties);
    EXPECT_EQ(applied.GetType(), kElementTypeBorder);
    EXPECT_EQ(applied.GetGroupIndex(), 1);
    EXPECT_TRUE(applied.GetRect().IsEqual(TDRect(50, 2, 70, 4)));
    EXPECT_EQ(applied.GetOrientation(), 3);
    applied.ApplyDefinedFields(nullptr);
    EXPECT_EQ(applied.GetY(), 2);
}

TEST(MarkingElement, CompareByTypeThenOrder) {
    struct Case {
        int8_t order;
        int32_t ax, ay, bx, by;
        int expected;
    };
    // a at (ax, ay) against b at (bx, by), both normal.
    const Case cases[] = {
        {0, 5, 0, 0, 10, -1}, {0, 0, 10, 5, 0, 1},  {0, 0, 0, 5, 0, -1},
        {0, 3, 3, 3, 3, 0},   {1, 5, 0, 0, 10, 1},  {1, 0, 10, 5, 10, -1},
        {2, 0, 0, 5, 0, 1},   {2, 5, 0, 0, 10, -1}, {3, 0, 10, 5, 0, -1},
        {3, 0, 10, 5, 10, 1}, {4, 0, 10, 5, 0, -1}, {4, 5, 0, 5, 10, -1},
        {5, 0, 10, 5, 0, 1},  {5, 5, 0, 5, 10, -1}, {6, 0, 10, 5, 0, -1},
        {6, 5, 0, 5, 10, 1},  {7, 0, 10, 5, 0, 1},  {7, 5, 10, 5, 0, -1},
        {-1, 0, 0, 5, 5, 0},  {8, 0, 0, 5, 5, 0},   {0, int32_t(0x80000000u), 0, 0x7FFFFFFF, 0, -1},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TDMarkingElement> a(MakeElement(0, 0)), b(MakeElement(0, 0));
        // X goes through SetX because SetRect would not take a negative one. The SetRect calls
        // below then change just Y, as -1 keeps the other fields.
        a->SetX(c.ax);
        b->SetX(c.bx);
        a->SetRect(TDRect(-1, c.ay, -1, -1));
        b->SetRect(TDRect(-1, c.by, -1, -1));
        EXPECT_EQ(TDMarkingElement::Compare(a.get(), b.get(), c.order), c.expected)
            << int(c.order) << ": (" << c.ax << "," << c.ay << ") vs (" << c.bx << "," << c.by
            << ")";
    }
    std::unique_ptr<TDMarkingElement> normal(MakeElement(100, 100)),
        border(MakeElement(0, 0, 1, 1, kElementTypeBorder));
    // The type counts before the position: the normal element comes first although it lies further
    // along both axes. The next check shows that this holds even for an order outside the valid
    // range.
    EXPECT_EQ(TDMarkingElement::Compare(normal.get(), border.get(), 0), -1);
    EXPECT_EQ(TDMarkingElement::Compare(border.get(), normal.get(), -1), 1);
    EXPECT_EQ(TDMarkingElement::Compare(normal.get(), nullptr, 0), 0);
    EXPECT_EQ(TDMarkingElement::Compare(nullptr, border.get(), 0), 0);
    // A type other than normal and border ties with either.
    TDMarkingElement odd(*normal);
    auto bytes = BinaryOf(odd);
    // Without the class tag, byte 0 is the low byte of the type word, so the element read below
    // has type 5.
    bytes[0] = 5;
    BinaryReaderOver over(bytes);
    TDMarkingElement five(over.reader);
    EXPECT_EQ(TDMarkingElement::Compare(&five, border.get(), 0), 0);
    EXPECT_EQ(TDMarkingElement::Compare(normal.get(), &five, 0), 0);
}

TEST(MarkingGroup, RecordsAndOffsets) {
    TDMarkingGroup group(5000, 8000);
    int32_t x = 0, y = 0;
    // Either pointer may be null, and the other coordinate is still delivered.
    group.GetMeasurePoint(&x, nullptr);
    group.GetMeasurePoint(nullptr, &y);
    EXPECT_EQ(x, 5000);
    EXPECT_EQ(y, 8000);
    // After the tag come the measure point, the two offsets and the Measured word. With the last
    // three at zero, the XML below shows the measure point alone.
    EXPECT_EQ(BinaryOf(group, true), Ints({int32_t(MakeClassTag("mgpx")), 5000, 8000, 0, 0, 0}));
    EXPECT_EQ(XmlOf(group), "<MarkingGroup>\n    <MeasureX>5000</MeasureX>\n"
                            "    <MeasureY>8000</MeasureY>\n</MarkingGroup>\n");

    // Any non-zero Measured word is true.
    BinaryReaderOver over(Ints({1, 2, -3, 4, 7}));
    TDMarkingGroup measured(over.reader);
    EXPECT_TRUE(measured.IsMeasured());
    EXPECT_EQ(measured.GetOffsetX(), -3);
    // The flag is kept as a truth value, so the 7 that was read is written back as 1.
    EXPECT_EQ(BinaryOf(measured), Ints({1, 2, -3, 4, 1}));
    EXPECT_EQ(XmlOf(measured),
              "<MarkingGroup>\n    <MeasureX>1</MeasureX>\n    <MeasureY>2</MeasureY>\n"
              "    <OffsetX>-3</OffsetX>\n    <OffsetY>4</OffsetY>\n"
              "    <Measured>True</Measured>\n</MarkingGroup>\n");
    auto xml = XmlRoundTrip(measured);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(BinaryOf(*xml), BinaryOf(measured));
    auto lower = ReadXml<TDMarkingGroup>("<MarkingGroup><Measured>tRUE</Measured></MarkingGroup>");
    ASSERT_NE(lower, nullptr);
    EXPECT_TRUE(lower->IsMeasured());
    // In XML the word True counts, in upper or lower case, but the digit 1 does not, unlike the
    // binary word.
    auto other = ReadXml<TDMarkingGroup>("<MarkingGroup><Measured>1</Measured></MarkingGroup>");
    EXPECT_FALSE(other->IsMeasured());

    TDMarkingGroup copy(measured);
    EXPECT_EQ(BinaryOf(copy), BinaryOf(measured));
    copy.ClearOffsets();
    // Clearing the offsets also clears Measured, while the measure point stays.
    EXPECT_EQ(BinaryOf(copy), Ints({1, 2, 0, 0, 0}));
}

} // namespace
