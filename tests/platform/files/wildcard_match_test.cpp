#include "platform/files/wildcard_match.h"
#include "platform/text/ascii_case.h"

#include "scoped_locale.h"

#include <gtest/gtest.h>

namespace {

// Patterns and identifiers mean the same bytes in every locale; the Turkish one, whose dotted
// and dotless i fold differently, is where collation or locale case folding shows.
class LocaleFree : public ::testing::TestWithParam<const char*> {};

TEST_P(LocaleFree, PatternsMatchByteWiseOrIgnoringAsciiCase) {
    ScopedLocale locale(GetParam());
    if (!locale.available())
        GTEST_SKIP() << "no " << GetParam() << " locale on this machine";
    const struct {
        const char* pattern;
        const char* name;
        bool exact;  // the answer when case counts
        bool folded; // the answer ignoring ASCII case
    } cases[] = {
        {"imp*.so", "imptext.so", true, true},
        {"IMP*.SO", "imptext.so", false, true},
        {"imp*.so", "IMPGRID.SO", false, true},
        {"imp*.so", "imp.so", true, true},
        {"imp*.so", "imptext.so.1", false, false},
        {"*.lqc", "plan.lqc.lqc", true, true},
        {"?.lqc", "a.lqc", true, true},
        {"?.lqc", "ab.lqc", false, false},
        {"?.lqc", "\xc3\xa4.lqc", true, true},    // one character of two bytes
        {"\xc3\x84*", "\xc3\xa4x", false, false}, // only ASCII letters fold
        {"I*", "\xc4\xb1x", false, false},        // dotless i is no I
        {"i*", "\xc4\xb0x", false, false},        // dotted capital I is no i
        {"a[1]*.lqc", "a[1]x.lqc", true, true},   // brackets are plain characters
        {"a[1]*.lqc", "a1x.lqc", false, false},
        {"a\\*", "a\\bc", true, true}, // so is the backslash
        {"*a*b*c*", "xxaxxbxxcxx", true, true},
        {"*a*b*c*", "xxaxxcxxbxx", false, false},
        {"", "", true, true},
        {"*", "", true, true},
        {"", "a", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.name);
        EXPECT_EQ(platform::WildcardMatch(c.pattern, c.name, false), c.exact);
        EXPECT_EQ(platform::WildcardMatch(c.pattern, c.name, true), c.folded);
    }
    EXPECT_TRUE(platform::AsciiEqualNoCase("ZO.RUVADIVIZU", "zo.ruvadivizu"));
    EXPECT_TRUE(platform::AsciiEqualNoCase("TRUE", "true"));
    EXPECT_FALSE(platform::AsciiEqualNoCase("I", "\xc4\xb1"));
    EXPECT_FALSE(platform::AsciiEqualNoCase("@", "`"));
    EXPECT_FALSE(platform::AsciiEqualNoCase("ab", "abc"));
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleFree, ::testing::Values("C", "tr_TR.UTF-8", "de_DE.UTF-8"));

} // namespace
