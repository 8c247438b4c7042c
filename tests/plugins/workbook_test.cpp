/*
 * Feeds workbook bytes, taken from fixture files or from zip archives built in memory, to
 * ReadWorkbook and compares the result code, the sheet names and the cell texts with what is
 * expected. Fixture or MakeZip supplies the bytes, Read passes them on, and Cells turns a sheet's
 * grid into nested vectors that a single assertion can compare. The tests after those call the
 * helpers for cell references, number text and date formats directly, without a workbook around
 * them. The last test repeats part of both under a German locale.
 */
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

// A file that cannot be opened gives an empty string, which ReadWorkbook answers with
// kNotAWorkbook, so a missing fixture shows up as a wrong result code and not as a file error.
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

// Each row is copied over the grid's full width, so a short row is padded with empty strings and a
// comparison also checks the number of columns. A grid without rows gives an empty Rows.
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
    // The fourth column exists only because X1:3 and the last row fill it; the other rows are
    // padded. The last name is split into two literals since a hex escape takes every hex digit
    // that follows: written in one piece, \x9F would swallow the "e".
    const Rows terminals = {{"Terminal", "Wire", "Count", ""},
                            {"X1:1", "W-101", "42", ""},
                            {"X1:2", "W-102", "1.5", ""},
                            {"X1:3", "", "03-15-24", "12:00:00"},
                            {"Stra\xC3\x9F"
                             "e \xE2\x82\xAC",
                             "a,b", "-7", "TRUE"}};
    // The empty third row lies between filled ones and has to keep its place, or K3 would move up.
    const Rows wires = {{"Code", "Length"}, {"K1", "0.25"}, {"", ""}, {"K3", "1000000"}};
    for (const char* name : {"two_sheets.xlsx", "two_sheets.xls"}) {
        std::vector<WorkbookSheet> sheets;
        ASSERT_EQ(Read(Fixture(name), sheets), WorkbookResult::kOk) << name;
        ASSERT_EQ(sheets.size(), 2u) << name;
        EXPECT_EQ(sheets[0].name, "Terminals");
        EXPECT_EQ(sheets[1].name, "Wires");
        EXPECT_EQ(Cells(*sheets[0].cells), terminals) << name;
        EXPECT_EQ(Cells(*sheets[1].cells), wires) << name;
    }
}

TEST(Workbook, CellKindsOfHandMadeSheets) {
    // A1 takes shared string 1, the second one, and C1 joins its plain text and its run to
    // "inline". Row 3 stands before row 2, and the cell without a reference follows B2, so 8 lands
    // in C2. G3 has no value and must not widen the grid, which ends at F with six columns.
    std::string sheet =
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"inlineStr\"><is><t>in</t>"
        "<r><t>line</t></r></is></c></row>"
        "<row r=\"3\"><c r=\"B3\" t=\"b\"><v>0</v></c><c r=\"C3\" t=\"e\"><v>#DIV/0!</v></c>"
        "<c r=\"D3\" t=\"str\"><v>formula</v></c><c r=\"E3\"><v>1E+20</v></c>"
        "<c r=\"F3\"><v>0.1</v></c><c r=\"G3\"/></row>"
        // Cells out of order are put in order.
        "<row r=\"2\"><c r=\"B2\"><v>7</v></c><c><v>8</v></c></row>";
    // The phonetic text "x" in rPh is left out, so the runs join to "one...". _x000D_ and _x000A_
    // become CR and LF. _x005F_ is an escaped underscore, so the x0041_ after it stays text and
    // does not become "A"; _xZZ_ has no four hex digits and stays as written.
    std::string strings = "<si><t>zero</t></si><si><r><t>o</t></r><rPh><t>x</t></rPh>"
                          "<r><t>ne_x000D__x000A_two_x005F_x0041_ _x00e4_ _xZZ_</t></r></si>";
    std::vector<WorkbookSheet> sheets;
    ASSERT_EQ(Read(MakeZip(MinimalWorkbook(sheet, strings)), sheets), WorkbookResult::kOk);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].name, "Data");
    EXPECT_EQ(Cells(*sheets[0].cells),
              (Rows{{"one\r\ntwo_x0041_ \xC3\xA4 _xZZ_", "", "inline", "", "", ""},
                    {"", "7", "8", "", "", ""},
                    {"", "FALSE", "#DIV/0!", "formula", "1E+20", "0.1"}}));
}

