/*
 * Checks a stroke font stored as an RC data resource, the parser of the stroke text tables, and
 * the loader that installs the resource as the manager's default font. Most font tests decode
 * their own copy through ReadBuiltInFont, which skips a fixed header and reads one tagged object.
 * Two tests parse a table file and hand it with the font to ExpectGlyphsOfTable, which scales the
 * table points to font units and compares them with the contours. The loader tests work on the
 * shared TDFontManager instance instead, so they delete it before installing anything and again
 * when done.
 */
#include "vector_test_support.h"

#include "foundation/system/rc_data_resource.h"
#include "stroke_table.h"
#include "vector/fonts/vec_font.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The font tests state the id and header length as their own numbers, while the loader tests use
// kBuiltInFontResourceId and kBuiltInFontHeaderSize. A change of either value has to be made here
// as well.
constexpr int kBuiltInFontId = 3000;
constexpr int kHeaderSize = 1024;

// Returns null when the resource is absent, holds no byte beyond the header, fails to decode, or
// decodes to an object of another class. The caller owns the font. In the first two cases the
// remaining count is left as the caller set it.
std::unique_ptr<TDVecFont> ReadBuiltInFont(int* remaining = nullptr) {
    const auto* data = static_cast<const uint8_t*>(LoadRcDataResource(kBuiltInFontId));
    const uint32_t size = GetRcDataResourceSize(kBuiltInFontId);
    if (!data || size <= uint32_t(kHeaderSize))
        return nullptr;
    test_support::BinaryReaderOver over(std::vector<uint8_t>(data + kHeaderSize, data + size));
    std::unique_ptr<TDAbstractReadable> object(over.reader.ReadTaggedObject());
    // Stored before the failure check, so a caller that passed a pointer also gets the count of
    // unread bytes for a failed read.
    if (remaining)
        *remaining = over.reader.GetRemaining();
    if (over.reader.Failed())
        return nullptr;
    auto* font = dynamic_cast<TDVecFont*>(object.get());
    // Ownership moves only once the cast has succeeded. Without the release both smart pointers
    // would delete the same font; after a failed cast the object is still freed here and the
    // result is null.
    if (font)
        object.release();
    return std::unique_ptr<TDVecFont>(font);
}

TEST(BuiltInFont, HasItsNameMetricsAndCodes) {
    const auto* data = static_cast<const uint8_t*>(LoadRcDataResource(kBuiltInFontId));
    ASSERT_NE(data, nullptr);
    for (int i = 0; i < kHeaderSize; ++i)
        ASSERT_EQ(data[i], 0) << i;
    int remaining = -1;
    std::unique_ptr<TDVecFont> font = ReadBuiltInFont(&remaining);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(remaining, 0); // nothing follows the font
    EXPECT_STREQ(font->GetName(), "Velk Script Standard Edition");
    EXPECT_EQ(font->GetLineHeight(), 12800);
    EXPECT_EQ(font->GetBaseLine(), -10000);
    EXPECT_EQ(font->GetSpaceWidth(), 6781);

    // The ranges are inclusive and do not overlap: 224 codes from 0x20 to 0xFF, 5 single ones, 6
    // Greek, 64 Cyrillic and 135 private use codes, which makes the 434 asserted below.
    std::set<uint16_t> expected;
    for (uint16_t c = 0x20; c <= 0xFF; ++c)
        expected.insert(c);
    for (uint16_t c : {0x3A3, 0x3A8, 0x3A9, 0x3C6, 0x409})
        expected.insert(c);
    for (uint16_t c = 0x3B1; c <= 0x3B6; ++c)
        expected.insert(c);
    for (uint16_t c = 0x410; c <= 0x44F; ++c)
        expected.insert(c);
    for (uint16_t c = 0xE000; c <= 0xE086; ++c)
        expected.insert(c);
    ASSERT_EQ(expected.size(), 434u);
    std::set<uint16_t> codes;
    // The set comparison below cannot see a code stored twice, because a set swallows duplicates.
    // The second member of the insert result is false for a repeat and reports it here.
    for (int i = 0; i < font->GetCharacterCount(); ++i)
        EXPECT_TRUE(codes.insert(font->GetCharacter(i)->GetCode()).second) << "twice: " << i;
    EXPECT_EQ(codes, expected);

    EXPECT_TRUE(font->FindGlyph(u' ')->IsEmpty());
    for (char16_t letter : {u'A', u'z', u'0', u'9', u'\u00C4', u'\u00E9', u'\u00DF', u'\u03A9'})
        EXPECT_FALSE(font->FindGlyph(letter)->IsEmpty()) << int(letter);
}

