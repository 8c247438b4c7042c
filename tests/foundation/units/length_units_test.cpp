/*
 * Checks the conversion between lengths in whole micrometres and their text in millimetres or
 * inches. A UnitContext gives the unit and the number of decimals to both directions: formatting
 * rounds to those decimals, and parsing rounds to them before it converts to micrometres. Both
 * share the decimal separator, which is global state, so the test that changes it runs in a
 * fixture that puts the dot back. Failures are told by a false result, and the tests also pin what
 * is then left in the caller's buffer or variable.
 */
#include "foundation/units/length_units.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const UnitContext kMm2{kUnitMillimetre, 2};
const UnitContext kIn4{kUnitInch, 4};

// Returns the text with a "!" in front when formatting fails, so one comparison covers both the
// result and the buffer. The starting text shows up if nothing is written.
std::string Format(const UnitContext& context, int32_t micrometres) {
    char text[32] = "untouched";
    bool ok = FormatLengthA(&context, micrometres, text, sizeof(text));
    return (ok ? "" : "!") + std::string(text);
}

// Restores the "." separator after a test that changed it.
class Separator : public ::testing::Test {
protected:
    void TearDown() override { SetDecimalSeparator(u"."); }
};

// A value that no text below parses to, so finding it again means that the result was not written.
constexpr int32_t kUntouched = 424242;

// Gives kUntouched for a failed parse and also checks there that the variable was left alone.
int32_t Parse(const UnitContext& context, const char* text) {
    int32_t value = kUntouched;
    if (!ParseLengthA(&context, text, &value)) {
        EXPECT_EQ(value, kUntouched) << "a failed parse changed the result for " << text;
    }
    return value;
}

} // namespace

// A few rows traced: 12345 at two decimals is 12.345 and gives 12.35; 999995 carries into the
// integer part and gives 1000.00; -4 rounds to zero yet keeps its minus. Inches divide by 25400,
// so 38100 gives 1.5000. Decimals stop at three for millimetres and six for inches, whatever more
// is asked for.
TEST(LengthFormat, MillimetresAndInchesRoundHalvesUpKeepingTheSign) {
    struct Case {
        UnitContext context;
        int32_t micrometres;
        const char* text;
    } cases[] = {
        {kMm2, 12350, "12.35"},
        {kMm2, 12345, "12.35"},
        {kMm2, -12345, "-12.35"},
        {kMm2, -4, "-0.00"},
        {kMm2, 0, "0.00"},
        {kMm2, 5, "0.01"},
        {kMm2, 999995, "1000.00"},
        {{kUnitMillimetre, 5}, 12345, "12.345"}, // never more than the unit carries
        {{kUnitMillimetre, 3}, -1, "-0.001"},
        {{kUnitMillimetre, 1}, 12345, "12.3"},
        {{kUnitMillimetre, 0}, 12500, "13"},
        {kIn4, 38100, "1.5000"},
        {kIn4, 1, "0.0000"},
        {kIn4, 2540, "0.1000"},
        {{kUnitInch, 9}, 1, "0.000039"},
        {kIn4, -25400, "-1.0000"},
        {kMm2, INT32_MAX, "2147483.65"},
        {kMm2, INT32_MIN, "-2147483.65"},
        {kIn4, INT32_MAX, "84546.6003"}, // beyond 32 bits in millionths of an inch
        {kIn4, INT32_MIN + 1, "-84546.6003"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.context, c.micrometres), c.text)
            << c.micrometres << " unit " << int(c.context.unit) << " decimals "
            << c.context.decimals;
}

// Formatting needs a known unit: both 3 and kUnitNone, like a null context, put "#" in the buffer
// and return false.
TEST(LengthFormat, WithoutAUnitGivesHashAndFails) {
    EXPECT_EQ(Format({3, 2}, 1000), "!#");
    EXPECT_EQ(Format({kUnitNone, 2}, 1000), "!#");
    char text[4] = "abc";
    EXPECT_FALSE(FormatLengthA(nullptr, 1000, text, sizeof(text)));
    EXPECT_STREQ(text, "#");
    // The "#" needs two characters with its terminator, so a buffer of one is left as it was.
    char one[1] = {'z'};
    EXPECT_FALSE(FormatLengthA(nullptr, 1000, one, 1)); // no room: untouched
    EXPECT_EQ(one[0], 'z');
}

