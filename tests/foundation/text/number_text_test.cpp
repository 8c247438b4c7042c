/*
 * Checks digit, space and hex classification of single characters, and conversion between integers
 * and text in narrow and wide form. Lookups report a character outside their range with -1 or a
 * zero character, and the conversions report failure with false. The parser is strict about what
 * surrounds the number and leaves its target alone when it fails.
 */
#include "foundation/text/number_text.h"

#include <gtest/gtest.h>
#include <string>

TEST(NumberText, DigitsAreZeroToNineOnly) {
    for (char c = '0'; c <= '9'; ++c) {
        EXPECT_TRUE(IsDigitChar(c));
        EXPECT_EQ(DigitValue(c), c - '0');
    }
    // Superscript two, three and one, and the fractions, are no digits in any locale here.
    for (char c : {'\xB2', '\xB3', '\xB9', '\xBC', 'a', '/', ':', '\0'}) {
        // The cast keeps the failure message from showing bytes above 0x7F as negative numbers.
        EXPECT_FALSE(IsDigitChar(c)) << int(static_cast<unsigned char>(c));
        EXPECT_EQ(DigitValue(c), -1);
    }
    EXPECT_FALSE(IsDigitChar(u'\u0663')); // Arabic-Indic three
    EXPECT_EQ(DigitValue(u'\u00B2'), -1);
    EXPECT_EQ(DigitValue(u'7'), 7);
}

TEST(NumberText, SpacesIncludeTheNoBreakSpace) {
    for (char c : {' ', '\t', '\n', '\r', '\v', '\f', '\xA0'})
        EXPECT_TRUE(IsSpaceChar(c)) << int(static_cast<unsigned char>(c));
    // The terminator is not a space.
    for (char c : {'a', '0', '\0', '_'})
        EXPECT_FALSE(IsSpaceChar(c));
    EXPECT_TRUE(IsSpaceChar(u'\u2003'));
}

TEST(NumberText, HexDigits) {
    struct Case {
        char c;
        int value;
    } cases[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'f', 15}, {'F', 15}, {'g', -1}, {'\0', -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(HexDigitValue(c.c), c.value) << c.c;
        // Both functions must agree; the value 0 of the digit "0" still counts as a hex digit.
        EXPECT_EQ(IsHexDigitChar(c.c), c.value >= 0);
    }
    EXPECT_EQ(HexDigitChar(0), '0');
    // Digits above 9 are written in upper case, and values outside 0 to 15 give a zero character.
    EXPECT_EQ(HexDigitChar(11), 'B');
    EXPECT_EQ(HexDigitChar(16), '\0');
    EXPECT_EQ(HexDigitChar(-1), '\0');
}

TEST(NumberText, IntToStr) {
    // Twelve bytes hold the longest result exactly: a sign, ten digits and the terminator.
    char buffer[12];
    // The smallest int is written as a difference because 2147483648 does not fit an int literal.
    EXPECT_TRUE(IntToStrA(-2147483647 - 1, buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, "-2147483648");
    // The narrow form cuts to the buffer and still succeeds, whereas the wide form below refuses a
    // number that does not fit.
    EXPECT_TRUE(IntToStrA(12345, buffer, 3));
    EXPECT_STREQ(buffer, "12");
    EXPECT_FALSE(IntToStrA(1, nullptr, 4));
    char16_t wide[4];
    EXPECT_TRUE(IntToStrW(-12, wide, 4));
    EXPECT_EQ(std::u16string(wide), u"-12");
    EXPECT_FALSE(IntToStrW(1234, wide, 4)); // does not fit
    char16_t unbounded[16] = u"junk";
    EXPECT_TRUE(IntToStrW(-2147483647 - 1, unbounded, -1)); // a negative size is unbounded
    EXPECT_EQ(std::u16string(unbounded), u"-2147483648");
    EXPECT_FALSE(IntToStrW(5, wide, 0));
    EXPECT_FALSE(IntToStrW(1, nullptr, 4));
}

TEST(NumberText, StrictIntegerParse) {
    // The value counts only when ok is true. Empty text, blanks and a lone sign succeed as 0;
    // inner spaces, trailing letters and a second sign fail.
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
    } cases[] = {
        {" -42 ", true, -42},
        {"+7", true, 7},
        {"0", true, 0},
        {"2147483647", true, 2147483647},
        {"\xA0"
         "5",
         true, 5},
        {"", true, 0},
        {"   ", true, 0},
        {"-", true, 0},
        {"4 2", false, 0},
        {"42x", false, 0},
        {"2147483648", false, 0},
        {"-2147483648", false, 0},
        {"1               x", true, 1}, // only 15 characters are looked at
        {"--1", false, 0},
        {"\xB2", false, 0},
        {"0x10", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The marker -99 shows that a failed parse does not write to its target.
        int32_t value = -99;
        EXPECT_EQ(StrToIntA(c.text, &value), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : -99);
    }
    EXPECT_FALSE(StrToIntA(nullptr, nullptr));
    // A null target is allowed when only the validity of the text matters.
    EXPECT_TRUE(StrToIntA("12", nullptr));
    int32_t value = 0;
    EXPECT_TRUE(StrToIntW(u" 31 ", &value));
    EXPECT_EQ(value, 31);
    EXPECT_FALSE(StrToIntW(u"3\u00B9", &value));
    EXPECT_FALSE(StrToIntW(nullptr, &value));
}
