/*
 * Checks number formatting and parsing that must give the C locale's text whatever locale the
 * process uses. The first tests pin the formats, the whole-text parsers and the prefix parsers
 * with tables. The last two switch the C locale or the global C++ locale to German and run the
 * same set of expectations, and they are skipped on a machine without that locale.
 */
#include "platform/text/c_locale_number.h"

#include "german_locale.h"

#include <cmath>
#include <gtest/gtest.h>
#include <locale>

using namespace platform;

namespace {

void ExpectCFormsAndParses() {
    EXPECT_EQ(FormatFixed(0.5, 6), "0.500000");
    EXPECT_EQ(FormatFixed(-1234567.125, 2), "-1234567.12"); // ties to even, as printf
    EXPECT_EQ(FormatScientific(12345.678, 3), "1.235e+04");
    EXPECT_EQ(FormatGeneral(0.0001, 6), "0.0001");
    EXPECT_EQ(FormatShortest(0.1), "0.1");
    EXPECT_EQ(FormatInt(-1234567), "-1234567"); // no grouping
    double d = 0;
    EXPECT_TRUE(ParseDouble("2.5", d));
    EXPECT_EQ(d, 2.5);
    EXPECT_FALSE(ParseDouble("2,5", d));
    // The count of 5 includes the leading space, so a caller can go on reading at the semicolon.
    EXPECT_EQ(ParseDoublePrefix(" 3.25;", d), 5u);
    EXPECT_EQ(d, 3.25);
    EXPECT_EQ(ParseDoublePrefix("3,25", d), 1u); // the comma ends the number
    EXPECT_EQ(d, 3.0);
}

} // namespace

TEST(CLocaleNumber, FormatsLikePrintfInTheCLocale) {
    struct Case {
        double value;
        // Digits after the point for the fixed and scientific forms, but significant digits for
        // the general one. With 4, 123456789 becomes 1.2346e+08 in the scientific form and
        // 1.235e+08 in the general one. A general precision of 0 counts as 1, as in printf.
        int decimals;
        const char* fixed;
        const char* scientific;
        const char* general;
    } cases[] = {
        {0.0, 6, "0.000000", "0.000000e+00", "0"},
        {-0.0, 1, "-0.0", "-0.0e+00", "-0"},
        {1.0 / 3, 3, "0.333", "3.333e-01", "0.333"},
        {2.5, 0, "2", "2e+00", "2"},
        {1e300, 0, nullptr, "1e+300", "1e+300"},
        {123456789.0, 4, "123456789.0000", "1.2346e+08", "1.235e+08"},
        {INFINITY, 2, "inf", "inf", "inf"},
        {-INFINITY, 2, "-inf", "-inf", "-inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        if (c.fixed) {
            EXPECT_EQ(FormatFixed(c.value, c.decimals), c.fixed);
        }
        EXPECT_EQ(FormatScientific(c.value, c.decimals), c.scientific);
        EXPECT_EQ(FormatGeneral(c.value, c.decimals), c.general);
    }
    // 301 digits before the point, then the point and 6 decimals.
    EXPECT_EQ(FormatFixed(1e300, 6).size(), 301u + 7u);
    EXPECT_EQ(FormatScientific(1.5, 1, true), "1.5E+00");
    EXPECT_EQ(FormatGeneral(NAN, 3, true), "NAN");
    EXPECT_EQ(FormatFixed(1.0, 1000).size(), 2u + 340u); // decimals clamped
}

