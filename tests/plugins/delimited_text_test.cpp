/*
 * Checks how bytes of a delimited text file become rows of UTF-8 cells. Read parses into a fresh
 * grid, checks the result code and hands the grid to Cells, which turns it into nested lists for
 * comparison. The tests go from line ends and quoting over the choice of encoding to odd bytes,
 * sheets that are too large and the memory a parse asks for. Tests that need the grid itself call
 * ReadDelimitedText directly, and some use one grid again to show that a new parse replaces the
 * old content.
 */
#include "failing_allocation.h"
#include "plugins/common/cell_grid.h"
#include "plugins/textfilter/delimited_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using plugin::CellGrid;
using textfilter::DelimitedResult;
using textfilter::ReadDelimitedText;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Each row is read up to the width of the widest one, and a short row gives "" there. That is why
// "a;b\nc" is expected as {"c", ""} in its second row.
Rows Cells(const CellGrid& grid) {
    Rows rows;
    for (int32_t r = 0; r < grid.RowCount(); ++r) {
        rows.emplace_back();
        for (int32_t c = 0; c < grid.ColumnCount(); ++c)
            rows.back().emplace_back(grid.Cell(r, c));
    }
    return rows;
}

Rows Read(const std::string& bytes, uint8_t separator,
          DelimitedResult expected = DelimitedResult::kOk) {
    CellGrid grid;
    EXPECT_EQ(ReadDelimitedText(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                separator, grid),
              expected);
    return Cells(grid);
}

