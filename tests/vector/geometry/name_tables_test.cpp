/*
 * Checks the tables that link small integer codes with their names, in both directions and in
 * their stored forms. Lookups by value return null when there is no name, while lookups by name
 * return a fallback passed by the caller. The XML helpers store the name and the binary helpers
 * store an integer, so the two forms treat unknown values differently. The last test changes the
 * locale of the whole process and puts it back.
 */
#include "vector_test_support.h"

#include "vector/geometry/name_tables.h"

#include <clocale>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using test_support::BinaryReaderOver;

namespace {

TEST(NameTables, RoutinesListEveryRowInOrder) {
    std::vector<std::string> rows;
    // The routine takes a plain function pointer, so the lambda cannot capture; the vector travels
    // through the user pointer instead.
    EnumVecObjectTypeNames(
        [](int8_t value, const char* name, void* user) {
            static_cast<std::vector<std::string>*>(user)->push_back(std::to_string(value) + name);
        },
        &rows);
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0], "0Undefined");
    EXPECT_EQ(rows[4], "4PolygonArea");
    EXPECT_EQ(rows[11], "11PolycurveArea");
}

// A value may have several names: 0 is found under both Default-Plotter and Roland-DXY-1150, yet
// only the first of these comes back for it. Values without a row, such as 12 for an object type,
// give null, which callers must check before using the text.
TEST(NameTables, ValueToNameTakesTheLastRowOfTheValue) {
    EXPECT_STREQ(GetDeviceModelName(0), "Default-Plotter");
    EXPECT_STREQ(GetDeviceModelName(-1), "None");
    EXPECT_STREQ(GetElementOrderName(4), "TopDown-LeftRight");
    EXPECT_STREQ(GetOrientationName(2), "180");
    EXPECT_STREQ(GetHorizontalAlignName(3), "Right");
    EXPECT_STREQ(GetVerticalAlignName(2), "Middle");
    EXPECT_STREQ(GetTextJustificationName(-1), "Undefined");
    EXPECT_STREQ(GetTextVerticalAlignmentName(1), "Center");
    EXPECT_STREQ(GetOutputDeviceKindName(1), "Engraver");
    EXPECT_STREQ(GetConturPointKindName(2), "QSpline");
    EXPECT_EQ(GetVecObjectTypeName(12), nullptr);
    EXPECT_EQ(GetConturPointKindName(0), nullptr);
}

TEST(NameTables, NameToValueIgnoresAsciiCase) {
    struct Case {
        const char* name;
        int8_t expected;
    };
    const Case models[] = {
        {"Default-Plotter", 0}, {"Roland-DXY-1150", 0}, {"qp770-a3", 14},
        {"ISEL-EP-1090", 11},   {"Unknown", 99},        {nullptr, 99},
    };
    for (const Case& c : models)
        EXPECT_EQ(FindDeviceModel(c.name, 99), c.expected) << (c.name ? c.name : "null");
    EXPECT_EQ(FindElementOrder("topdown-leftright", -5), 4);
    // The whole name has to match; the beginning of a longer name gives the fallback.
    EXPECT_EQ(FindElementOrder("TopDown", -5), -5);
    EXPECT_EQ(FindVecObjectType("POLYGONAREA", 0), 4);
    // The dotless and dotted i of Turkish are no ASCII letters.
    EXPECT_EQ(FindVecObjectType("L\xc4\xb1ne", 0), 0);
}

TEST(NameTables, XmlAndBinaryForms) {
    TDXmlWriter writer;
    writer.BeginElement("R");
    WriteElementOrderAttribute(writer, "ElementOrder", 4);
    WriteVecObjectTypeAttribute(writer, "Type", 42); // no name: empty text
    writer.EndElement();
    const std::string text = writer.Print();
    EXPECT_NE(text.find("<ElementOrder>TopDown-LeftRight</ElementOrder>"), std::string::npos);
    EXPECT_NE(text.find("<Type/>"), std::string::npos) << text;

    TDXmlDocument document;
    ASSERT_TRUE(document.Parse(text));
    TDXmlReader reader(nullptr, &document, nullptr);
    reader.EnterElement("R");
    EXPECT_EQ(ReadElementOrderAttribute(reader, "ElementOrder", -1), 4);
    // The empty text written for 42 matches no name, so the fallback 7 comes back and the original
    // number is lost.
    EXPECT_EQ(ReadVecObjectTypeAttribute(reader, "Type", 7), 7);
    EXPECT_EQ(ReadElementOrderAttribute(reader, "Missing", -1), -1);

    TDBinaryBufferWriter binary(kCurrentFormatVersion);
    WriteOrientationInt(binary, -1);
    // Stored low byte first, this value is 02 FF 34 12. Only the 02 counts when it is read, so the
    // upper three bytes may hold anything.
    binary.WriteInt(0x1234FF02);
    const std::vector<uint8_t> bytes(binary.GetData(), binary.GetData() + binary.GetSize());
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0xFF, 0x34, 0x12}));
    BinaryReaderOver over(bytes);
    EXPECT_EQ(ReadOrientationInt(over.reader), -1);
    EXPECT_EQ(ReadOrientationInt(over.reader), 2); // the low byte
}

} // namespace

namespace {

TEST(NameTables, NamesMatchUnderATurkishLocale) {
    // The text is copied at once because a later setlocale call may overwrite the buffer that the
    // returned pointer refers to.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "tr_TR.UTF-8"))
        GTEST_SKIP() << "no Turkish locale on this machine";
    // The dotted capital I of the Turkish locale must not keep "LINE" from "Line".
    EXPECT_EQ(FindVecObjectType("LINE", 0), kVecLine);
    EXPECT_EQ(FindVecObjectType("bspline", 0), kVecBSpline);
    EXPECT_EQ(FindDeviceModel("ISEL-CPM-2018", -1), 12);
    std::setlocale(LC_ALL, old.c_str());
}

} // namespace
