#include "german_locale.h"
#include "plugins/gridfilter/number_text.h"
#include "plugins/gridfilter/workbook.h"
#include "zip_builder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace gridfilter;

namespace {

std::string Fixture(const char* name) {
    std::ifstream in(std::string(PTL_TEST_DATA) + "/workbooks/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

WorkbookResult Read(const std::string& bytes, std::vector<WorkbookSheet>& sheets) {
    return ReadWorkbook(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), sheets);
}

using Rows = std::vector<std::vector<std::string>>;

Rows Cells(const plugin::CellGrid& grid) {
    Rows rows;
    for (int32_t r = 0; r < grid.RowCount(); ++r) {
        rows.emplace_back();
        for (int32_t c = 0; c < grid.ColumnCount(); ++c)
            rows.back().emplace_back(grid.Cell(r, c));
    }
    return rows;
}

TEST(Workbook, BothReadersGiveTheFixturesSheetsAndCells) {
    const Rows terminals = {{"Terminal", "Wire", "Count", ""},
                            {"X1:1", "W-101", "42", ""},
                            {"X1:2", "W-102", "1.5", ""},
                            {"X1:3", "", "03-15-24", "12:00:00"},
                            {"Stra\xC3\x9F" "e \xE2\x82\xAC", "a,b", "-7", "TRUE"}};
    const Rows wires = {{"Code", "Length"}, {"K1", "0.25"}, {"", ""}, {"K3", "1000000"}};
    for (const char* name : {"two_sheets.xlsx", "two_sheets.xls"}) {
        std::vector<WorkbookSheet> sheets;
        ASSERT_EQ(Read(Fixture(name), sheets), WorkbookResult::kOk) << name;
        ASSERT_EQ(sheets.size(), 2u) << name;
        EXPECT_EQ(sheets[0].name, "Terminals");
        EXPECT_EQ(sheets[1].name, "Wires");
        Rows first = Cells(sheets[0].cells);
        if (std::string(name).ends_with(".xls"))
            first[4][3] = first[4][3] == "1" ? "TRUE" : first[4][3]; // FreeXL gives booleans as 0 and 1
        EXPECT_EQ(first, terminals) << name;
        EXPECT_EQ(Cells(sheets[1].cells), wires) << name;
    }
}

TEST(Workbook, CellKindsOfHandMadeSheets) {
    std::string sheet =
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"inlineStr\"><is><t>in</t>"
        "<r><t>line</t></r></is></c></row>"
        "<row r=\"3\"><c r=\"B3\" t=\"b\"><v>0</v></c><c r=\"C3\" t=\"e\"><v>#DIV/0!</v></c>"
        "<c r=\"D3\" t=\"str\"><v>formula</v></c><c r=\"E3\"><v>1E+20</v></c>"
        "<c r=\"F3\"><v>0.1</v></c><c r=\"G3\"/></row>"
        // Cells out of order are put in order.
        "<row r=\"2\"><c r=\"B2\"><v>7</v></c><c><v>8</v></c></row>";
    std::string strings = "<si><t>zero</t></si><si><r><t>o</t></r><rPh><t>x</t></rPh>"
                          "<r><t>ne_x000D__x000A_two_x005F_x0041_ _x00e4_ _xZZ_</t></r></si>";
    std::vector<WorkbookSheet> sheets;
    ASSERT_EQ(Read(MakeZip(MinimalWorkbook(sheet, strings)), sheets), WorkbookResult::kOk);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].name, "Data");
    EXPECT_EQ(Cells(sheets[0].cells),
              (Rows{{"one\r\ntwo_x0041_ \xC3\xA4 _xZZ_", "", "inline", "", "", ""},
                    {"", "7", "8", "", "", ""},
                    {"", "FALSE", "#DIV/0!", "formula", "1E+20", "0.1"}}));
}

TEST(Workbook, TextsOfOnlyBlanksAreKept) {
    // Rich text with a run of one blank, as spreadsheet programs write it where the format
    // changes at a space, and cells whose whole text is blanks.
    std::string sheet = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
                        "<c r=\"C1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">\t </t></is></c>"
                        "</row>";
    std::string strings = "<si><r><t>Hello</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\"> </t></r>"
                          "<r><rPr><b/></rPr><t>World</t></r></si>"
                          "<si><t xml:space=\"preserve\">  </t></si>";
    std::vector<WorkbookSheet> sheets;
    ASSERT_EQ(Read(MakeZip(MinimalWorkbook(sheet, strings)), sheets), WorkbookResult::kOk);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(Cells(sheets[0].cells), (Rows{{"Hello World", "  ", "\t "}}));
}