TEST(Workbook, TextsOfOnlyBlanksAreKept) {
    // Rich text with a run of one blank, as spreadsheet programs write it where the format
    // changes at a space, and cells whose whole text is blanks.
    std::string sheet =
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
        "<c r=\"C1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">\t </t></is></c>"
        "</row>";
    // String 0 has three runs, and losing the middle one would give "HelloWorld". String 1 is two
    // blanks and must not collapse to an empty cell.
    std::string strings =
        "<si><r><t>Hello</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\"> </t></r>"
        "<r><rPr><b/></rPr><t>World</t></r></si>"
        "<si><t xml:space=\"preserve\">  </t></si>";
    std::vector<WorkbookSheet> sheets;
    ASSERT_EQ(Read(MakeZip(MinimalWorkbook(sheet, strings)), sheets), WorkbookResult::kOk);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(Cells(*sheets[0].cells), (Rows{{"Hello World", "  ", "\t "}}));
}

TEST(Workbook, DamagedFilesKeepWhatCouldBeRead) {
    const std::string good = Fixture("two_sheets.xlsx");
    const std::string xls = Fixture("two_sheets.xls");
    // A byte of the first sheet's deflated data changed: the part no longer checks.
    const std::string flipped = DamagePart(good, "xl/worksheets/sheet1.xml");
    // DamagePart returns its input when it does not find the part, and then the case below would
    // test an intact file.
    ASSERT_NE(flipped, good);
    // Hand-made sheets: a good cell, then one that cannot be read; only that one is lost.
    auto oneBad = [](const std::string& bad) {
        // The bad cell comes between two good ones: A1 before it and B2 in the next row, which
        // also needs shared string 0. This shows that reading goes on after the loss.
        return MakeZip(MinimalWorkbook("<row r=\"1\"><c r=\"A1\"><v>7</v></c>" + bad +
                                           "</row>"
                                           "<row r=\"2\"><c r=\"B2\" t=\"s\"><v>0</v></c></row>",
                                       "<si><t>a</t></si>"));
    };
    // Two columns wide: a lost C1 must not leave a third, empty column behind.
    const Rows kept = {{"7", ""}, {"", "a"}};
    // An empty sheets list means that no sheet is returned at all, whereas an empty Rows inside it
    // stands for a sheet that is listed but has no cells.
    struct Case {
        const char* name;
        std::string bytes;
        WorkbookResult result;
        std::vector<Rows> sheets;
    };
    // The truncated archive has lost the directory at its end, so no sheet is found. With the
    // flipped byte only the first sheet is emptied and the second is still read whole. The limits
    // are passed by exactly one: XFE is column 16,385 where XFD, 16,384, is the last, and row
    // 1048577 follows the last row, 1048576.
    const Case cases[] = {
        {"plain text", "Terminal;Wire\n", WorkbookResult::kNotAWorkbook, {}},
        {"empty", "", WorkbookResult::kNotAWorkbook, {}},
        {"truncated xlsx", good.substr(0, good.size() / 2), WorkbookResult::kDamaged, {}},
        {"damaged deflate data of the first sheet",
         flipped,
         WorkbookResult::kDamaged,
         {{}, {{"Code", "Length"}, {"K1", "0.25"}, {"", ""}, {"K3", "1000000"}}}},
        {"zip without workbook", MakeZip({{"a.txt", "x"}}), WorkbookResult::kDamaged, {}},
        {"shared string out of range",
         oneBad("<c r=\"C1\" t=\"s\"><v>5</v></c>"),
         WorkbookResult::kDamaged,
         {kept}},
        {"negative shared string",
         oneBad("<c r=\"C1\" t=\"s\"><v>-1</v></c>"),
         WorkbookResult::kDamaged,
         {kept}},
        {"column past the sheet",
         oneBad("<c r=\"XFE1\"><v>1</v></c>"),
         WorkbookResult::kDamaged,
         {kept}},
        {"broken cell reference",
         oneBad("<c r=\"1A\"><v>1</v></c>"),
         WorkbookResult::kDamaged,
         {kept}},
        {"number that is none",
         oneBad("<c r=\"C1\"><v>1x</v></c>"),
         WorkbookResult::kDamaged,
         {kept}},
        {"boolean that is none",
         oneBad("<c r=\"C1\" t=\"b\"><v>2</v></c>"),
         WorkbookResult::kDamaged,
         {kept}},
        {"row past the sheet",
         MakeZip(MinimalWorkbook("<row r=\"1\"><c><v>7</v></c></row><row r=\"1048577\"><c><v>1</v>"
                                 "</c></row>")),
         WorkbookResult::kDamaged,
         {{{"7"}}}},
        {"sheet that is no XML",
         MakeZip([] {
             // Index 3 is the sheet's part in the order MinimalWorkbook lists them. Both elements
             // are left open, so the XML ends too early, yet the sheet stays in the list with an
             // empty grid.
             ZipParts parts = MinimalWorkbook("");
             parts[3].second = "<worksheet><sheetData>";
             return parts;
         }()),
         WorkbookResult::kDamaged,
         {{}}},
    };
    for (const Case& c : cases) {
        // Starts with one leftover sheet, so the cases that expect none also prove that
        // ReadWorkbook clears the vector it is given.
        std::vector<WorkbookSheet> sheets(1);
        EXPECT_EQ(Read(c.bytes, sheets), c.result) << c.name;
        // The sizes must agree before the loop indexes both lists; a mismatch ends the whole test,
        // while a wrong result code above lets the other cases run.
        ASSERT_EQ(sheets.size(), c.sheets.size()) << c.name;
        for (size_t i = 0; i < sheets.size(); ++i)
            EXPECT_EQ(Cells(*sheets[i].cells), c.sheets[i]) << c.name << " " << i;
    }
    // A truncated .xls is refused, and the helper that read it is gone.
    std::vector<WorkbookSheet> sheets;
    EXPECT_EQ(Read(xls.substr(0, xls.size() / 2), sheets), WorkbookResult::kDamaged);
}

