/*
 * Checks the conversions between code page 1252, UTF-16 and UTF-8. Bytes must come back unchanged,
 * while text that the target cannot hold or that is malformed is replaced and does not fail.
 */
#include "platform/text/code_page.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(CodePage, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int c = 0; c < 256; ++c)
        all += char(c);
    EXPECT_EQ(WideToAnsi(AnsiToWide(all)), all);
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
}

TEST(CodePage, HighBytesFollowWindows1252) {
    struct Case {
        unsigned char byte;
        // 0x81 has no character in the code page and maps to the unit of the same value, which
        // lets such bytes survive a round trip.
        char16_t unit;
    } cases[] = {{0x80, u'\u20AC'}, {0x8A, u'\u0160'}, {0x9F, u'\u0178'}, {0x96, u'\u2013'},
                 {0x81, u'\u0081'}, {0xE4, u'\u00E4'}, {0xA0, u'\u00A0'}};
    for (const Case& c : cases) {
        EXPECT_EQ(AnsiCharToWide(c.byte), c.unit);
        EXPECT_EQ(WideCharToAnsi(c.unit), c.byte);
    }
    EXPECT_EQ(AnsiToUtf8("\x80 \xe4"), "\xe2\x82\xac \xc3\xa4");
}

TEST(CodePage, UnmappableTextBecomesQuestionMarks) {
    EXPECT_EQ(WideToAnsi(u"a\u4E2Db"), "a?b");
    // A surrogate pair is one character and gives one question mark.
    EXPECT_EQ(WideToAnsi(u"\U0001F600"), "?");
    EXPECT_EQ(Utf8ToAnsi("\xe2\x82\xac"), "\x80");
}

TEST(CodePage, InvalidUtf8BecomesReplacementCharacters) {
    EXPECT_EQ(Utf8ToWide("a\xff"
                         "b"),
              u"a\uFFFDb");
    EXPECT_EQ(Utf8ToWide("\xc3"), u"\uFFFD");
    EXPECT_EQ(Utf8ToWide("\xed\xa0\x80"), u"\uFFFD"); // encoded surrogate
    EXPECT_EQ(WideToUtf8(u"\U0001F600"), "\xf0\x9f\x98\x80");
    EXPECT_EQ(Utf8ToWide("\xf0\x9f\x98\x80"), u"\U0001F600");
}