// 12.35 takes six characters with its terminator. Five leave room for 12.3, which is cut and not
// rounded anew, and the call fails; six hold the whole text.
TEST(LengthFormat, TextThatDoesNotFitIsCutAndFails) {
    char text[5];
    EXPECT_FALSE(FormatLengthA(&kMm2, 12345, text, sizeof(text)));
    EXPECT_STREQ(text, "12.3");
    char16_t wide[5];
    EXPECT_FALSE(FormatLengthW(&kMm2, 12345, wide, 5));
    char16_t fits[6];
    EXPECT_TRUE(FormatLengthW(&kMm2, 12345, fits, 6));
    EXPECT_EQ(std::u16string(fits), u"12.35");
}

// Rounding to the shown decimals comes first, then the conversion: 1.2345 mm becomes 1.23 and so
// 1230. The long text starting with 0.005 lies just above half a hundredth and gives 0.01, thus
// 10. In inches -0.0001 is -2.54 micrometres and gives -3. Blank text counts as 0, not as an
// error.
TEST(LengthParse, AcceptedTexts) {
    struct Case {
        UnitContext context;
        const char* text;
        int32_t micrometres;
    } cases[] = {
        {kMm2, "12.35", 12350},
        {kMm2, "12,5", 12500},
        {kMm2, "  +7  ", 7000},
        {kMm2, "\t-3.5\n", -3500},
        {kMm2, "7.", 7000},
        {kMm2, ".5", 500},
        {kMm2, "", 0},
        {kMm2, "   ", 0},
        {kMm2, "1.2345", 1230}, // the fraction is cut to the shown decimals, rounded
        {kMm2, "1.995", 2000},
        {kMm2, "1.999", 2000},
        {kMm2, "0.00500000000000000000000001", 10},
        {{kUnitMillimetre, 5}, "1.23456", 1235},
        {kIn4, "1.5", 38100},
        {kIn4, "-0.0001", -3},
        {kIn4, "84546.6002", 2147483645},
        {kMm2, "2147483.64", 2147483640},
        {{kUnitMillimetre, 3}, "2147483.647", INT32_MAX},
        {{kUnitMillimetre, 3}, "-2147483.647", -INT32_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.context, c.text), c.micrometres) << c.text;
}

TEST(LengthParse, RejectedTextsLeaveTheResultUntouched) {
    const char* rejected[] = {
        "1.2.3",
        "1,a",
        "12 mm",
        "12mm",
        "--1",
        "+-1",
        "1 2",
        "x",
        "1e3",
        "2147483648",                       // the integer part exceeds 32 bits
        "99999999999999999999",             // and does not wrap around
        "2147483.648",                      // beyond the largest length in micrometres
        "-2147483.648",                     // would read as the no-value mark
        "5000000",                          // fits 32 bits, its micrometres do not
        "1.000000000000000000000000000001", // 32 characters
    };
    // Three decimals show whole micrometres, so no rounding hides where the range ends:
    // 2147483.647 is still accepted and 2147483.648 fails.
    UnitContext mm3{kUnitMillimetre, 3};
    for (const char* text : rejected)
        EXPECT_EQ(Parse(mm3, text), kUntouched) << text;
    EXPECT_EQ(Parse(kIn4, "84546.6003"), kUntouched);  // its micrometres exceed 32 bits
    EXPECT_EQ(Parse(kMm2, "2147483.647"), kUntouched); // rounds to .65, beyond 32 bits
    EXPECT_EQ(Parse({3, 2}, "1"), kUntouched);
    int32_t value = kUntouched;
    EXPECT_FALSE(ParseLengthA(nullptr, "1", &value));
    EXPECT_FALSE(ParseLengthA(&kMm2, nullptr, &value));
    EXPECT_EQ(value, kUntouched);
    EXPECT_TRUE(ParseLengthA(&kMm2, "1", nullptr));
}

// The narrow form drops the blanks before it measures: of 46 characters here, 3 count. The wide
// form refuses its 45 characters although they hold just as short a number.
TEST(LengthParse, LongerTextsAreMeasuredWithoutTheirBlanks) {
    std::string padded = "   1.5" + std::string(40, ' ');
    EXPECT_EQ(Parse(kMm2, padded.c_str()), 1500);
    int32_t value = kUntouched;
    std::u16string wide = u"  1.5" + std::u16string(40, u' ');
    EXPECT_FALSE(ParseLengthW(&kMm2, wide.c_str(), &value)); // wide texts must fit 31 characters
    EXPECT_TRUE(ParseLengthW(&kMm2, u" 1,25 ", &value));
    EXPECT_EQ(value, 1250);
    EXPECT_FALSE(ParseLengthW(&kMm2, nullptr, &value));
}