TEST(Workbook, AnXlsFileThatMakesFreeXlOverrunIsReadOutsideThisProcess) {
    // damaged_overread.xls is two_sheets.xls changed by the fuzzer: FreeXL reads far past a
    // stack buffer on it. The helper program reads it; this process goes on. Under the address
    // sanitizer the helper ends at the overrun and the workbook is damaged.
    std::vector<WorkbookSheet> sheets;
    WorkbookResult result = Read(Fixture("damaged_overread.xls"), sheets);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(result, WorkbookResult::kDamaged);
    EXPECT_TRUE(sheets.empty());
#else
    // Without the sanitizer the effect of the overrun is not defined, so success and damage both
    // pass; only a file not recognised as a workbook fails.
    EXPECT_NE(result, WorkbookResult::kNotAWorkbook);
#endif
}

TEST(Workbook, NumbersWithBlanksAroundThemAsTheXmlNumberTypeAllows) {
    // leading_blanks.xlsx is two_sheets.xlsx with every value written "<v> 42</v>" (see
    // make_fixtures.sh); it reads cell for cell as the original.
    std::vector<WorkbookSheet> original, blanks;
    // Comparing the two files with each other keeps this test independent of the fixtures' actual
    // cell texts.
    ASSERT_EQ(Read(Fixture("two_sheets.xlsx"), original), WorkbookResult::kOk);
    ASSERT_EQ(Read(Fixture("leading_blanks.xlsx"), blanks), WorkbookResult::kOk);
    ASSERT_EQ(blanks.size(), 2u);
    EXPECT_EQ(Cells(*blanks[0].cells), Cells(*original[0].cells));
    EXPECT_EQ(Cells(*blanks[1].cells), Cells(*original[1].cells));

    // Blanks are allowed around the row number, the shared string index and the boolean as well as
    // around numbers. The tab and line feed around 1.5E1 are dropped and it reads as 15; the plus
    // sign of +2 goes, and .5 gains its leading zero.
    std::string sheet =
        "<row r=\" 1\"><c r=\"A1\"><v>\t1.5E1\n</v></c><c r=\"B1\"><v>+2</v></c>"
        "<c r=\"C1\"><v>.5</v></c><c r=\"D1\"><v>-0.25 </v></c>"
        "<c r=\"E1\" t=\"s\"><v> 0 </v></c><c r=\"F1\" t=\"b\"><v> true</v></c></row>";
    std::vector<WorkbookSheet> sheets;
    ASSERT_EQ(Read(MakeZip(MinimalWorkbook(sheet, "<si><t>a</t></si>")), sheets),
              WorkbookResult::kOk);
    EXPECT_EQ(Cells(*sheets[0].cells), (Rows{{"15", "2", "0.5", "-0.25", "a", "TRUE"}}));
    // strtod would accept inf, nan and 0x10, so a reader that relied on it alone would let them
    // through. The empty string stands for a v element without text, which is damage, unlike a
    // cell with no v element at all.
    for (const char* bad : {"inf", "nan", "1 2", "0x10", "", "+-1", "1e", "e1", "."}) {
        std::vector<WorkbookSheet> lost;
        // Neither cell has a reference, so their places come from counting. The lost first cell
        // still takes up column A, which leaves the 3 in B.
        std::string cell = std::string("<row><c><v>") + bad + "</v></c><c><v>3</v></c></row>";
        EXPECT_EQ(Read(MakeZip(MinimalWorkbook(cell)), lost), WorkbookResult::kDamaged) << bad;
        ASSERT_EQ(lost.size(), 1u);
        EXPECT_EQ(Cells(*lost[0].cells), (Rows{{"", "3"}})) << bad;
    }
}