TEST(BuiltInFont, CapitalHIsThreeStrokes) {
    std::unique_ptr<TDVecFont> font = ReadBuiltInFont();
    ASSERT_NE(font, nullptr);
    const TDVecGlyph* h = font->FindGlyph(u'H');
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->GetAdvance(), 7200);
    // Each row is x and y of the start, then x and y of the end. The comparison goes by index, so
    // it fixes the order and direction of the strokes too: left post, crossbar, right post.
    const double strokes[3][4] = {
        {1600, 1600, 1600, 10000}, {1600, 5600, 7200, 5600}, {7200, 1600, 7200, 10000}};
    ASSERT_EQ(h->GetContourCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const TDVecPolyCurve* c = h->GetContour(i);
        ASSERT_EQ(c->GetPointCount(), 2);
        EXPECT_EQ(c->GetPoint(0)->X, strokes[i][0]);
        EXPECT_EQ(c->GetPoint(0)->Y, strokes[i][1]);
        EXPECT_EQ(c->GetPoint(1)->X, strokes[i][2]);
        EXPECT_EQ(c->GetPoint(1)->Y, strokes[i][3]);
        EXPECT_EQ(c->GetPoint(0)->Type, kConturPointLine);
    }
}

TEST(BuiltInFont, EveryContourKeepsTheContourRulesWithinTheCell) {
    std::unique_ptr<TDVecFont> font = ReadBuiltInFont();
    ASSERT_NE(font, nullptr);
    for (int i = 0; i < font->GetCharacterCount(); ++i) {
        const TDVecCharacter* ch = font->GetCharacter(i);
        const TDVecGlyph* g = ch->GetGlyph();
        const int code = ch->GetCode();
        EXPECT_EQ(g->GetBaseLine().P1.X, 0) << code;
        EXPECT_EQ(g->GetBaseLine().P1.Y, -10000) << code;
        EXPECT_EQ(g->GetBaseLine().P2.Y, -10000) << code;
        EXPECT_LE(g->GetAdvance(), 18000) << code;
        // Blank characters are included, so the space must have a width of its own even though it
        // has no contour.
        EXPECT_GT(g->GetAdvance(), 0) << code;
        EXPECT_LE(g->GetContourCount(), 14) << code;
        for (int k = 0; k < g->GetContourCount(); ++k) {
            const TDVecPolyCurve* c = g->GetContour(k);
            const int n = c->GetPointCount();
            // Must stop the test, since the checks below read point 0 and point n - 1.
            ASSERT_GE(n, 2) << code;
            EXPECT_LE(n, 67) << code;
            EXPECT_EQ(c->GetResolution(), 16u);
            EXPECT_FALSE(c->GetShowControls() || c->GetShowPolygon() || c->IsSelected());
            EXPECT_EQ(c->GetPoint(0)->Type, kConturPointLine) << code;
            EXPECT_EQ(c->GetPoint(n - 1)->Type, kConturPointLine) << code;
            for (int p = 0; p < n; ++p) {
                const TDMatConturPoint* point = c->GetPoint(p);
                EXPECT_TRUE(point->Joint);
                // With the table scaling of 400 y + 6400, the bounds 0 and 12800 stand for table
                // values from -16 to 16. The left bound of -2000 allows ink up to 5 table units
                // before the origin.
                EXPECT_GE(point->Y, 0) << code;
                EXPECT_LE(point->Y, 12800) << code;
                EXPECT_GE(point->X, -2000) << code;
                // The first point has no predecessor. Since both ends are Line points, this rule
                // leaves every spline control point between two points that are not control
                // points.
                if (p > 0) {
                    EXPECT_FALSE(point->Type == kConturPointQSpline &&
                                 c->GetPoint(p - 1)->Type == kConturPointQSpline);
                }
            }
        }
    }
}

