/*
 * Checks texts that live in heap blocks: allocating, duplicating, replacing and joining them. The
 * free functions take the address of the holder and set it to null, and the caller owns each
 * returned block until then.
 */
#include "foundation/text/text_heap.h"

#include "foundation/containers/memory.h"

#include <gtest/gtest.h>
#include <string>

TEST(TextHeap, AllocDupAndFree) {
    // The count leaves out the terminator, which is added: 3 gives 4 bytes, and 2 wide characters
    // give 6.
    char* text = StrAllocA(3);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(MemSize(text), 4u);
    EXPECT_EQ(text[3], 0);
    StrFreeA(&text);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(StrAllocA(-1), nullptr);
    char16_t* wide = StrAllocW(2);
    EXPECT_EQ(MemSize(wide), 6u);
    StrFreeW(&wide);
    EXPECT_EQ(wide, nullptr);
    StrFreeA(nullptr);

    char* dup = StrDupA("copy");
    EXPECT_STREQ(dup, "copy");
    EXPECT_EQ(MemSize(dup), 5u);
    void* block = dup; // a text block is an ordinary heap block
    MemFree(&block);
    EXPECT_EQ(StrDupA(nullptr), nullptr);
    char16_t* wdup = StrDupW(u"w\u20AC");
    EXPECT_EQ(std::u16string(wdup), u"w\u20AC");
    StrFreeW(&wdup);
}

TEST(TextHeap, AssignReplacesTheHoldersText) {
    char* holder = nullptr;
    EXPECT_STREQ(StrAssignA(&holder, "first"), "first");
    // The source is the block being replaced, so it must be copied before it is released.
    char* again = StrAssignA(&holder, holder); // from its own old value
    EXPECT_EQ(again, holder);
    EXPECT_STREQ(holder, "first");
    // Assigning null leaves the holder null, so nothing remains to be freed at the end.
    EXPECT_EQ(StrAssignA(&holder, nullptr), nullptr);
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(StrAssignA(nullptr, "x"), nullptr);
}

TEST(TextHeap, JoinAllocMeasuresThenJoins) {
    // An empty piece does not end the list; only a null does. Five characters and the terminator
    // take 12 bytes.
    char16_t* joined = StrJoinAllocW(u"ab", u"", u"cde", nullptr);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(std::u16string(joined), u"abcde");
    EXPECT_EQ(MemSize(joined), 12u);
    StrFreeW(&joined);
    joined = StrJoinAllocW(nullptr, u"x", nullptr);
    EXPECT_EQ(std::u16string(joined), u"x");
    StrFreeW(&joined);
    // With no pieces the result is still an allocated empty text that has to be freed.
    joined = StrJoinAllocW(nullptr, nullptr);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined[0], 0);
    StrFreeW(&joined);
}