// The expected values follow from the formulas: A1 is 6, so A1*7 is 42 and C1/4 is 10.5, and A2+1
// is the day after 03-15-24. Dates and times come out in fixed built-in forms and not in the
// workbook's own format, so a time in "hh:mm" reads 18:00:00, with seconds.
TEST(Workbook, FormulaResultsBooleansAndDatesOfTheWorkbooksOwnFormats) {
    // results.* were written by Gnumeric's ssconvert, results_lo.* by LibreOffice from
    // results.xlsx (see make_fixtures.sh): formulas =A1/0, =A1*7, ="W-"&A1, =A1>1, =A1<1,
    // =A2+1, =NA(), =C1/4 with their cached results, the constants TRUE and FALSE, and dates
    // and times in the formats "yyyy-mm-dd", "hh:mm" and "yyyy-mm-dd hh:mm" (LibreOffice
    // writes them escaped, "yyyy\-mm\-dd"), a number in "0.00".
    const Rows results = {
        {"6", "#DIV/0!", "42", "W-6", "TRUE", "TRUE", "FALSE", "FALSE"},
        {"03-15-24", "03-16-24", "18:00:00", "3/15/24 12:00", "#N/A", "1.25", "10.5", ""}};
    // Both file types from both programs are held to one expectation, so a difference in how a
    // program stores a format or a cached result shows here.
    for (const char* name : {"results.xlsx", "results.xls", "results_lo.xlsx", "results_lo.xls"}) {
        std::vector<WorkbookSheet> sheets;
        ASSERT_EQ(Read(Fixture(name), sheets), WorkbookResult::kOk) << name;
        ASSERT_EQ(sheets.size(), 2u) << name;
        EXPECT_EQ(sheets[0].name, "Results") << name;
        EXPECT_EQ(Cells(*sheets[0].cells), results) << name;
        EXPECT_EQ(Cells(*sheets[1].cells), (Rows{{"x"}})) << name;
    }
}