// The codes of the font that stay blank: the space, the no-break space and the control codes.
bool IsBlankCode(int code) {
    return code == 0x20 || code == 0xA0 || (code >= 0x7F && code <= 0x9F);
}

// The inequality catches both kinds of mismatch. The codes are gathered in one string, so a single
// failure lists them all instead of stopping at the first.
TEST(BuiltInFont, EveryCodeButTheSpacesAndControlCodesHasInk) {
    std::unique_ptr<TDVecFont> font = ReadBuiltInFont();
    ASSERT_NE(font, nullptr);
    std::string wrong;
    for (int i = 0; i < font->GetCharacterCount(); ++i) {
        const TDVecCharacter* ch = font->GetCharacter(i);
        if (ch->GetGlyph()->IsEmpty() != IsBlankCode(ch->GetCode())) {
            char name[16];
            std::snprintf(name, sizeof name, " U+%04X", unsigned(ch->GetCode()));
            wrong += name;
        }
    }
    EXPECT_EQ(wrong, "") << "blank where ink is due, or ink where a blank is due";
}

TEST(BuiltInFont, LigaturesAreWiderThanEitherOfTheirLetters) {
    std::unique_ptr<TDVecFont> font = ReadBuiltInFont();
    ASSERT_NE(font, nullptr);
    const char16_t cases[][3] = {{u'\u00E6', u'a', u'e'}, {u'\u00C6', u'A', u'E'}};
    for (const auto& c : cases) {
        const TDVecGlyph* ligature = font->FindGlyph(c[0]);
        ASSERT_NE(ligature, nullptr);
        // Index 0 is the ligature itself, so the comparison starts at its first letter.
        for (int i = 1; i < 3; ++i)
            EXPECT_GT(ligature->GetAdvance(), font->FindGlyph(c[i])->GetAdvance()) << int(c[0]);
    }
    // The small ligature is the a followed by the e.
    EXPECT_EQ(font->FindGlyph(u'\u00E6')->GetContourCount(),
              font->FindGlyph(u'a')->GetContourCount() + font->FindGlyph(u'e')->GetContourCount());
}

// Both ends are included. The last code must be below 0xFFFF, because the 16-bit counter would
// wrap to 0 and the loop would not end.
std::set<char16_t> CodeRange(char16_t first, char16_t last) {
    std::set<char16_t> codes;
    for (char16_t c = first; c <= last; ++c)
        codes.insert(c);
    return codes;
}

// The known set limits the codes a line may use, and the file name labels the parser's error
// messages. The open check is an EXPECT because the ASSERT macros can only return from a void
// function.
std::vector<StrokeTableEntry> ReadTableFile(const std::string& name,
                                            const std::set<char16_t>& known) {
    std::ifstream in(std::string(PTL_FONT_TABLES) + "/" + name);
    EXPECT_TRUE(in.good()) << name;
    return ReadStrokeTable(in, known, name);
}

// The glyph of each table line holds its strokes, placed on the cell as the Simplex strokes are.
void ExpectGlyphsOfTable(const TDVecFont& font, const std::vector<StrokeTableEntry>& table) {
    for (const StrokeTableEntry& entry : table) {
        const TDVecGlyph* glyph = font.FindGlyph(entry.code);
        ASSERT_NE(glyph, nullptr) << entry.name;
        // The counts are asserted before the loops because the glyph's contour and point numbers
        // also index the table's strokes. A failed ASSERT leaves only this helper, and the calling
        // test goes on.
        ASSERT_EQ(glyph->GetContourCount(), int(entry.strokes.size())) << entry.name;
        for (int k = 0; k < glyph->GetContourCount(); ++k) {
            const TDVecPolyCurve* contour = glyph->GetContour(k);
            const StrokePath& stroke = entry.strokes[size_t(k)];
            ASSERT_EQ(contour->GetPointCount(), int(stroke.size())) << entry.name;
            for (int p = 0; p < contour->GetPointCount(); ++p) {
                // One table unit is 400 font units, and table y 0 lies at 6400. So y = -12 gives
                // 1600 and y = 9 gives 10000, the two ends of the posts of the H above. The
                // tolerance absorbs rounding of fractional table values.
                EXPECT_NEAR(contour->GetPoint(p)->X, 400 * stroke[size_t(p)].x, 1e-6) << entry.name;
                EXPECT_NEAR(contour->GetPoint(p)->Y, 400 * stroke[size_t(p)].y + 6400, 1e-6)
                    << entry.name;
            }
        }
    }
}

