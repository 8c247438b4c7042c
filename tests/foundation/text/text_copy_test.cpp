/*
 * Checks bounded copying, appending, substring, clearing and joining of terminated texts, mostly
 * with tables of cases. For copy, append and join the size is the capacity of the whole target
 * including the terminator, a negative size means no bound, and 0 writes nothing. Targets start
 * with known junk so that a missing or stray write shows up.
 */
#include "foundation/text/text_copy.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

TEST(TextCopy, LengthsAndSizes) {
    EXPECT_EQ(StrLenA("abc"), 3);
    EXPECT_EQ(StrLenA(nullptr), 0);
    // The size is in bytes with the terminator, so "" has 1 and null has 0. The wide "ab" takes (2
    // + 1) * 2 = 6.
    EXPECT_EQ(StrSizeA("abc"), 4);
    EXPECT_EQ(StrSizeA(""), 1);
    EXPECT_EQ(StrSizeA(nullptr), 0);
    EXPECT_EQ(StrLenW(u"ab"), 2);
    EXPECT_EQ(StrSizeW(u"ab"), 6);
    EXPECT_EQ(StrSizeW(nullptr), 0);
}

TEST(TextCopy, CopyIsBoundedBySize) {
    struct Case {
        const char* source;
        int size;
        const char* expected;
    } cases[] = {
        {"abcdef", 4, "abc"}, {"abcdef", -1, "abcdef"}, {"abcdef", 7, "abcdef"},
        {"abcdef", 1, ""},    {nullptr, 4, ""},         {"", 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        char target[16];
        // The filler would also reveal a copy that pads the rest of the target with zeros.
        std::memset(target, 'z', sizeof(target));
        EXPECT_TRUE(StrCopyA(target, c.source, c.size));
        EXPECT_STREQ(target, c.expected);
        EXPECT_EQ(target[std::strlen(c.expected) + 1], 'z'); // nothing beyond the terminator
    }
    char untouched[4] = "xyz";
    // Size 0 succeeds without writing, while a null target is a failure.
    EXPECT_TRUE(StrCopyA(untouched, "abc", 0));
    EXPECT_STREQ(untouched, "xyz");
    EXPECT_FALSE(StrCopyA(nullptr, "abc", 4));

    char16_t wide[4];
    EXPECT_TRUE(StrCopyW(wide, u"abcdef", 4));
    EXPECT_EQ(std::u16string(wide), u"abc");
    // A null source empties the target and still succeeds.
    EXPECT_TRUE(StrCopyW(wide, nullptr, 4));
    EXPECT_EQ(wide[0], 0);
}

TEST(TextCopy, AppendNeedsRoomForACharacterAndTheTerminator) {
    // The size is the whole capacity, not the room left: "ab" in 4 takes one more character. A
    // full target stays unchanged and still succeeds, but size 0 or a null source gives false.
    struct Case {
        const char* start;
        const char* source;
        int size;
        const char* expected;
        bool result;
    } cases[] = {
        {"ab", "xyz", 4, "abx", true},    {"abc", "xyz", 4, "abc", true},
        {"ab", "xyz", -1, "abxyz", true}, {"ab", "xyz", 10, "abxyz", true},
        {"ab", "xyz", 0, "ab", false},    {"ab", nullptr, 10, "ab", false},
        {"", "xyz", 3, "xy", true},
    };
    for (const Case& c : cases) {
        // The null check is needed because a std::string must not be built from a null pointer.
        SCOPED_TRACE(c.start + std::string("+") + (c.source ? c.source : "null"));
        char target[16];
        std::strcpy(target, c.start);
        EXPECT_EQ(StrAppendA(target, c.source, c.size), c.result);
        EXPECT_STREQ(target, c.expected);
    }
    EXPECT_FALSE(StrAppendA(nullptr, "x", 4));
    char full[4] = {'a', 'b', 'c', 'd'}; // not terminated within its size: left alone
    EXPECT_TRUE(StrAppendA(full, "x", 4));
    EXPECT_EQ(full[3], 'd');
    char16_t wide[5] = u"ab";
    EXPECT_TRUE(StrAppendW(wide, u"xyz", 5));
    EXPECT_EQ(std::u16string(wide), u"abxy");
}

TEST(TextCopy, CopyMidAndLeft) {
    // A negative count takes the rest, and a count that is too large is clipped. A start equal to
    // the length (5) succeeds with an empty text; a start beyond it or below 0 fails and empties
    // the target.
    struct Case {
        const char* source;
        int start;
        int count;
        const char* expected;
        bool result;
    } cases[] = {
        {"hello", 1, 3, "ell", true}, {"hello", 3, -1, "lo", true}, {"hello", 3, 9, "lo", true},
        {"hello", 5, 2, "", true},    {"hello", 6, 1, "", false},   {"hello", -1, 2, "", false},
        {nullptr, 0, 2, "", false},   {"hello", 0, 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        char target[16] = "junk";
        EXPECT_EQ(StrCopyMidA(target, c.source, c.start, c.count), c.result);
        EXPECT_STREQ(target, c.expected);
    }
    EXPECT_FALSE(StrCopyMidA(nullptr, "hello", 0, 1));
    char left[8];
    EXPECT_TRUE(StrCopyLeftA(left, "hello", 2));
    EXPECT_STREQ(left, "he");
    // Source and target overlap here, so the copy has to move the characters without overwriting
    // any it has yet to read.
    char same[8] = "hello"; // the source may be the target itself
    EXPECT_TRUE(StrCopyMidA(same, same, 2, -1));
    EXPECT_STREQ(same, "llo");
}

TEST(TextCopy, ClearAndSetEmpty) {
    char text[6] = "abcde";
    StrClearA(text, 3);
    // memcmp is used because a string compare would stop at the first zero and miss the "de" that
    // must survive.
    EXPECT_EQ(std::memcmp(text, "\0\0\0de", 6), 0);
    std::strcpy(text, "abcde");
    // A negative size clears only the first character; here it does not mean unbounded.
    StrClearA(text, -5);
    EXPECT_EQ(std::memcmp(text, "\0bcde", 6), 0);
    char16_t wide[3] = u"ab";
    StrClearW(wide, 2);
    EXPECT_EQ(wide[1], 0);
    StrSetEmptyA(text);
    EXPECT_EQ(text[0], 0);
    StrClearA(nullptr, 3);
    StrSetEmptyA(nullptr);
}

TEST(TextCopy, JoinMeasuresAndBounds) {
    char16_t wide[8];
    // A null pointer must end the list. The result counts what was stored with the terminator:
    // four characters fit in 5, so 5 is returned.
    EXPECT_EQ(StrJoinW(wide, 5, u"ab", u"cde", nullptr), 5);
    EXPECT_EQ(std::u16string(wide), u"abcd");
    // Without a target the full need is returned, 5 characters and the terminator.
    EXPECT_EQ(StrJoinW(nullptr, 0, u"ab", u"cde", nullptr), 6);
    char narrow[16];
    EXPECT_EQ(StrJoinA(narrow, -1, "a", "b", "c", nullptr), 4);
    EXPECT_STREQ(narrow, "abc");
    // Only a null in the first place is skipped; a later one ends the list.
    EXPECT_EQ(StrJoinA(narrow, 16, nullptr, "x", "y", nullptr), 3); // a null first is skipped
    EXPECT_STREQ(narrow, "xy");
    EXPECT_EQ(StrJoinA(narrow, 16, "only", nullptr), 5);
    EXPECT_STREQ(narrow, "only");
    narrow[0] = 'q';
    EXPECT_EQ(StrJoinA(narrow, 0, "a", nullptr), 0);
    EXPECT_EQ(narrow[0], 'q');
    // Size 1 has room for the terminator alone, which is counted.
    EXPECT_EQ(StrJoinA(narrow, 1, "abc", nullptr), 1);
    EXPECT_STREQ(narrow, "");
}