TEST(Workbook, SheetsNamingOnePartShareItsCellsAndTheWorkbookIsBounded) {
    // 24 sheets that name one part with a cell in the last column of each of 1,024 rows: read
    // once, the cells shared, the rows kept sparse.
    std::string rows, fullRows;
    // Both variants put a 1 in the last column, XFD. The full rows also have a 0 in column A, so
    // each of them stretches over all 16,384 columns.
    for (int row = 1; row <= 1024; ++row) {
        std::string r = std::to_string(row);
        rows += "<row r=\"" + r + "\"><c r=\"XFD" + r + "\"><v>1</v></c></row>";
        fullRows += "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>0</v></c><c r=\"XFD" + r +
                    "\"><v>1</v></c></row>";
    }
    // Builds a workbook of 24 sheets from the one-sheet workbook by rewriting its sheet list and
    // relationships. With onePart set, every sheet points to sheet1.xml; otherwise sheet i gets a
    // part of its own with the same content.
    auto sheets24 = [&](bool onePart, const std::string& rows) {
        ZipParts parts = MinimalWorkbook(rows);
        std::string list, rels;
        for (int i = 1; i <= 24; ++i) {
            std::string n = std::to_string(onePart ? 1 : i);
            // The ids run from rId11 to rId34, clear of the rId1 and rId2 that MinimalWorkbook
            // already uses.
            list += "<sheet name=\"S" + std::to_string(i) + "\" sheetId=\"" + std::to_string(i) +
                    "\" r:id=\"rId" + std::to_string(i + 10) + "\"/>";
            rels += "<Relationship Id=\"rId" + std::to_string(i + 10) +
                    "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                    "worksheet\" Target=\"worksheets/sheet" +
                    n + ".xml\"/>";
            // The first part is already there from MinimalWorkbook, and adding it again would put
            // the same name in the list twice.
            if (!onePart && i > 1)
                parts.push_back({"xl/worksheets/sheet" + n + ".xml", parts[3].second});
        }
        // The blank in "<sheet " keeps the search from stopping at the enclosing "<sheets>"
        // element.
        parts[1].second.replace(parts[1].second.find("<sheet "),
                                parts[1].second.find("</sheets>") - parts[1].second.find("<sheet "),
                                list);
        // A replacement of length 0 only inserts, so the relationships already there, the shared
        // strings among them, stay.
        parts[2].second.replace(parts[2].second.find("</Relationships>"), 0, rels);
        return MakeZip(parts);
    };
    std::string shared = sheets24(true, rows);
    EXPECT_LT(shared.size(), size_t(16) << 10);
    std::vector<WorkbookSheet> sheets;
    ASSERT_EQ(Read(shared, sheets), WorkbookResult::kOk);
    ASSERT_EQ(sheets.size(), 24u);
    EXPECT_EQ(sheets[23].name, "S24");
    // Compares the pointers and not the contents: both sheets must hold the very same grid.
    EXPECT_EQ(sheets[23].cells, sheets[0].cells);
    EXPECT_EQ(sheets[0].cells->RowCount(), 1024);
    // XFD1024 counted from zero is row 1023, column 16383.
    EXPECT_EQ(sheets[0].cells->Cell(1023, 16383), "1");

    // A cell left of the only filled one in its row reads as empty.
    EXPECT_EQ(sheets[0].cells->Cell(1023, 0), "");
    // With separate parts nothing can be shared, yet 24 grids of sparse rows still stay within the
    // bound.
    ASSERT_EQ(Read(sheets24(false, rows), sheets), WorkbookResult::kOk);
    EXPECT_EQ(sheets[23].cells->Cell(1023, 16383), "1");

    // Rows filled from the first to the last column in 24 parts of their own pass the
    // workbook's bound after the first: that sheet stays whole, the rest is left out.
    ASSERT_EQ(Read(sheets24(false, fullRows), sheets), WorkbookResult::kTooLarge);
    // The bound cannot be a count of filled cells: the sparse workbook above passed with 24 times
    // 1,024, or 24,576, while two full sheets have only 4,096. What differs is the stretch between
    // the first and last cell of a row. Sheets left out are still listed, with empty grids.
    ASSERT_EQ(sheets.size(), 24u);
    EXPECT_EQ(sheets[0].cells->Cell(1023, 16383), "1");
    EXPECT_EQ(sheets[1].cells->RowCount(), 0);
    EXPECT_EQ(sheets[23].cells->RowCount(), 0);
}

TEST(Workbook, APartThatInflatesPastItsBoundIsRefused) {
    // About 1 MB of deflated zeros that inflate to 80 MB.
    std::string sheet =
        "<worksheet><sheetData>" + std::string(80 << 20, ' ') + "</sheetData></worksheet>";
    // The sheet's part is replaced whole, because the blanks must lie inside well-formed XML; its
    // syntax then gives no reason to refuse it.
    ZipParts parts = MinimalWorkbook("");
    parts[3].second = std::move(sheet);
    std::string bomb = MakeZip(parts);
    // The archive itself is below 1 MiB, so a check of the file's size alone would not notice the
    // 80 MiB inside.
    EXPECT_LT(bomb.size(), size_t(1) << 20);
    std::vector<WorkbookSheet> sheets;
    EXPECT_EQ(Read(bomb, sheets), WorkbookResult::kDamaged);
}

