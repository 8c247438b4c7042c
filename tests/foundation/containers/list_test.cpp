/*
 * Checks the pointer list and the stack by the addresses they hand back. Growth is checked through
 * the capacity, deletion through the order of what is left, and a changed count through the null
 * entries it shows. Bad indexes and ranges have to leave the list as it was, and an empty stack
 * answers with null.
 */
#include "foundation/containers/list.h"

#include <gtest/gtest.h>

namespace {
// Only the addresses of these elements matter; their values are not read.
int items[100];
}

TEST(List, GrowsTo32ThenDoublesOrToWhatIsNeeded) {
    TDList<int> list;
    EXPECT_EQ(list.GetCapacity(), 0);
    EXPECT_EQ(list.Add(&items[0]), 0);
    EXPECT_EQ(list.GetCapacity(), 32);
    for (int i = 1; i < 33; ++i)
        EXPECT_EQ(list.Add(&items[i]), i);
    EXPECT_EQ(list.GetCapacity(), 64);
    EXPECT_TRUE(list.Grow(65)); // twice the capacity is more
    EXPECT_EQ(list.GetCapacity(), 128);
    EXPECT_TRUE(list.Grow(1000)); // what is needed is more
    EXPECT_EQ(list.GetCapacity(), 1000);
    EXPECT_TRUE(list.SetCapacity(10)); // never shrinks
    EXPECT_EQ(list.GetCapacity(), 1000);
    // Entries survive each reallocation since they were added.
    EXPECT_EQ(list.GetItem(32), &items[32]);

    TDList<int> big;
    EXPECT_TRUE(big.Grow(40)); // from 0: the larger of 40 and 32
    EXPECT_EQ(big.GetCapacity(), 40);
}

TEST(List, DeleteMovesItemsDownAndIgnoresBadRanges) {
    TDList<int> list;
    for (int i = 0; i < 6; ++i)
        list.Add(&items[i]);
    list.Delete(0);
    list.DeleteRange(1, 2); // removes items 2 and 3
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetItem(0), &items[1]);
    EXPECT_EQ(list.GetItem(1), &items[4]);
    EXPECT_EQ(list.GetItem(2), &items[5]);
    struct {
        int index, n;
    } ignored[] = {{-1, 1}, {2, 2}, {0, 4}, {3, 1}, {0, -1}};
    for (auto r : ignored)
        list.DeleteRange(r.index, r.n);
    list.Delete(3);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetItem(-1), nullptr);
    EXPECT_EQ(list.GetItem(3), nullptr);
}

TEST(List, SetCountShowsNullEntriesAndClearEmpties) {
    TDList<int> list;
    list.Add(&items[0]);
    list.Add(&items[1]);
    list.Delete(1);
    EXPECT_TRUE(list.SetCount(3)); // the deleted entry does not come back
    EXPECT_EQ(list.GetItem(0), &items[0]);
    EXPECT_EQ(list.GetItem(1), nullptr);
    EXPECT_EQ(list.GetItem(2), nullptr);
    EXPECT_TRUE(list.SetItem(2, &items[9]));
    EXPECT_FALSE(list.SetItem(3, &items[9]));
    EXPECT_EQ(list.GetItem(2), &items[9]);
    EXPECT_FALSE(list.SetCount(-1));
    EXPECT_TRUE(list.SetCount(50));
    // 50 entries do not fit in 32; twice the capacity, 64, is more than the 50 needed.
    EXPECT_EQ(list.GetCapacity(), 64);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    // The entry stored before Clear() must not show again when the count rises.
    EXPECT_TRUE(list.SetCount(3));
    EXPECT_EQ(list.GetItem(0), nullptr);
}

TEST(Stack, PushTopPopFromTheEnd) {
    TDStack<int> stack;
    EXPECT_EQ(stack.Top(), nullptr);
    EXPECT_EQ(stack.Pop(), nullptr);
    // On an empty stack this does nothing; the count must not fall below 0.
    stack.RemoveTop();
    EXPECT_EQ(stack.GetCount(), 0);
    EXPECT_EQ(stack.Push(&items[0]), 0);
    EXPECT_EQ(stack.Push(&items[1]), 1);
    EXPECT_EQ(stack.Top(), &items[1]);
    EXPECT_EQ(stack.Pop(), &items[1]);
    EXPECT_EQ(stack.Pop(), &items[0]);
    EXPECT_EQ(stack.Pop(), nullptr);
    EXPECT_EQ(stack.GetCount(), 0);
}