TEST_F(Separator, TheLocaleSeparatorAndBothPlainOnesAreAccepted) {
    // The result tells whether the separator changed; setting the dot that is already there gives
    // false.
    EXPECT_FALSE(SetDecimalSeparator(u"."));
    EXPECT_TRUE(SetDecimalSeparator(u","));
    EXPECT_STREQ(GetDecimalSeparator(), ",");
    EXPECT_EQ(Format(kMm2, 12500), "12,50");
    EXPECT_EQ(Parse(kMm2, "12,5"), 12500);
    EXPECT_EQ(Parse(kMm2, "12.5"), 12500);

    EXPECT_TRUE(SetDecimalSeparator(u"dp"));
    EXPECT_EQ(Format(kMm2, 12500), "12dp50");
    EXPECT_EQ(Parse(kMm2, "12dp5"), 12500);
    EXPECT_EQ(Parse(kMm2, "12d5"), kUntouched); // the whole separator, or "." or ","
    EXPECT_EQ(Parse(kMm2, "12.5"), 12500);
    EXPECT_EQ(Parse(kMm2, "12,5"), 12500);

    EXPECT_TRUE(SetDecimalSeparator(u"123456789"));
    EXPECT_STREQ(GetDecimalSeparator(), "1234567");
    EXPECT_FALSE(SetDecimalSeparator(u"")); // an empty separator is never taken
    EXPECT_STREQ(GetDecimalSeparator(), "1234567");

    // The user's locale replaces it, and a second look reports no change.
    EXPECT_TRUE(UpdateDecimalSeparator());
    EXPECT_EQ(QString::fromLatin1(GetDecimalSeparator()), QLocale::system().decimalPoint());
    EXPECT_FALSE(UpdateDecimalSeparator());
}

TEST(LengthUnits, ContextSettersAndUnitNames) {
    // A metric value of 2 selects inches with four decimals; 0, 1 and 3 give millimetres with two.
    UnitContext context = UnitContextFromMetric(2);
    EXPECT_EQ(context.unit, kUnitInch);
    EXPECT_EQ(context.decimals, 4);
    for (uint32_t metric : {0u, 1u, 3u}) {
        context = UnitContextFromMetric(metric);
        EXPECT_EQ(context.unit, kUnitMillimetre);
        EXPECT_EQ(context.decimals, 2);
    }
    // 10 and -1 are out of range and ignored, so the 2 stays; 9 is still taken.
    SetLengthDecimals(&context, 10);
    SetLengthDecimals(&context, -1);
    EXPECT_EQ(context.decimals, 2);
    SetLengthDecimals(&context, 9);
    EXPECT_EQ(context.decimals, 9);
    SetLengthUnit(&context, 7);
    EXPECT_EQ(GetLengthUnit(&context), 7);
    EXPECT_EQ(GetLengthUnit(nullptr), 0);
    SetLengthUnit(nullptr, 1);
    SetLengthDecimals(nullptr, 1);

    char name[8] = "x";
    EXPECT_TRUE(GetLengthUnitNameA(&kMm2, name, sizeof(name)));
    EXPECT_STREQ(name, "mm");
    EXPECT_TRUE(GetLengthUnitNameA(&kIn4, name, sizeof(name)));
    EXPECT_STREQ(name, "in");
    // Unit 3 and kUnitNone both leave an empty name, but the call succeeds for the first and fails
    // for the second.
    UnitContext three{3, 2};
    EXPECT_TRUE(GetLengthUnitNameA(&three, name, sizeof(name)));
    EXPECT_STREQ(name, "");
    UnitContext none{kUnitNone, 2};
    std::strcpy(name, "x");
    EXPECT_FALSE(GetLengthUnitNameA(&none, name, sizeof(name)));
    EXPECT_STREQ(name, "");
    EXPECT_FALSE(GetLengthUnitNameA(nullptr, name, sizeof(name)));
    char16_t wide[3];
    EXPECT_TRUE(GetLengthUnitNameW(&kIn4, wide, 3));
    EXPECT_EQ(std::u16string(wide), u"in");
    EXPECT_FALSE(GetLengthUnitNameW(&kIn4, wide, 2));
}

// The shortcuts take the decimals as last argument in place of a context. Parsing 1.25 gives 1250
// with three decimals, but 1300 with one, as it is rounded to 1.3 first.
TEST(LengthUnits, MillimetreShortcuts) {
    char text[32];
    EXPECT_TRUE(FormatLengthMmA(12345, text, sizeof(text), 1));
    EXPECT_STREQ(text, "12.3");
    int32_t value = 0;
    EXPECT_TRUE(ParseLengthMmA("1.25", &value, 3));
    EXPECT_EQ(value, 1250);
    EXPECT_TRUE(ParseLengthMmW(u"1.25", &value, 1));
    EXPECT_EQ(value, 1300);
}
