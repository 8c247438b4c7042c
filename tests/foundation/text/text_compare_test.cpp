#include "foundation/text/text_compare.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Collation follows the default locale; the tests pin it and put it back.
class TextCompareTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

} // namespace

TEST_F(TextCompareTest, NullsOrderFirst) {
    EXPECT_EQ(StrCompareA(nullptr, nullptr), 0);
    EXPECT_EQ(StrCompareA(nullptr, "a"), -1);
    EXPECT_EQ(StrCompareA("a", nullptr), 1);
    EXPECT_EQ(StrCompareW(nullptr, u"a"), -1);
    EXPECT_EQ(StrCompareNoCaseA("a", nullptr), 1);
    EXPECT_TRUE(StrEqualA(nullptr, nullptr));
    EXPECT_FALSE(StrEqualW(u"", nullptr));
}

TEST_F(TextCompareTest, OrderIsTheUsersCollation) {
    // "\xC4" is A with diaeresis in the document code page: it sorts beside A, not after Z.
    EXPECT_EQ(StrCompareA("\xC4pfel", "Birne"), -1);
    EXPECT_EQ(StrCompareA("apple", "Banana"), -1);
    EXPECT_EQ(StrCompareW(u"\u00C4pfel", u"Zitrone"), -1);
    EXPECT_EQ(StrCompareA("b", "a"), 1);
    EXPECT_EQ(StrCompareA("abc", "abc"), 0);
    EXPECT_NE(StrCompareA("abc", "ABC"), 0);
}

TEST_F(TextCompareTest, EqualMeansTheSameText) {
    EXPECT_TRUE(StrEqualA("Stra\xDF"
                          "e",
                          "Stra\xDF"
                          "e"));
    EXPECT_FALSE(StrEqualA("ab", "a\x01"
                                 "b")); // ignorable to the collation, not to us
    EXPECT_FALSE(StrEqualW(u"ab", u"a\u0001b"));
    EXPECT_TRUE(StrEqualNoCaseA("Hello", "hELLO"));
    EXPECT_TRUE(StrEqualNoCaseA("\xC4rger", "\xE4rger"));
    EXPECT_FALSE(StrEqualNoCaseA("Hello", "Help"));
    EXPECT_EQ(StrCompareNoCaseA("apple", "BANANA"), -1);
}
