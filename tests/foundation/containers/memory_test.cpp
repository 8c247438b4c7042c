/*
 * Follows blocks through allocation, resizing, copying and release, and checks that each knows its
 * exact size and that bytes not yet written read zero. Null pointers and zero lengths are passed
 * on purpose, since the functions have to accept them.
 */
#include "foundation/containers/memory.h"

#include <gtest/gtest.h>

TEST(Memory, BlocksKnowTheirExactSizeAndStartZeroed) {
    auto* p = static_cast<unsigned char*>(MemAlloc(13));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(MemSize(p), 13u);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(p[i], 0);
    // MemFree() takes the address of a void* and sets it to null; an unsigned char** does not
    // convert to void**, hence the copy. MemFreeT() takes the typed pointer itself.
    void* v = p;
    MemFree(&v);
    EXPECT_EQ(v, nullptr);
    EXPECT_EQ(MemAlloc(0), nullptr);
    EXPECT_EQ(MemSize(nullptr), 0u);
}

TEST(Memory, ReallocKeepsContentsAndZeroesNewBytes) {
    auto* p = static_cast<unsigned char*>(MemAlloc(4));
    MemFill(p, 4, 0xAB);
    p = static_cast<unsigned char*>(MemRealloc(p, 4000));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(MemSize(p), 4000u);
    EXPECT_EQ(p[3], 0xAB);
    EXPECT_EQ(p[4], 0);
    EXPECT_EQ(p[3999], 0);
    // Null is returned without freeing, so assigning this result to p would leak the block.
    EXPECT_EQ(MemRealloc(p, 0), nullptr); // the block stays valid
    EXPECT_EQ(MemSize(p), 4000u);
    MemFreeT(p);
    EXPECT_EQ(p, nullptr);
}

TEST(Memory, NullArgumentsNeverFault) {
    char a[3] = {1, 2, 3};
    char b[3] = {4, 5, 6};
    MemCopy(nullptr, a, 3);
    MemSwap(a, nullptr, 3);
    MemSwap(a, b, 3);
    EXPECT_EQ(a[0], 4);
    EXPECT_EQ(b[2], 3);
    EXPECT_FALSE(MemEqual(a, nullptr, 3));
    EXPECT_TRUE(MemEqual(a, b, 0));
    MemFree(nullptr);
    // Without a source the duplicate is still allocated, and its bytes are zero.
    void* dup = MemDup(3, nullptr);
    EXPECT_TRUE(MemEqual(dup, "\0\0\0", 3));
    MemFree(&dup);
}

TEST(Memory, MoveOverlapsShrinkKeepsThePrefix) {
    char text[] = "abcdef";
    // Source and target share two bytes: copying upwards byte by byte would give "ababab".
    MemMove(text + 2, text, 4);
    EXPECT_STREQ(text, "ababcd");
    MemFill(text, 2, 'z');
    EXPECT_STREQ(text, "zzabcd");
    MemSwap(text, text, 3); // the same block: nothing
    EXPECT_STREQ(text, "zzabcd");
    MemZero(text + 4, 2);
    EXPECT_TRUE(MemEqual(text, "zzab\0\0", 6));
    EXPECT_FALSE(MemEqual(text, "zzac", 4));

    auto* p = static_cast<char*>(MemRealloc(nullptr, 8)); // a null block allocates
    ASSERT_NE(p, nullptr);
    MemCopy(p, "01234567", 8);
    p = static_cast<char*>(MemRealloc(p, 3));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(MemSize(p), 3u);
    EXPECT_TRUE(MemEqual(p, "012", 3));
    void* dup = MemDup(3, p);
    EXPECT_TRUE(MemEqual(dup, "012", 3));
    EXPECT_EQ(MemDup(0, p), nullptr);
    MemFree(&dup);
    MemFreeT(p);
}