TEST(DelimitedText, LinesFieldsAndQuotes) {
    struct Case {
        const char* name;
        std::string bytes;
        uint8_t separator;
        Rows rows;
    };
    // CR, LF and CRLF each end one line, and an end after the last line adds no further row. A
    // quote opens a quoted field only at the field's start; inside it separators and line ends are
    // text, and a doubled quote stands for one. An empty line is still a row.
    const Case cases[] = {
        {"line ends",
         "a,b\r\nc,d\re,f\ng,h\n",
         ',',
         {{"a", "b"}, {"c", "d"}, {"e", "f"}, {"g", "h"}}},
        {"no final line end", "a;b\nc", ';', {{"a", "b"}, {"c", ""}}},
        {"empty fields and lines", ",\n\nx,,", ',', {{"", "", ""}, {"", "", ""}, {"x", "", ""}}},
        {"other separator is text", "a,b;c", ';', {{"a,b", "c"}}},
        {"tab", "1\t2\t3", '\t', {{"1", "2", "3"}}},
        {"quoted separators and breaks",
         "\"a,b\",\"c\r\nd\"\ne",
         ',',
         {{"a,b", "c\r\nd"}, {"e", ""}}},
        {"doubled quotes", "\"say \"\"hi\"\"\",x", ',', {{"say \"hi\"", "x"}}},
        {"quote inside plain field", "ab\"c,d", ',', {{"ab\"c", "d"}}},
        {"text after closing quote", "\"ab\"cd,e", ',', {{"abcd", "e"}}},
        {"unclosed quote runs to the end", "\"ab,c\nd", ',', {{"ab,c\nd"}}},
        {"empty quoted field", "\"\",x", ',', {{"", "x"}}},
        {"mixed line ends after a quoted break",
         "\"x\ny\"\rz\r\n\nw\r",
         ',',
         {{"x\ny"}, {"z"}, {""}, {"w"}}},
        {"nothing", "", ',', {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.bytes, c.separator), c.rows) << c.name;
}

TEST(DelimitedText, Utf8WithOrWithoutMarkElseWindows1252) {
    // UTF-8, its byte-order mark dropped.
    EXPECT_EQ(Read("\xEF\xBB\xBF\xC3\xA4,\xE2\x82\xAC", ','), (Rows{{"\xC3\xA4", "\xE2\x82\xAC"}}));
    // No mark is needed: the bytes are taken as UTF-8 because they are valid as such.
    EXPECT_EQ(Read("\xC3\xA4;b", ';'), (Rows{{"\xC3\xA4", "b"}}));
    // Not valid UTF-8: every byte is a Windows-1252 character.
    EXPECT_EQ(Read("\xE4,\x80,\xEF\xBB\xBF", ','),
              (Rows{{"\xC3\xA4", "\xE2\x82\xAC", "\xC3\xAF\xC2\xBB\xC2\xBF"}}));
    // Inside long runs of ASCII, which are checked many bytes at a time.
    const std::string run(37, 'a');
    // The character starts at offset 37, which is no multiple of 8 or 16, so it lies within a
    // block of such a size rather than at its start.
    EXPECT_EQ(Read(run + "\xC3\xA4" + run, ';'), (Rows{{run + "\xC3\xA4" + run}}));
    // The one byte that is not UTF-8 decides for the whole text, however much ASCII surrounds it.
    EXPECT_EQ(Read(run + "\xE4" + run, ';'), (Rows{{run + "\xC3\xA4" + run}}));
    // Overlong forms and surrogates are not UTF-8.
    EXPECT_EQ(Read("\xC0\xAF", ','), (Rows{{"\xC3\x80\xC2\xAF"}}));
    // These three bytes have the shape of a UTF-8 character but would encode the surrogate U+D800,
    // so they are read singly as three Windows-1252 characters, the last of them the euro sign.
    EXPECT_EQ(Read("\xED\xA0\x80", ','), (Rows{{"\xC3\xAD\xC2\xA0\xE2\x82\xAC"}}));
    // A separator outside ASCII splits at its character, not inside other characters.
    EXPECT_EQ(Read("a\xC2\xA7"
                   "b\xC3\xA7"
                   "c",
                   0xA7),
              (Rows{{"a", "b\xC3\xA7"
                          "c"}}));
    // Here the lone byte makes the text Windows-1252, and the same separator value matches it
    // directly.
    EXPECT_EQ(Read("a\xA7"
                   "b",
                   0xA7),
              (Rows{{"a", "b"}}));
}

TEST(DelimitedText, HostileBytesAreReadWithoutOverrun) {
    // The length is given because a string made from the bare literal would end at the first NUL.
    std::string nul("a\0b,\0", 5);
    Rows rows = Read(nul, ',');
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], std::string("a\0b", 3));
    EXPECT_EQ(rows[0][1], std::string("\0", 1));

    std::string longLine(3 << 20, 'x');
    longLine += ",y";
    rows = Read(longLine, ',');
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].size(), size_t(3 << 20));
    EXPECT_EQ(rows[0][1], "y");

    // The odd factor makes the low byte run through all 256 values before it repeats, so 4096
    // steps give each value 16 times in a scattered order: 0, 239, 222 and so on.
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary.push_back(char((i * 7919) & 0xFF));
    CellGrid grid;
    EXPECT_EQ(ReadDelimitedText(reinterpret_cast<const uint8_t*>(binary.data()), binary.size(), ',',
                                grid),
              DelimitedResult::kOk);
    EXPECT_GT(grid.RowCount(), 0);
    // A null pointer counts as an empty text whatever length comes with it. The grid still holds
    // the rows of the parse above, so the zero rows show that they were cleared.
    EXPECT_EQ(ReadDelimitedText(nullptr, 10, ',', grid), DelimitedResult::kOk);
    EXPECT_EQ(grid.RowCount(), 0);
}

TEST(DelimitedText, CellsPastTheSheetAreLeftOutAndReported) {
    // That many commas make kMaxColumns + 6 fields. The six beyond the limit are left out, but
    // reading goes on, and "next" still lands in the second row.
    std::string wide(CellGrid::kMaxColumns + 5, ',');
    wide += "\nnext";
    CellGrid grid;
    EXPECT_EQ(
        ReadDelimitedText(reinterpret_cast<const uint8_t*>(wide.data()), wide.size(), ',', grid),
        DelimitedResult::kTooManyCells);
    EXPECT_EQ(grid.ColumnCount(), CellGrid::kMaxColumns);
    ASSERT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cell(1, 0), "next");

    // Each line end makes one empty row, so three rows more than the sheet can hold are offered.
    std::string tall(size_t(CellGrid::kMaxRows) + 3, '\n');
    EXPECT_EQ(
        ReadDelimitedText(reinterpret_cast<const uint8_t*>(tall.data()), tall.size(), ',', grid),
        DelimitedResult::kTooManyCells);
    EXPECT_EQ(grid.RowCount(), CellGrid::kMaxRows);
}

} // namespace

