/*
 * Checks tests and searches that only read a text, then trimming and control character cleaning,
 * which change it in place. Null is accepted throughout: it counts as empty and blank, contains no
 * character, and is left alone by the functions that modify.
 */
#include "foundation/text/text_inspect.h"

#include <gtest/gtest.h>
#include <string>

TEST(TextInspect, EmptyBlankAndWhiteSpace) {
    // Blank allows spaces and tabs, white also allows line breaks, and a vertical tab is neither.
    struct Case {
        const char16_t* text;
        bool empty, blank, white;
    } cases[] = {
        {nullptr, true, true, true},      {u"", true, true, true},
        {u" \t ", false, true, true},     {u" x", false, false, false},
        {u" \r\n\t", false, false, true}, {u"\v", false, false, false},
    };
    for (const Case& c : cases) {
        // 99 marks the null case in the trace, as it has no length.
        SCOPED_TRACE(c.text ? std::u16string(c.text).size() : 99);
        EXPECT_EQ(StrIsEmptyW(c.text), c.empty);
        EXPECT_EQ(StrIsBlankW(c.text), c.blank);
        EXPECT_EQ(StrIsWhiteSpaceW(c.text), c.white);
    }
    EXPECT_TRUE(StrIsEmptyA(nullptr));
    EXPECT_FALSE(StrIsEmptyA("a"));
    EXPECT_TRUE(StrIsBlankA(" \t"));
    EXPECT_FALSE(StrIsBlankA(" \n"));
}

TEST(TextInspect, FindAndHasChar) {
    const char16_t* text = u"abcabc";
    EXPECT_EQ(StrFindCharW(text, u'c'), text + 2);
    EXPECT_EQ(StrFindCharW(text, u'z'), nullptr);
    // Searching for the terminator finds nothing, unlike strchr.
    EXPECT_EQ(StrFindCharW(text, 0), nullptr);
    EXPECT_EQ(StrFindCharW(static_cast<const char16_t*>(nullptr), u'a'), nullptr);
    EXPECT_TRUE(StrHasCharW(u'b', text));
    EXPECT_FALSE(StrHasCharW(0, text));
    EXPECT_FALSE(StrHasCharW(u'a', nullptr));
}

TEST(TextInspect, TrimRightRemovesCharactersOfTheSet) {
    char16_t text[] = u"value; ;;";
    // The set is unordered, so the mixed tail "; ;;" goes completely.
    StrTrimRightW(text, u"; ");
    EXPECT_EQ(std::u16string(text), u"value");
    char16_t all[] = u"   ";
    StrTrimRightW(all, u" ");
    EXPECT_EQ(std::u16string(all), u"");
    char16_t kept[] = u"ab ";
    StrTrimRightW(kept, nullptr);
    EXPECT_EQ(std::u16string(kept), u"ab ");
    StrTrimRightW(nullptr, u" ");
}

TEST(TextInspect, CleanControlChars) {
    // A tab becomes a space, a line feed stays, and other characters below 0x20 are dropped; 0x7F
    // is kept. The literal is split so that "e" is not read as part of the "\x01" escape.
    char16_t text[] = u"a\tb\nc\rd\x01"
                      u"e\x1F\x7F\u00E9";
    StrCleanControlCharsW(text);
    EXPECT_EQ(std::u16string(text), u"a b\ncde\x7F\u00E9");
    StrCleanControlCharsW(nullptr);
}
