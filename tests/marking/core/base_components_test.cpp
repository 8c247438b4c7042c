/*
 * Checks the small shared parts of the marking core on objects built in the test itself: default
 * text attributes, owner links, enum name tables, geometry mixins and the owning array. The array
 * tests run TestItem through TestItemArray, writing it to binary or XML and reading it back.
 * TestItem counts its live instances in one static counter shared by these tests. Each array test
 * therefore lets its lists go out of scope first and then expects the counter at zero, which shows
 * that the arrays freed exactly what they owned.
 */
#include "marking_test_support.h"

#include "marking/core/base_component.h"
#include "marking/core/geometry_mixins.h"
#include "marking/core/marking_enums.h"
#include "marking/template/marking_array.h"
#include "marking/text/base_document.h"
#include "marking/text/text_attributes.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace test_support;

namespace {

// The least concrete document the tests can build: it answers true for the marking kind and false
// for other kinds, and leaves the rest to the base class.
class TestDocument : public TDBaseDocument {
public:
    bool IsKind(int kind) const override { return kind == kDocumentMarking; }
};

TEST(BaseDocument, DefaultTextAttributesAreMadeOnceAndReplacedBySet) {
    TestDocument document;
    EXPECT_EQ(document.GetTextRef(), nullptr);
    // The first request makes the attributes and the second returns the same pointer. The document
    // keeps the object, so the test does not delete it.
    TDTextAttributes* first = document.GetDefaultTextAttributes();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(document.GetDefaultTextAttributes(), first);
    // An empty font has no height; the record holds the least one.
    EXPECT_EQ(first->ToFontSelection().LogFont.lfHeight, 1);

    TDFontSelection selection;
    // In a LOGFONT a negative height means the character height and a positive one the cell
    // height, so this asks for characters 3400 high.
    selection.LogFont.lfHeight = -3400;
    std::strcpy(selection.LogFont.lfFaceName, "Arial");
    selection.Color = 0x0000FF;
    document.SetDefaultTextAttributes(selection);
    // From here on the test leaves the pointer first alone, because the call above may have ended
    // the life of the object behind it.
    TDTextAttributes* second = document.GetDefaultTextAttributes();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(document.GetDefaultTextAttributes(), second);
    const TDFontSelection back = second->ToFontSelection();
    // A character height comes back as the cell height of the same size.
    EXPECT_EQ(back.LogFont.lfHeight, 3400);
    EXPECT_STREQ(back.LogFont.lfFaceName, "Arial");
    EXPECT_EQ(back.Color, 0x0000FFu);
    // Setting before the first request works as well (the sanitizer build sees any leak).
    TestDocument other;
    other.SetDefaultTextAttributes(selection);
    EXPECT_EQ(other.GetDefaultTextAttributes()->ToFontSelection().LogFont.lfHeight, 3400);
}

TEST(BaseComponent, KnowsItsOwnerAndItsListDeletesNoItem) {
    TestDocument document;
    TDBaseComponent component(&document);
    EXPECT_EQ(component.GetOwner(), &document);
    int item = 7;
    {
        // The inner block ends the list before item is read again. The item lives on the stack, so
        // a list that deleted its entries would free memory that never came from new.
        TDBaseComponentList<int> list(&document);
        EXPECT_EQ(list.GetOwner(), &document);
        list.Add(&item);
        EXPECT_EQ(list.GetCount(), 1);
    }
    EXPECT_EQ(item, 7);
}

TEST(MarkingEnums, RotateOrientation) {
    struct Case {
        int8_t in, out;
    };
    // The values 0 to 3 form a ring in which 3 goes back to 0. Any value outside it, below or
    // above, gives -1, and so does -1 itself. 127 is the largest int8_t, where adding one first
    // would leave the range.
    const Case cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {-1, -1}, {4, -1}, {-2, -1}, {127, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(RotateOrientation(c.in), c.out) << int(c.in);
    // Four turns must close the ring: 0, 1, 2, 3, 0.
    int8_t o = 0;
    for (int i = 0; i < 4; ++i)
        o = RotateOrientation(o);
    EXPECT_EQ(o, 0);
}

TEST(MarkingEnums, NameTables) {
    std::vector<std::string> rows;
    // The lambda captures nothing, so it can be passed as a plain function; the vector travels
    // through the user pointer instead. to_string widens the int8_t to int, so value 1 with the
    // name Border becomes the row "1Border" and not a control character.
    auto collect = [](int8_t value, const char* name, void* user) {
        static_cast<std::vector<std::string>*>(user)->push_back(std::to_string(value) + name);
    };
    EnumMarkingElementTypeNames(collect, &rows);
    EXPECT_EQ(rows, (std::vector<std::string>{"0Undefined", "1Border", "2Normal"}));
    rows.clear();
    EnumContentTypeNames(collect, &rows);
    EXPECT_EQ(rows,
              (std::vector<std::string>{"-1Undefined", "0Empty", "1Text", "2Metafile", "3Bitmap"}));

    struct Case {
        TDEnumNameRoutine table;
        const char* name;
        int8_t expected;
    };
    // 42 is the fallback handed to FindEnumValue and is a value in neither table. It cannot be -1,
    // since that is the proper answer for "undefined" in the content table. Letter case is
    // ignored, and a null name gives the fallback like an unknown one.
    const Case cases[] = {
        {EnumMarkingElementTypeNames, "border", 1}, {EnumMarkingElementTypeNames, "BORDER", 1},
        {EnumMarkingElementTypeNames, "NoRmAl", 2}, {EnumMarkingElementTypeNames, "Frame", 42},
        {EnumMarkingElementTypeNames, nullptr, 42}, {EnumContentTypeNames, "metafile", 2},
        {EnumContentTypeNames, "undefined", -1},    {EnumContentTypeNames, "Picture", 42},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindEnumValue(c.table, c.name, 42), c.expected) << (c.name ? c.name : "null");
    EXPECT_STREQ(GetEnumName(EnumMarkingElementTypeNames, 1), "Border");
    EXPECT_STREQ(GetEnumName(EnumContentTypeNames, 3), "Bitmap");
    // 3 is a value of the content table only, so the element table has no name for it.
    EXPECT_EQ(GetEnumName(EnumMarkingElementTypeNames, 3), nullptr);
}

// Returns four different numbers, so that a mixin which swapped two of the getters would be
// noticed.
class Box : public TDHasRectangle {
public:
    int32_t GetX() const override { return 1; }
    int32_t GetY() const override { return 2; }
    int32_t GetWidth() const override { return 30; }
    int32_t GetHeight() const override { return 40; }
};

TEST(GeometryMixins, AnswerFromTheObjectAndTheMarkerForNull) {
    Box box;
    EXPECT_TRUE(TDHasRectangle::GetRect(&box).IsEqual(TDRect(1, 2, 30, 40)));
    EXPECT_EQ(TDHasOrigin::GetOrigin(&box).Y, 2);
    EXPECT_EQ(TDHasSize::GetSize(&box).Width, 30);
    // A null object gives the marker in all four fields instead of a rectangle at zero, which
    // could be mistaken for a real one.
    const TDRect none = TDHasRectangle::GetRect(nullptr);
    EXPECT_TRUE(none.IsEqual(TDRect(kNoValue, kNoValue, kNoValue, kNoValue)));
    EXPECT_EQ(kNoValue, int32_t(0x80000000u));
}

// A small item of the owning-array pattern: one int32 in binary, one child in XML.
class TestItem : public TDPersistentData {
public:
    static constexpr const char* kElementName = "Item";
    // An item is one int32, so 4 bytes. It has to agree with WriteBinary: in the damaged-count
    // cases a count of 3 needs 12 bytes where only 8 follow.
    static constexpr int kMinBinarySize = 4;
    // Every constructor adds one and the destructor takes one away. A leaked item leaves the
    // counter above zero, an item deleted twice pushes it below.
    static inline int alive = 0;

    explicit TestItem(int32_t v = 0) : value(v) { ++alive; }
    // The two abstract bases can be named here only because they are virtual bases, which the most
    // derived class has to construct. Only value is copied from the source.
    TestItem(const TestItem& o)
        : TDAbstractWritable(), TDAbstractReadable(), TDPersistentData(), value(o.value) {
        ++alive;
    }
    // Reads the bare value: the item's class tag is not part of its binary form inside the array.
    explicit TestItem(TDBinaryReader& reader) : value(reader.ReadInt()) { ++alive; }
    explicit TestItem(TDXmlReader& reader) {
        ++alive;
        // Enter and leave must stay paired, so that the reader stands on the list element again
        // when the next item is looked for. A missing V reads as 0.
        reader.EnterElement(kElementName);
        value = reader.ReadInt("V", 0);
        reader.LeaveElement();
    }
    ~TestItem() override { --alive; }
    int WriteBinary(TDBinaryWriter& writer) const override { return writer.WriteInt(value); }
    uint32_t GetClassTag() const override { return MakeClassTag("tsti"); }
    void WriteXml(TDXmlWriter& writer) const override {
        writer.BeginElement(kElementName);
        writer.WriteInt("V", value);
        writer.EndElement();
    }
    int32_t value;
};

struct TestItemArrayNames {
    static constexpr uint32_t kClassTag = MakeClassTag("tsta");
    static constexpr const char* kElementName = "Items";
};
using TestItemArray = TDMarkingArray<TestItem, TestItemArrayNames>;

TEST(MarkingArray, BinaryFormIsTheCountThenTheUntaggedItems) {
    {
        TestItemArray list;
        EXPECT_EQ(BinaryOf(list), Ints({0}));
        list.Append(new TestItem(5));
        EXPECT_EQ(list.Append(nullptr), -1); // no empty entry: nothing is counted nor written
        list.Append(new TestItem(-6));
        EXPECT_EQ(BinaryOf(list), Ints({2, 5, -6}));
        EXPECT_EQ(list.GetClassTag(), MakeClassTag("tsta"));

        TestItemArray copy(list);
        ASSERT_EQ(copy.GetCount(), 2);
        // The copy is deep: it holds items of its own at other addresses with the same values.
        EXPECT_NE(copy.GetItem(0), list.GetItem(0));
        EXPECT_EQ(copy.GetItem(1)->value, -6);

        BinaryReaderOver over(Ints({2, 7, 8}));
        TestItemArray read(over.reader);
        EXPECT_FALSE(over.reader.Failed());
        ASSERT_EQ(read.GetCount(), 2);
        EXPECT_EQ(read.GetItem(1)->value, 8);
        // Deleting item 0 (value 7) moves 8 down to index 0. One item is left, so index 1 is out
        // of range and the second call returns false.
        EXPECT_TRUE(read.DeleteItem(0));
        EXPECT_FALSE(read.DeleteItem(1));
        EXPECT_EQ(read.GetItem(0)->value, 8);
    }
    EXPECT_EQ(TestItem::alive, 0);
}

TEST(MarkingArray, DamagedCountsAreRefusedBeforeAnythingIsMade) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool failed;
        int count;
    };
    // A negative count is taken as an empty list without an error, while a count the data cannot
    // back fails the reader. 0x7FFFFFFF items of 4 bytes would take nearly 8 GiB, a product that
    // does not fit 32 bits. The last case has two bytes, too few for the count itself.
    const Case cases[] = {
        {"zero", Ints({0}), false, 0},
        {"negative count reads as empty", Ints({-3, 1, 2, 3}), false, 0},
        {"more items than bytes left", Ints({3, 1, 2}), true, 0},
        {"a count that asks for gigabytes", Ints({0x7FFFFFFF}), true, 0},
        {"no count at all", {1, 0}, true, 0},
    };
    for (const Case& c : cases) {
        BinaryReaderOver over(c.bytes);
        TestItemArray read(over.reader);
        EXPECT_EQ(over.reader.Failed(), c.failed) << c.what;
        EXPECT_EQ(read.GetCount(), c.count) << c.what;
    }
    // A refused list must not leave behind items it had begun to make.
    EXPECT_EQ(TestItem::alive, 0);
}