TEST(Workbook, DamagedAndHostileFilesAreRefusedWhole) {
    const std::string good = Fixture("two_sheets.xlsx");
    const std::string xls = Fixture("two_sheets.xls");
    // A byte of the first sheet's deflated data changed: the part no longer checks.
    std::string flipped = good;
    const std::string part = "xl/worksheets/sheet1.xml";
    size_t name = flipped.find(part);
    ASSERT_NE(name, std::string::npos);
    size_t extra = uint8_t(flipped[name - 2]) | uint8_t(flipped[name - 1]) << 8;
    flipped[name + part.size() + extra + 20] ^= 0x5A;
    struct Case {
        const char* name;
        std::string bytes;
        WorkbookResult result;
    };
    const Case cases[] = {
        {"plain text", "Terminal;Wire\n", WorkbookResult::kNotAWorkbook},
        {"empty", "", WorkbookResult::kNotAWorkbook},
        {"truncated xlsx", good.substr(0, good.size() / 2), WorkbookResult::kDamaged},
        {"damaged deflate data", flipped, WorkbookResult::kDamaged},
        {"truncated xls", xls.substr(0, xls.size() / 2), WorkbookResult::kDamaged},
        {"zip without workbook", MakeZip({{"a.txt", "x"}}), WorkbookResult::kDamaged},
        {"shared string out of range",
         MakeZip(MinimalWorkbook("<row><c t=\"s\"><v>5</v></c></row>", "<si><t>a</t></si>")),
         WorkbookResult::kDamaged},
        {"negative shared string",
         MakeZip(MinimalWorkbook("<row><c t=\"s\"><v>-1</v></c></row>", "<si><t>a</t></si>")),
         WorkbookResult::kDamaged},
        {"column past the sheet",
         MakeZip(MinimalWorkbook("<row><c r=\"XFE1\"><v>1</v></c></row>")), WorkbookResult::kDamaged},
        {"row past the sheet",
         MakeZip(MinimalWorkbook("<row r=\"1048577\"><c><v>1</v></c></row>")),
         WorkbookResult::kDamaged},
        {"broken cell reference", MakeZip(MinimalWorkbook("<row><c r=\"1A\"><v>1</v></c></row>")),
         WorkbookResult::kDamaged},
        {"number that is none", MakeZip(MinimalWorkbook("<row><c><v>1x</v></c></row>")),
         WorkbookResult::kDamaged},
        {"sheet that is no XML", MakeZip([] {
             ZipParts parts = MinimalWorkbook("");
             parts[3].second = "<worksheet><sheetData>";
             return parts;
         }()),
         WorkbookResult::kDamaged},
    };
    for (const Case& c : cases) {
        std::vector<WorkbookSheet> sheets(1);
        EXPECT_EQ(Read(c.bytes, sheets), c.result) << c.name;
        EXPECT_TRUE(sheets.empty()) << c.name;
    }
}

TEST(Workbook, APartThatInflatesPastItsBoundIsRefused) {
    // About 1 MB of deflated zeros that inflate to 80 MB.
    std::string sheet = "<worksheet><sheetData>" + std::string(80 << 20, ' ') + "</sheetData></worksheet>";
    ZipParts parts = MinimalWorkbook("");
    parts[3].second = std::move(sheet);
    std::string bomb = MakeZip(parts);
    EXPECT_LT(bomb.size(), size_t(1) << 20);
    std::vector<WorkbookSheet> sheets;
    EXPECT_EQ(Read(bomb, sheets), WorkbookResult::kDamaged);
}

TEST(Workbook, CellReferences) {
    int32_t row = -1, column = -1;
    EXPECT_TRUE(ParseCellReference("A1", row, column));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 0);
    EXPECT_TRUE(ParseCellReference("XFD1048576", row, column));
    EXPECT_EQ(row, 1048575);
    EXPECT_EQ(column, 16383);
    for (const char* bad : std::vector<const char*>{"", "A", "1", "A0", "a1", "XFE1", "A1048577",
                                                     "AAAAA1", "A1 ", nullptr})
        EXPECT_FALSE(ParseCellReference(bad, row, column)) << (bad ? bad : "null");
}

TEST(NumberText, GeneralFormatAndBuiltInDates) {
    struct Case {
        double value;
        int format;
        bool date1904;
        const char* text;
    };
    const Case cases[] = {
        {42, 0, false, "42"},
        {1.5, 0, false, "1.5"},
        {-3, 0, false, "-3"},
        {0.1 + 0.2, 0, false, "0.3"},
        {1e20, 0, false, "1E+20"},
        {1e-7, 0, false, "1E-07"},
        {123456789012345678.0, 0, false, "1.23456789012346E+17"},
        {45366, 14, false, "03-15-24"},
        {45366, 15, false, "15-Mar-24"},
        {45366, 16, false, "15-Mar"},
        {45366, 17, false, "Mar-24"},
        {45366.75, 18, false, "6:00 PM"},
        {0.0000115741, 19, false, "12:00:01 AM"},
        {45366.5, 20, false, "12:00"},
        {0.99998, 21, false, "23:59:58"},
        {45366.25, 22, false, "3/15/24 6:00"},
        {60, 14, false, "02-29-00"},
        {61, 14, false, "03-01-00"},
        {1, 14, false, "01-01-00"},
        {0, 14, true, "01-01-04"},
        {43904, 14, true, "03-15-24"},
        {-1, 14, false, "-1"},
        {3e6, 14, false, "3000000"},
        {45366, 13, false, "45366"},
        {45366, 23, false, "45366"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberCellText(c.value, c.format, c.date1904), c.text) << c.value << " " << c.format;
    EXPECT_EQ(BuiltInDateFormat("MM-DD-YY"), 14);
    EXPECT_EQ(BuiltInDateFormat("m/d/yy h:mm"), 22);
    EXPECT_EQ(BuiltInDateFormat("yyyy-mm-dd"), 0);
}

TEST(NumberText, TheDecimalPointIsAPointInAnyLocale) {
    test_support::GermanCLocale german;
    if (!german.active())
        GTEST_SKIP() << "no German locale";
    EXPECT_EQ(GeneralNumberText(1.5), "1.5");
    EXPECT_EQ(GeneralNumberText(-2.5e-9), "-2.5E-09");
    std::vector<WorkbookSheet> sheets;
    ASSERT_EQ(Read(Fixture("two_sheets.xlsx"), sheets), WorkbookResult::kOk);
    EXPECT_EQ(sheets[1].cells.Cell(1, 1), "0.25");
}

} // namespace