TEST(Workbook, CellReferences) {
    // Set to -1, which no valid reference gives, so a parse that returns true without filling them
    // in is noticed.
    int32_t row = -1, column = -1;
    EXPECT_TRUE(ParseCellReference("A1", row, column));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 0);
    // Letters count in base 26 with A as 1: X, F, D give 24*676 + 6*26 + 4 = 16384, which is index
    // 16383.
    EXPECT_TRUE(ParseCellReference("XFD1048576", row, column));
    EXPECT_EQ(row, 1048575);
    EXPECT_EQ(column, 16383);
    // Rows count from 1, so A0 is refused, and so are small letters and a trailing blank. The
    // vector type is spelled out because a braced list that mixes literals and nullptr has no type
    // to deduce.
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
    // General text keeps 15 significant digits, so 0.1 + 0.2 gives 0.3. Times are fractions of a
    // day: 0.99998 * 86400 is 86398.27 seconds, or 23:59:58. Serial 60 is the 29 February 1900
    // that spreadsheets count although it never was. The 1904 system starts 1,462 days later, so
    // 43904 there and 45366 here are the same day. Serials outside the date range, and formats 13
    // and 23 on either side of the date formats, fall back to General.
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
        EXPECT_EQ(NumberCellText(c.value, c.format, c.date1904), c.text)
            << c.value << " " << c.format;
    // Letter case does not matter, but the code must match a built-in one: "yyyy-mm-dd" gives 0
    // here, although DateFormatOfCode below takes it as a date.
    EXPECT_EQ(BuiltInDateFormat("MM-DD-YY"), 14);
    EXPECT_EQ(BuiltInDateFormat("m/d/yy h:mm"), 22);
    EXPECT_EQ(BuiltInDateFormat("yyyy-mm-dd"), 0);
}

TEST(NumberText, FormatsThatShowDatesAndTimes) {
    struct Case {
        const char* code;
        int format;
    };
    // Codes are reduced to a few formats: 14 for a date, 21 for a time, 18 for a time with AM/PM,
    // 22 for both date and time, 0 for neither. An m counts as minutes in "mm:ss" and as a month
    // in "mmm yy". Letters in brackets, in quotes or after a backslash are no date letters, so the
    // d of [Red], "days" and \d is passed over.
    const Case cases[] = {
        {"yyyy-mm-dd", 14},
        {"yyyy\\-mm\\-dd", 14},
        {"dd/mm/yyyy", 14},
        {"mmm yy", 14},
        {"[$-407]d. mmmm yyyy", 14},
        {"hh:mm", 21},
        {"[h]:mm:ss", 21},
        {"mm:ss", 21},
        {"h:mm AM/PM", 18},
        {"hh:mm a/p", 21},
        {"yyyy-mm-dd hh:mm", 22},
        {"m/d/yy h:mm", 22},
        {"[Red]dd.mm.yy;@", 14},
        {"General", 0},
        {"0.00", 0},
        {"#,##0 \"days\"", 0},
        {"0.0 \\d", 0},
        {"0.00E+00", 0},
        {"[Blue]0;[Red]-0", 0},
        {"_-* #,##0_-", 0},
        {"@", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateFormatOfCode(c.code), c.format) << c.code;
    // Here the input is a format number: 46 is reduced to the time format 21 and 31 to the date
    // format 14, while 2 and 49 show no date.
    EXPECT_EQ(BuiltInDateFormatOf(14), 14);
    EXPECT_EQ(BuiltInDateFormatOf(22), 22);
    EXPECT_EQ(BuiltInDateFormatOf(46), 21);
    EXPECT_EQ(BuiltInDateFormatOf(31), 14);
    EXPECT_EQ(BuiltInDateFormatOf(2), 0);
    EXPECT_EQ(BuiltInDateFormatOf(49), 0);
}

TEST(NumberText, TheDecimalPointIsAPointInAnyLocale) {
    // Stays in scope to the end of the test, so the reading of the workbook below also runs under
    // this locale.
    test_support::GermanCLocale german;
    if (!german.active())
        GTEST_SKIP() << "no German locale";
    EXPECT_EQ(GeneralNumberText(1.5), "1.5");
    EXPECT_EQ(GeneralNumberText(-2.5e-9), "-2.5E-09");
    std::vector<WorkbookSheet> sheets;
    // Covers parsing as well as printing: where the comma is the decimal sign, a locale-bound
    // parse of 0.25 would stop at the point.
    ASSERT_EQ(Read(Fixture("two_sheets.xlsx"), sheets), WorkbookResult::kOk);
    EXPECT_EQ(sheets[1].cells->Cell(1, 1), "0.25");
}

} // namespace
