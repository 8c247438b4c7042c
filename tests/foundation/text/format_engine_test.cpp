/*
 * Runs printf-style formats through the narrow and the wide engine and compares the text and the
 * returned length. The helpers N and W pass their arguments on and return only the text, so the
 * tests about cutting, measuring and refusal call FormatNarrow and FormatWide directly. Directives
 * follow Windows sizes, where "l" means 32 bits, so arguments are given fixed-width types that
 * match what the directive reads.
 */
#include "foundation/text/narrow_format.h"
#include "foundation/text/wide_format.h"

#include "german_locale.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace {

// Drops the returned length and sees at most 511 characters. As with any variadic call, an
// argument whose type differs from what its directive reads is undefined behaviour.
std::string N(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    FormatNarrowV(buffer, sizeof(buffer), format, args);
    va_end(args);
    return buffer;
}

// The size handed on counts char16_t elements, not bytes.
std::u16string W(const char16_t* format, ...) {
    char16_t buffer[512];
    va_list args;
    va_start(args, format);
    FormatWideV(buffer, sizeof(buffer) / sizeof(buffer[0]), format, args);
    va_end(args);
    return buffer;
}

} // namespace

TEST(NarrowFormat, IntegersFollowPrintfWithWindowsSizes) {
    EXPECT_EQ(N("%d|%i|%u", -42, 7, 3000000000u), "-42|7|3000000000");
    // Eight "f" digits show that "l" reads 32 bits; a 64-bit long would give sixteen.
    EXPECT_EQ(N("%ld|%lx|%lX", int32_t(-1), int32_t(-1), int32_t(255)), "-1|ffffffff|FF");
    EXPECT_EQ(N("%lld|%I64d|%I64x", INT64_MIN, int64_t(1) << 40, uint64_t(0xABCDEF0123)),
              "-9223372036854775808|1099511627776|abcdef0123");
    // Short sizes keep the low bits: 70000 - 65536 = 4464, 200 - 256 = -56 and 300 - 256 = 44.
    EXPECT_EQ(N("%hd|%hu|%hhd|%hhu", 70000, 70000, 200, 300), "4464|4464|-56|44");
    EXPECT_EQ(N("%zu|%Iu|%I32d", size_t(1) << 33, size_t(5), int32_t(-3)), "8589934592|5|-3");
    // The sign counts towards a zero-padded width, and precision 0 with the value 0 prints no
    // digits.
    EXPECT_EQ(N("[%5d|%-5d|%05d|%+d|% d|%.3d|%.0d]", 42, 42, -42, 42, 42, 7, 0),
              "[   42|42   |-0042|+42| 42|007|]");
    // Zero gets no "0x" prefix even with "#".
    EXPECT_EQ(N("%#x|%#X|%#o|%#x|%o", 255, 255, 8, 0, 8), "0xff|0XFF|010|0|10");
    EXPECT_EQ(N("%*d|%-*d|%.*d", 4, 1, 3, 2, 3, 5), "   1|2  |005");
    // A negative width taken from an argument means left-aligned in its absolute value.
    EXPECT_EQ(N("%*d|", -4, 1), "1   |");
    EXPECT_EQ(N("%02ld:%04x", int32_t(5), 0x1A), "05:001a");
}

TEST(NarrowFormat, FloatingPointIsInTheCLocale) {
    test_support::GermanCLocale german; // whether or not it is available, the result is C
    // 2.5 is an exact tie and rounds to the even 2, while 2.345 is stored slightly above the tie
    // and rounds up.
    EXPECT_EQ(N("%f|%.2f|%.0f|%#.0f", 0.5, 2.345, 2.5, 3.0), "0.500000|2.35|2|3.");
    EXPECT_EQ(N("%e|%.2E|%g|%G", 12345.678, 0.000123, 0.0001, 1e-10),
              "1.234568e+04|1.23E-04|0.0001|1E-10");
    EXPECT_EQ(N("%8.3f|%-8.3f|%08.3f|%+.1f|% .1f", 3.14159, 3.14159, -3.14159, 1.0, 1.0),
              "   3.142|3.142   |-003.142|+1.0| 1.0");
    EXPECT_EQ(N("%f|%F|%5.1f|%e", HUGE_VAL, -HUGE_VAL, NAN, -HUGE_VAL), "inf|-INF|  nan|-inf");
    EXPECT_EQ(N("%a|%A|%a", 1.0, -0.75, 0.0), "0x1p+0|-0X1.8P-1|0x0p+0");
    EXPECT_EQ(N("%1.2f", 1.0), "1.00");
    // "#" keeps the trailing zeros of %g and its decimal point.
    EXPECT_EQ(
        N("%#g|%#g|%#.3G|%#.1g|%#g|%#g|%#.10g", 1.0, 0.5, 1e-5, 2.0, 9.9999996, 1e20, -1234.5678),
        "1.00000|0.500000|1.00E-05|2.|10.0000|1.00000e+20|-1234.567800");
    // Zero counts its units digit as significant, so six digits leave five decimals. An infinity
    // has no zeros or point to keep.
    EXPECT_EQ(N("%#g|%#10.2g|%#g", 0.0, 0.000123, HUGE_VAL), "0.00000|   0.00012|inf");
}