namespace {

TEST(DelimitedText, AFileOfSeparatorsCostsLittleMoreThanItsText) {
    // 2 MB of separators: runs of empty cells take one entry each, so no block of twice the
    // file's size is ever asked for.
    std::string separators;
    // Each line has 1000 separators and thus 1001 empty cells. With the last line the text is 2000
    // * 1001 + 4 = 2,002,004 bytes long.
    for (int line = 0; line < 2000; ++line)
        separators += std::string(1000, ';') + "\n";
    separators += "x;;y";
    CellGrid grid;
    {
        // The text is built before this object exists, so its own growth is not counted. Requests
        // of 4,004,008 bytes or more fail until the block ends.
        FailingAllocations failing(2 * separators.size());
        EXPECT_EQ(ReadDelimitedText(reinterpret_cast<const uint8_t*>(separators.data()),
                                    separators.size(), ';', grid),
                  DelimitedResult::kOk);
        // The result code alone would not tell whether a request was refused and then coped with,
        // so the count is checked too.
        EXPECT_EQ(FailingAllocations::Failed(), 0u);
    }
    EXPECT_EQ(grid.RowCount(), 2001);
    EXPECT_EQ(grid.ColumnCount(), 1001);
    EXPECT_EQ(grid.Cell(1999, 1000), "");
    EXPECT_EQ(grid.Cell(2000, 0), "x");
    EXPECT_EQ(grid.Cell(2000, 1), "");
    EXPECT_EQ(grid.Cell(2000, 2), "y");
    EXPECT_EQ(grid.Cell(2000, 3), "");
}

} // namespace

namespace {

// UTF-16 bytes of a UTF-8 text in the given byte order, after its byte-order mark.
std::string Utf16File(const std::u16string& text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
        // U+20AC splits into 0x20 and 0xAC, written in that order for big-endian and reversed for
        // little-endian. Surrogates pass through as they are, so a text may hold unpaired ones.
        char high = char(unit >> 8), low = char(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

TEST(DelimitedText, Utf16AfterItsMarkInEitherByteOrder) {
    struct Case {
        const char* name;
        std::u16string text;
        uint8_t separator;
        Rows rows;
    };
    const Case cases[] = {
        {"letters, quotes and line ends",
         u"Stra\u00DFe\t\"a\tb\"\r\n\u20AC\t\u4E2D",
         '\t',
         {{"Stra\xC3\x9F"
           "e",
           "a\tb"},
          {"\xE2\x82\xAC", "\xE4\xB8\xAD"}}},
        {"a pair of surrogates is one character",
         u"\U0001F600;x",
         ';',
         {{"\xF0\x9F\x98\x80", "x"}}},
        {"unpaired surrogates",
         u"\xD800;\xDC00"
         u"a;\xD83D",
         ';',
         {{"\xEF\xBF\xBD",
           "\xEF\xBF\xBD"
           "a",
           "\xEF\xBF\xBD"}}},
        {"separator outside ASCII", u"a\u00A7b", 0xA7, {{"a", "b"}}},
        {"only the mark", u"", ',', {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read(Utf16File(c.text, false), c.separator), c.rows) << c.name << ", LE";
        EXPECT_EQ(Read(Utf16File(c.text, true), c.separator), c.rows) << c.name << ", BE";
    }
    // An odd last byte is no character of the text.
    EXPECT_EQ(Read(Utf16File(u"ab", false) + "c", ','), (Rows{{"ab\xEF\xBF\xBD"}}));
    // Without the mark the same bytes are Windows-1252 (here: valid UTF-8 with NULs).
    EXPECT_EQ(Read(std::string("a\0", 2), ','), (Rows{{std::string("a\0", 2)}}));
}

} // namespace
