/*
 * Checks formatting into a target, fixed six-decimal output of doubles, and scanning. StrFormatA
 * and StrFormatW return the number of characters stored, not the full length that the engine
 * functions return, and give 0 on failure. Where real numbers are written or read, a German C
 * locale is requested first, so a decimal comma leaking in would break the expected texts.
 */
#include "foundation/text/text_format.h"

#include "german_locale.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

TEST(TextFormat, FormatsThroughTheScratchBufferIntoTheTarget) {
    char target[32];
    EXPECT_EQ(StrFormatA(target, sizeof(target), "%s(%d): %s", "file.cpp", 12, "text"), 18);
    EXPECT_STREQ(target, "file.cpp(12): text");
    // Nine digits are cut to five, and 5 is returned rather than 9.
    EXPECT_EQ(StrFormatA(target, 6, "%d", 123456789), 5);
    EXPECT_STREQ(target, "12345");
    // A negative size sets no bound by the target, so the caller must provide enough room.
    EXPECT_EQ(StrFormatA(target, -1, "%lx", int32_t(-1)), 8);
    EXPECT_STREQ(target, "ffffffff");
    std::strcpy(target, "keep");
    // Size 0, a null format and a null target each give 0, and "keep" shows that the target is not
    // touched.
    EXPECT_EQ(StrFormatA(target, 0, "x"), 0);
    EXPECT_EQ(StrFormatA(target, 8, nullptr), 0);
    EXPECT_STREQ(target, "keep");
    EXPECT_EQ(StrFormatA(nullptr, 8, "x"), 0);

    char16_t wide[32];
    EXPECT_EQ(StrFormatW(wide, 32, u"%s %hs %d", u"Seite", "caf\xE9", 3), 12);
    EXPECT_EQ(std::u16string(wide), u"Seite caf\u00E9 3");
}

TEST(TextFormat, LongTextsAreCutAt1023Characters) {
    std::string huge(5000, 'n');
    // The target is larger than the uncut text, so a missing limit would show up at index 1024
    // instead of overrunning the string.
    std::string target(6000, 'z');
    EXPECT_EQ(StrFormatA(target.data(), -1, "%s!", huge.c_str()), 1023);
    EXPECT_EQ(target.substr(0, 1024), std::string(1023, 'n') + '\0');
    EXPECT_EQ(target[1024], 'z'); // nothing written past the cut text

    std::u16string whuge(5000, u'w');
    std::u16string wtarget(6000, u'z');
    EXPECT_EQ(StrFormatW(wtarget.data(), 6000, u"%s", whuge.c_str()), 1023);
    EXPECT_EQ(wtarget[1023], 0);
    EXPECT_EQ(wtarget[1024], u'z');
}

TEST(TextFormat, RefusesPercentN) {
    char target[16] = "old";
    int n = 0;
    // The target keeps its old text on refusal, whereas FormatNarrow empties its buffer.
    EXPECT_EQ(StrFormatA(target, sizeof(target), "ab%n", &n), 0);
    EXPECT_STREQ(target, "old");
    EXPECT_EQ(n, 0);
}

TEST(TextFormat, FormatDoubleIsSixDecimalsInTheCLocale) {
    test_support::GermanCLocale german;
    // The last value, 0.0000004, is below half of the sixth decimal and rounds to zero.
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.5, "0.500000"},
        {-2.25, "-2.250000"},
        {1e6, "1000000.000000"},
        {0.0000004, "0.000000"},
    };
    for (const Case& c : cases) {
        char buffer[64];
        EXPECT_EQ(FormatDoubleA(c.value, buffer, sizeof(buffer)), int(std::strlen(c.text)));
        EXPECT_STREQ(buffer, c.text);
    }
    // A null target only measures. A small one gets a cut text, but the result is still the length
    // of "0.500000".
    EXPECT_EQ(FormatDoubleA(0.5, nullptr, 10), 8);
    char small[4];
    EXPECT_EQ(FormatDoubleA(0.5, small, sizeof(small)), 8);
    EXPECT_STREQ(small, "0.5");
    // 1e300 has 301 integer digits: the text is cut at 63 characters, never overruns.
    char buffer[80];
    std::memset(buffer, 'z', sizeof(buffer));
    EXPECT_EQ(FormatDoubleA(1e300, buffer, sizeof(buffer)), 63);
    EXPECT_EQ(std::strlen(buffer), 63u);
    EXPECT_EQ(std::string(buffer, 2), "10");
    EXPECT_EQ(buffer[64], 'z');
}

TEST(TextFormat, ScanReadsInTheCLocaleWithWindowsSizes) {
    test_support::GermanCLocale german;
    double d = 0;
    int32_t l = 0;
    int64_t big = 0;
    char word[8] = {};
    // 8589934592 is 2 to the power of 33 and needs the 64-bit directive. The width 7 leaves room
    // for the terminator in word.
    EXPECT_EQ(StrScanA("2.5 -7 8589934592 name", "%lf %ld %I64d %7s", &d, &l, &big, word), 4);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(l, -7);
    EXPECT_EQ(big, int64_t(8589934592));
    EXPECT_STREQ(word, "name");
    // The guard directly follows the value, so a scan that stored a 64-bit long would overwrite
    // it.
    struct {
        int32_t value;
        int32_t guard;
    } narrow = {0, 0x5A5A5A5A};
    EXPECT_EQ(StrScanA("-1", "%ld", &narrow.value), 1);
    EXPECT_EQ(narrow.value, -1);
    EXPECT_EQ(narrow.guard, 0x5A5A5A5A); // a 32-bit long: the next field is untouched
    // The same check for reals: a long double wider than 8 bytes would spill into the guard.
    struct {
        double value;
        int64_t guard;
    } real = {0, 0x5A5A5A5A5A5A5A5A};
    EXPECT_EQ(StrScanA("0.25", "%Lf", &real.value), 1); // long double is a double
    EXPECT_EQ(real.value, 0.25);
    EXPECT_EQ(real.guard, 0x5A5A5A5A5A5A5A5A);
    int x = 0, y = 0;
    // Only stored values are counted: x is read, then "x" in the text stops the second number.
    EXPECT_EQ(StrScanA("12;x", "%d;%d", &x, &y), 1);
    // Empty input gives 0, where the standard sscanf would return EOF.
    EXPECT_EQ(StrScanA("", "%d", &x), 0);
    EXPECT_EQ(StrScanA(nullptr, "%d", &x), 0);
    EXPECT_EQ(StrScanA("1", nullptr), 0);
    char16_t wide[8];
    EXPECT_EQ(StrScanA("abc", "%ls", wide), 0); // wide targets are refused
    char set[8] = {};
    // A "]" directly after the "[" belongs to the set and does not close it, so reading stops at
    // "c".
    EXPECT_EQ(StrScanA("ab]c", "%7[]ab]", set), 1);
    EXPECT_STREQ(set, "ab]");
    unsigned hex = 0;
    EXPECT_EQ(StrScanA("ff", "%x", &hex), 1);
    EXPECT_EQ(hex, 0xFFu);
}