TEST(NarrowFormat, TextsCharactersAndPointers) {
    EXPECT_EQ(N("%s|%5s|%-5s|%.2s|%hs", "ab", "ab", "ab", "abc", "h"), "ab|   ab|ab   |ab|h");
    // In a narrow format these three directives take wide text. The euro sign has a byte in the
    // code page, the Cyrillic letter becomes "?".
    EXPECT_EQ(N("%ls|%S|%ws", u"wide\u20AC", u"\u0416x", u"w"), "wide\x80|?x|w");
    EXPECT_EQ(N("%c%C%lc%hc", 'a', u'\u20AC', u'b', 'c'), "a\x80"
                                                          "bc");
    EXPECT_EQ(N("%s|%ls|%.3s|%-8.2ls|", (char*)nullptr, (char16_t*)nullptr, (char*)nullptr,
                (char16_t*)nullptr),
              "(null)|(null)|(nu|(n      |");
    EXPECT_EQ(N("%p", reinterpret_cast<void*>(0x12FF7C)), "000000000012FF7C");
    EXPECT_EQ(N("100%% %y %"), "100% %y %"); // unknown conversions stay as written
    EXPECT_EQ(N("%s %04d-%02d-%02dT%02d:%02d:%02d", "at", 2024, 1, 2, 3, 4, 5),
              "at 2024-01-02T03:04:05");
}

TEST(NarrowFormat, OutputIsCutAtTheBufferAndMeasured) {
    char small[6] = "#####";
    // The result is the full length, 9, although only five characters and the terminator are
    // stored.
    EXPECT_EQ(FormatNarrow(small, sizeof(small), "%s-%d", "abcdef", 12), 9);
    EXPECT_STREQ(small, "abcde");
    char one[1] = {'x'};
    EXPECT_EQ(FormatNarrow(one, 1, "abc"), 3);
    EXPECT_EQ(one[0], 0);
    // With size 0 nothing is written, so a null target is allowed and the call only measures.
    EXPECT_EQ(FormatNarrow(nullptr, 0, "%d", 12345), 5);
    char untouched[2] = {'x', 'y'};
    EXPECT_EQ(FormatNarrow(untouched, 0, "abc"), 3);
    EXPECT_EQ(untouched[0], 'x');
    char big[16];
    std::string huge(5000, 'q');
    EXPECT_EQ(FormatNarrow(big, sizeof(big), "%s", huge.c_str()), 5000);
    EXPECT_EQ(std::string(big), std::string(15, 'q'));
    // 301 integer digits, the point and six decimals make 308.
    EXPECT_EQ(FormatNarrow(big, sizeof(big), "%f", 1e300), 308);
    EXPECT_EQ(std::string(big), "100000000000000");
    // The width is held to 100000, whatever larger number the format asks for.
    EXPECT_EQ(FormatNarrow(big, sizeof(big), "%100000000d", 1), 100000);
}

TEST(NarrowFormat, PercentNIsRefused) {
    char buffer[32] = "old";
    int written = 0;
    // The "abc" before the refused directive is discarded too: the buffer ends up empty and the
    // argument is not written.
    EXPECT_EQ(FormatNarrow(buffer, sizeof(buffer), "abc%n", &written), -1);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(written, 0);
    EXPECT_EQ(FormatNarrow(buffer, sizeof(buffer), nullptr), -1);
}

TEST(WideFormat, TextWidthsFollowTheWideRules) {
    // In a wide format %s takes wide text and %S narrow text, the reverse of %S in the narrow
    // engine. Narrow bytes are widened through the code page.
    EXPECT_EQ(W(u"%s|%ls|%ws|%hs|%S", u"w\u0416", u"l", u"x", "caf\xE9", "\x80"),
              u"w\u0416|l|x|caf\u00E9|\u20AC");
    EXPECT_EQ(W(u"##%hs##", "IDS_MISSING"), u"##IDS_MISSING##");
    EXPECT_EQ(W(u"%c%C%hc%lc", u'\u0416', 'a', '\x80', u'z'), u"\u0416a\u20ACz");
    EXPECT_EQ(W(u"%-6s|%6.2s|%s", u"ab", u"abc", (char16_t*)nullptr), u"ab    |    ab|(null)");
}

TEST(WideFormat, NumbersAndBounds) {
    // 0.125 is an exact tie, so two decimals round to the even 0.12.
    EXPECT_EQ(W(u"%d %ld %lx %.2f %5.1e", -5, int32_t(-1), int32_t(-1), 0.125, 1500.0),
              u"-5 -1 ffffffff 0.12 1.5e+03");
    EXPECT_EQ(W(u"%s:\n[%d] %s", u"Error", 2, u"No such file"), u"Error:\n[2] No such file");
    char16_t small[4];
    EXPECT_EQ(FormatWide(small, 4, u"%s", u"abcdef"), 6);
    EXPECT_EQ(std::u16string(small), u"abc");
    std::u16string huge(5000, u'q');
    char16_t buffer[1024];
    // The measured length is 5000 + 2, while the buffer keeps "<", 1022 letters and the
    // terminator.
    EXPECT_EQ(FormatWide(buffer, 1024, u"<%s>", huge.c_str()), 5002);
    EXPECT_EQ(std::u16string(buffer), u"<" + std::u16string(1022, u'q'));
    int n = 0;
    EXPECT_EQ(FormatWide(buffer, 1024, u"%d%n", 5, &n), -1);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(n, 0);
}