TEST(BuiltInFont, TheSymbolTableNamesEachPrivateUseCodeOnceAndTheFontDrawsIt) {
    std::unique_ptr<TDVecFont> font = ReadBuiltInFont();
    ASSERT_NE(font, nullptr);
    const std::set<char16_t> symbols = CodeRange(0xE000, 0xE086);
    std::vector<StrokeTableEntry> table;
    // The table is declared outside the macro because a variable declared inside it would be gone
    // after the statement.
    ASSERT_NO_THROW(table = ReadTableFile("marking_symbols.txt", symbols));
    std::set<char16_t> listed;
    for (const StrokeTableEntry& entry : table)
        listed.insert(entry.code);
    // The parser already refuses unknown and repeated codes, so what this adds is that no symbol
    // is missing from the table.
    EXPECT_EQ(listed, symbols);
    ExpectGlyphsOfTable(*font, table);
    // A symbol advances by its rightmost ink and 2 units more.
    const TDVecGlyph* earth = font->FindGlyph(0xE000);
    ASSERT_NE(earth, nullptr);
    EXPECT_EQ(earth->GetAdvance(), 400 * (14 + 2));
}

TEST(BuiltInFont, TheAuthoredLetterTableParsesAndTheFontDrawsIt) {
    std::unique_ptr<TDVecFont> font = ReadBuiltInFont();
    ASSERT_NE(font, nullptr);
    // The letters are the font's codes below the private use range. They only bound what the table
    // may list: the table need not cover them, and only the listed ones are compared with the
    // font.
    std::set<char16_t> letters;
    for (int i = 0; i < font->GetCharacterCount(); ++i)
        if (font->GetCharacter(i)->GetCode() < 0xE000)
            letters.insert(font->GetCharacter(i)->GetCode());
    std::vector<StrokeTableEntry> table;
    ASSERT_NO_THROW(table = ReadTableFile("authored_letters.txt", letters));
    std::set<char16_t> listed;
    for (const StrokeTableEntry& entry : table)
        listed.insert(entry.code);
    // Lje and the Cyrillic letters without a Latin look-alike are authored; the look-alikes, the
    // capital Ef (the Greek Phi) and the Greek letters come from the Simplex data.
    for (char16_t code : {0x0409, 0x0411, 0x0416, 0x042F, 0x0431, 0x0444, 0x044F})
        EXPECT_EQ(listed.count(code), 1u) << int(code);
    for (char16_t code : {0x0410, 0x0424, 0x0430, 0x03B6})
        EXPECT_EQ(listed.count(code), 0u) << int(code);
    ExpectGlyphsOfTable(*font, table);
}

TEST(StrokeTable, ReadsPointsStrokesCommentsAndLineEnds) {
    // Covers a comment line, an empty line, a double space, both line endings and a bar between
    // strokes. E001 comes before E000 to show that entries keep the order of the file rather than
    // that of the codes.
    std::istringstream in("# comment\n\n"
                          "E001 second  1,2 3.5,-4.25 | -1,0 2,0\r\n"
                          "E000 first 0,0 0,9\n");
    const std::vector<StrokeTableEntry> table = ReadStrokeTable(in, CodeRange(0xE000, 0xE001), "t");
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].code, 0xE001);
    EXPECT_EQ(table[0].name, "second");
    ASSERT_EQ(table[0].strokes.size(), 2u);
    ASSERT_EQ(table[0].strokes[0].size(), 2u);
    EXPECT_EQ(table[0].strokes[0][1].x, 3.5);
    EXPECT_EQ(table[0].strokes[0][1].y, -4.25);
    EXPECT_EQ(table[0].strokes[1][0].x, -1);
    EXPECT_EQ(table[1].code, 0xE000);
    ASSERT_EQ(table[1].strokes.size(), 1u);
}

