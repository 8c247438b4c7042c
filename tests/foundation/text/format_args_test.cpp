#include "foundation/text/format_args.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

template <typename... Args> std::u16string F(const char16_t* format, const Args&... args) {
    const std::vector<FormatArg> list = {FormatArg(args)...};
    return FormatWideText(format, list);
}

TEST(FormatArgs, DirectivesTakeTheirTypedArguments) {
    EXPECT_EQ(F(u"%s has %d items", u"Box", 3), u"Box has 3 items");
    EXPECT_EQ(F(u"%hs|%s|%ls", "caf\xe9", std::u16string(u"\u20ac"), u"w"), u"caf\u00e9|\u20ac|w");
    EXPECT_EQ(F(u"[%5.2f|%-4d|%04x|%+d]", 3.14159, 7, 255u, 5), u"[ 3.14|7   |00ff|+5]");
    EXPECT_EQ(F(u"%hd|%u|%I64d|%lld", 70000, -1, int64_t(1) << 40, -5LL),
              u"4464|4294967295|1099511627776|-5");
    EXPECT_EQ(F(u"%c%hc%C", u'\u00e9', 'A', 'b'), u"\u00e9Ab");
    EXPECT_EQ(F(u"%*d|%.*s", 4, 42, 2, u"abcdef"), u"  42|ab");
    EXPECT_EQ(F(u"%s|%hs", static_cast<const char16_t*>(nullptr), nullptr), u"(null)|(null)");
    EXPECT_EQ(F(u"%p", nullptr), u"0000000000000000");
    // Texts given with a length are not read past it.
    std::u16string_view part = std::u16string_view(u"abcdef").substr(0, 3);
    EXPECT_EQ(F(u"<%s>", part), u"<abc>");
    EXPECT_EQ(F(u"<%hs>", std::string_view("xyz", 2)), u"<xy>");
}

// Texts from language files are formats from outside the program: whatever they hold, the
// formatter reads only the arguments given, by their kinds.
TEST(FormatArgs, DirectivesTheArgumentsCannotServeStandAsWritten) {
    struct Case {
        const char16_t* format;
        std::vector<FormatArg> args;
        std::u16string expected;
    };
    const Case cases[] = {
        {u"100%", {}, u"100%"},                  // stray "%" at the end
        {u"50% off", {}, u"50% off"},            // "% o" would read a number
        {u"%d and %s", {}, u"%d and %s"},        // no arguments at all
        {u"%s and %s", {u"one"}, u"one and %s"}, // one too few
        {u"%d|%s", {u"text", 5}, u"%d|%s"},      // kinds swapped: both refused
        {u"%f|%d", {3, 4}, u"%f|4"},             // a number of another kind is used up
        {u"%*d", {u"w", 5}, u"%*d"},
        {u"%%|%5%|%y", {}, u"%|%|%y"},
        {u"%I64", {}, u"%I64"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatWideText(c.format, c.args), c.expected)
            << std::string(c.format, c.format + std::char_traits<char16_t>::length(c.format));
}

TEST(FormatArgs, FitCheckNamesFormatsTheArgumentsServeWhole) {
    struct Case {
        const char16_t* format;
        std::vector<FormatArg> args;
        bool fits;
    };
    const Case cases[] = {
        {u"plain", {}, true},
        {u"%s has %d items", {u"Box", 3}, true},
        {u"%s", {u"one", 2}, true}, // arguments left over are allowed
        {u"%%|%5%", {}, true},      // literal percent signs
        {u"%*d|%.*s", {4, 42, 2, u"ab"}, true},
        {u"100% sure", {}, false},       // "% s" asks for a text
        {u"%s and %s", {u"one"}, false}, // one too few
        {u"%d|%s", {u"text", 5}, false}, // kinds swapped
        {u"%f", {3}, false},             // an integer for a real
        {u"%y", {5}, false},             // no such conversion
        {u"50%", {}, false},             // a lone "%" at the end
        {u"count%n", {nullptr}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFitsArgs(c.format, c.args), c.fits)
            << std::string(c.format, c.format + std::char_traits<char16_t>::length(c.format));
    EXPECT_FALSE(FormatFitsArgs(nullptr, {}));
}

TEST(FormatArgs, PercentNIsRefusedAndOutputIsBounded) {
    char16_t buffer[16] = u"untouched";
    const FormatArg count[] = {FormatArg(static_cast<const void*>(buffer))};
    EXPECT_EQ(FormatWideArgs(buffer, 16, u"abc%n", count), -1);
    EXPECT_EQ(buffer[0], 0);

    std::u16string longText(3000, u'x');
    const FormatArg text[] = {FormatArg(longText)};
    EXPECT_EQ(FormatWideText(u"<%s>", text).size(), 1023u);
    EXPECT_EQ(FormatWideArgs(buffer, 4, u"<%s>", text), 3002);
    EXPECT_EQ(std::u16string(buffer), u"<xx");
}

} // namespace