TEST(CLocaleNumber, FormatsIntegersInEachBase) {
    // The magnitude 2^63 does not fit in int64_t, so negating the value before formatting would
    // overflow.
    EXPECT_EQ(FormatInt(INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(FormatUnsigned(0xFFFFFFFFu, 16), "ffffffff");
    EXPECT_EQ(FormatUnsigned(0xABCu, 16, true), "ABC");
    EXPECT_EQ(FormatUnsigned(8, 8), "10");
    EXPECT_EQ(FormatUnsigned(UINT64_MAX), "18446744073709551615");
}

TEST(CLocaleNumber, ShortestTextReadsBackExactly) {
    // 1e-310 lies below the normal range of a double, where fewer bits of precision are left.
    for (double v : {0.1, 1.0 / 3, 1e-310, 123456.789e200, -2.0}) {
        double back = 0;
        ASSERT_TRUE(ParseDouble(FormatShortest(v), back)) << FormatShortest(v);
        EXPECT_EQ(back, v);
    }
}

TEST(CLocaleNumber, WholeTextParses) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    } doubles[] = {
        {"1.5", true, 1.5}, {"+1.5", true, 1.5},     {"-1e3", true, -1000}, {".5", true, 0.5},
        {"5.", true, 5.0},  {"inf", true, INFINITY}, {"", false, 0},        {" 1", false, 0},
        {"1 ", false, 0},   {"1,5", false, 0},       {"+-1", false, 0},     {"++1", false, 0},
        {"-", false, 0},    {"1e400", false, 0},     {"0x10", false, 0},    {"1.5x", false, 0},
    };
    for (const Case& c : doubles) {
        SCOPED_TRACE(c.text);
        // A value that no case yields. It must still be there after a refusal, so a caller may set
        // a default before parsing.
        double v = -7;
        EXPECT_EQ(ParseDouble(c.text, v), c.ok);
        EXPECT_EQ(v, c.ok ? c.value : -7);
    }
    struct IntCase {
        const char* text;
        bool ok;
        int32_t value;
    } ints[] = {
        {"42", true, 42},         {"+7", true, 7},   {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0}, {"4 2", false, 0}, {"", false, 0},
        {"+", false, 0},          {"-+1", false, 0}, {"0x1", false, 0},
    };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.text);
        int32_t v = -7;
        EXPECT_EQ(ParseInt(c.text, v), c.ok);
        EXPECT_EQ(v, c.ok ? c.value : -7);
    }
    int64_t big = 0;
    EXPECT_TRUE(ParseInt("9223372036854775807", big));
    EXPECT_EQ(big, INT64_MAX);
    EXPECT_FALSE(ParseInt("9223372036854775808", big));
}

TEST(CLocaleNumber, PrefixParsesFollowStrtod) {
    struct Case {
        const char* text;
        // Leading white space counts as used. Unlike the whole-text parsers, these write 0 when
        // they find no number, read hexadecimal, and answer HUGE_VAL for a number too large
        // instead of refusing it.
        size_t used;
        double value;
    } cases[] = {
        {"  12.5;next", 6, 12.5}, {"\t-3e2x", 5, -300}, {"abc", 0, 0}, {"", 0, 0},
        {"1e999", 5, HUGE_VAL},   {"+.5", 3, 0.5},      {"7", 1, 7},   {"0x10", 4, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double v = -1;
        EXPECT_EQ(ParseDoublePrefix(c.text, v), c.used);
        EXPECT_EQ(v, c.value);
    }
    // A view that is not terminated is never read past its end.
    std::string_view cut = std::string_view("12345", 3);
    double v = 0;
    EXPECT_EQ(ParseDoublePrefix(cut, v), 3u);
    EXPECT_EQ(v, 123);
    int64_t i = 0;
    EXPECT_EQ(ParseIntPrefix(" -17 apples", i), 4u);
    EXPECT_EQ(i, -17);
    EXPECT_EQ(ParseIntPrefix("x", i), 0u);
    EXPECT_EQ(i, 0);
    // A number too large is used up whole and held at the limit.
    EXPECT_EQ(ParseIntPrefix("99999999999999999999", i), 20u);
    EXPECT_EQ(i, INT64_MAX);
}

TEST(CLocaleNumber, GermanCLocaleChangesNothing) {
    test_support::GermanCLocale german;
    if (!german.active())
        GTEST_SKIP() << "no German locale on this machine";
    char probe[32];
    std::snprintf(probe, sizeof(probe), "%.1f", 0.5);
    // Without this check the test could pass under a locale that still writes a point.
    ASSERT_STREQ(probe, "0,5"); // the locale is really in force
    ExpectCFormsAndParses();
}

TEST(CLocaleNumber, GermanGlobalCppLocaleChangesNothing) {
    if (!test_support::EnsureGermanLocaleAvailable())
        GTEST_SKIP() << "no German locale on this machine";
    std::locale old = std::locale::global(test_support::GermanCppLocale());
    ExpectCFormsAndParses();
    std::locale::global(old);
    // Setting a named global C++ locale also changes the C locale, so that one is put back
    // explicitly.
    std::setlocale(LC_ALL, "C");
}