TEST(MarkingArray, XmlFormReadsOnlyChildrenOfTheItemName) {
    {
        TestItemArray list;
        EXPECT_EQ(XmlOf(list), "<Items/>\n");
        list.Append(new TestItem(1));
        list.Append(new TestItem(2));
        EXPECT_EQ(XmlOf(list), "<Items>\n    <Item>\n        <V>1</V>\n    </Item>\n"
                               "    <Item>\n        <V>2</V>\n    </Item>\n</Items>\n");
    }

    struct Case {
        const char* xml;
        std::vector<int32_t> values;
    };
    // Other is skipped between two items, and the 9 under After is not picked up because it lies
    // outside the list. In the second case an Item directly under Owner does not count either.
    const Case cases[] = {
        {"<Owner><Items><Item><V>3</V></Item><Other/><Item><V>4</V></Item></Items>"
         "<After><V>9</V></After></Owner>",
         {3, 4}},
        {"<Owner><Item><V>3</V></Item><After/></Owner>", {}}, // no list element
        {"<Owner><Items/><After/></Owner>", {}},
    };
    for (const Case& c : cases) {
        TDXmlDocument document;
        ASSERT_TRUE(document.Parse(c.xml));
        // The context and the document are declared before the reader that is given their
        // addresses, so they outlive it.
        TDDataReaderContext context(kCurrentFormatVersion);
        TDXmlReader reader(TDPtlObjectFactory::GetInstance(), &document, &context);
        ASSERT_TRUE(reader.EnterElement("Owner"));
        TestItemArray read(reader);
        std::vector<int32_t> values;
        for (int i = 0; i < read.GetCount(); ++i)
            values.push_back(read.GetItem(i)->value);
        EXPECT_EQ(values, c.values) << c.xml;
        // The reader is back on the owner.
        EXPECT_TRUE(reader.HasElement("After")) << c.xml;
        reader.LeaveElement();
    }
    EXPECT_EQ(TestItem::alive, 0);
}

} // namespace