TEST(StrokeTable, RefusesBadLinesNamingTheLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"E002 other 0,0 1,1\n", "t:1: unknown code E002"},
        {"#\nE00 short 0,0 1,1\n", "t:2: unknown code E00"},
        {"E0G0 nonhex 0,0 1,1\n", "t:1: unknown code E0G0"},
        {"E000 a 0,0 1,1\nE000 b 0,0 1,1\n", "t:2: code E000 twice"},
        {"E000 a 0,0 1,1\nE001 a 0,0 1,1\n", "t:2: name missing or used twice: a"},
        {"E000\n", "t:1: name missing or used twice: "},
        {"E000 a\n", "t:1: a stroke of fewer than two points"},
        {"E000 a 0,0 | 1,1 2,2\n", "t:1: a stroke of fewer than two points"},
        {"E000 a 0,0 1,1 |\n", "t:1: a stroke of fewer than two points"},
        {"E000 a 0,0 1;1\n", "t:1: bad point 1;1"},
        {"E000 a 0,0 1,1x\n", "t:1: bad point 1,1x"},
        {"E000 a 0,0 ,1\n", "t:1: bad point ,1"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        try {
            ReadStrokeTable(in, CodeRange(0xE000, 0xE001), "t");
            // Reached only when no exception was thrown, so a line that is wrongly accepted fails
            // the test.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), c.error) << c.text;
        }
    }
}

} // namespace

#include "foundation/system/rc_data_resource.h"
#include "vector/fonts/builtin_font_loader.h"
#include "vector/fonts/font_manager.h"

namespace {

TEST(BuiltInFontLoader, InstallsTheResourceAsTheDefaultFont) {
    // Starts without a manager, so a default font left by an earlier test cannot make the checks
    // below pass.
    TDFontManager::DeleteInstance();
    ASSERT_TRUE(LoadBuiltInVectorFont());
    TDFontManager* manager = TDFontManager::GetInstance();
    ASSERT_NE(manager->GetDefaultFont(), nullptr);
    EXPECT_STREQ(manager->GetDefaultFont()->GetName(), "Velk Script Standard Edition");
    EXPECT_EQ(manager->FindFont("No such font", 0), manager->GetDefaultFont());
    TDFontManager::DeleteInstance();
}

TEST(BuiltInFontLoader, MissingShortOrTruncatedResourcesInstallNothing) {
    const auto* data = static_cast<const uint8_t*>(LoadRcDataResource(kBuiltInFontResourceId));
    const uint32_t size = GetRcDataResourceSize(kBuiltInFontResourceId);
    ASSERT_NE(data, nullptr);
    // The tag is changed in a copy, as the resource bytes are read-only. Its first byte follows
    // the header directly, so the full size is kept and only the class lookup can fail.
    std::vector<uint8_t> wrongTag(data, data + size);
    wrongTag[kBuiltInFontHeaderSize] = 'x'; // no class of that tag
    // In order: no data, a header with nothing after it, less than a header, a font cut off after
    // 40 bytes, a font lacking its last byte, and a complete one with an unknown tag.
    struct Case {
        const void* data;
        uint32_t size;
    } cases[] = {{nullptr, 0},      {data, 1024},     {data, 1000},
                 {data, 1024 + 40}, {data, size - 1}, {wrongTag.data(), size}};
    for (const Case& c : cases) {
        // A fresh manager for each case keeps one result from hiding another. GetInstance then
        // creates one if needed, and its null default font shows that the failed install left
        // nothing behind.
        TDFontManager::DeleteInstance();
        EXPECT_FALSE(InstallVectorFontResource(c.data, c.size)) << c.size;
        EXPECT_EQ(TDFontManager::GetInstance()->GetDefaultFont(), nullptr) << c.size;
    }
    TDFontManager::DeleteInstance();
}

} // namespace
