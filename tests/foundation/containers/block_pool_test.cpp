#include "foundation/containers/block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

TEST(BlockPool, BlocksAreDistinctAlignedAndGivenOutAgain) {
    TDBlockPool pool(40);
    std::vector<void*> blocks;
    std::set<uintptr_t> addresses;
    // More than one chunk's worth, each block written whole.
    for (int i = 0; i < 3000; ++i) {
        void* block = pool.Allocate(40);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
        std::memset(block, i & 0xff, 40);
        blocks.push_back(block);
        addresses.insert(reinterpret_cast<uintptr_t>(block));
    }
    EXPECT_EQ(addresses.size(), blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(static_cast<unsigned char*>(blocks[i])[39], i & 0xff) << i;
    // The last given back is the first given out.
    pool.Free(blocks[7], 40);
    pool.Free(blocks[3], 40);
    EXPECT_EQ(pool.Allocate(40), blocks[3]);
    EXPECT_EQ(pool.Allocate(40), blocks[7]);
    for (void* block : blocks)
        pool.Free(block, 40);
    pool.Free(nullptr, 40);
}

// Blocks of objects that need less than 16 bytes' alignment lie side by side at theirs.
TEST(BlockPool, BlocksOfALesserAlignmentLieSideBySide) {
    TDBlockPool pool(180, 8);
    char* first = static_cast<char*>(pool.Allocate(180));
    char* second = static_cast<char*>(pool.Allocate(180));
    EXPECT_EQ(second - first, 184);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(second) % 8, 0u);
    std::memset(first, 1, 180);
    std::memset(second, 2, 180);
    EXPECT_EQ(first[179], 1);
    pool.Free(second, 180);
    pool.Free(first, 180);
}

TEST(BlockPool, AnotherSizeComesFromTheHeap) {
    TDBlockPool pool(24);
    void* pooled = pool.Allocate(24);
    void* other = pool.Allocate(100);
    std::memset(other, 1, 100);
    pool.Free(other, 100);
    pool.Free(pooled, 24);
    TDBlockPool large(8192); // too large to pool
    void* block = large.Allocate(8192);
    std::memset(block, 2, 8192);
    large.Free(block, 8192);
}

namespace {

struct Pooled : TDPooledObject<Pooled> {
    explicit Pooled(int v) : value(v) {}
    int value;
    char room[60] = {};
};

} // namespace

// A pool is one thread's: its objects are made and freed on that thread, and a debug build stops
// at an object made on another.
TEST(BlockPool, PooledObjectsOfTheThreadAndNoOther) {
    std::vector<Pooled*> objects;
    for (int i = 0; i < 5000; ++i)
        objects.push_back(new Pooled(i));
    for (int i = 0; i < 5000; ++i)
        EXPECT_EQ(objects[i]->value, i);
    for (Pooled* object : objects)
        delete object;
#ifdef NDEBUG
    GTEST_SKIP() << "the check is a debug build's";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(std::thread([] { delete new Pooled(1); }).join(), "one thread");
#endif
}
