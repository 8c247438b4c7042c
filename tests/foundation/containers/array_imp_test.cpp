#include "foundation/containers/array_imp.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// An array of int32 elements 0..n-1 with the given delta.
void Fill(TDArrayImp& a, int n) {
    for (int i = 0; i < n; ++i) {
        auto* slot = static_cast<int32_t*>(a.AppendSlots(1));
        ASSERT_NE(slot, nullptr);
        *slot = i;
    }
}

int32_t At(const TDArrayImp& a, int index) {
    return *static_cast<const int32_t*>(a.GetItem(index));
}

} // namespace

TEST(ArrayImp, CapacityGrowsByTheStep) {
    struct Case {
        int delta;
        int first;  // slots appended on the empty array
        int second; // slots appended next
        int capacity1, capacity2;
    } cases[] = {
        {0, 1, 1, 10, 10},   // a step of 0 means 10
        {-5, 1, 10, 10, 30}, // so does a negative step; (10 / 10 + 1) * 10 + 10
        {10, 5, 25, 10, 40}, // (25 / 10 + 1) * 10 + 10
        {10, 10, 1, 20, 20}, // the step counts the slots asked for, not those missing
        {10, 11, 9, 20, 20}, {3, 1, 3, 3, 9}, // (3 / 3 + 1) * 3 + 3
        {1, 1, 1, 2, 2},
    };
    for (const Case& c : cases) {
        TDArrayImp a(4, c.delta);
        EXPECT_EQ(a.GetCapacity(), 0);
        ASSERT_NE(a.AppendSlots(c.first), nullptr);
        EXPECT_EQ(a.GetCapacity(), c.capacity1) << "delta " << c.delta;
        ASSERT_NE(a.AppendSlots(c.second), nullptr);
        EXPECT_EQ(a.GetCapacity(), c.capacity2) << "delta " << c.delta;
        EXPECT_EQ(a.GetCount(), c.first + c.second);
    }
}

TEST(ArrayImp, InsertMovesTheTailAndGivesZeroSlotsWhenGrown) {
    TDArrayImp a(4, 10);
    Fill(a, 10); // exactly full: the insert must grow
    auto* slots = static_cast<int32_t*>(a.InsertSlots(3, 2));
    ASSERT_NE(slots, nullptr);
    EXPECT_EQ(slots, a.GetItem(3));
    EXPECT_EQ(slots[0], 0);
    EXPECT_EQ(slots[1], 0);
    EXPECT_EQ(a.GetCount(), 12);
    const int32_t expected[] = {0, 1, 2, 0, 0, 3, 4, 5, 6, 7, 8, 9};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(At(a, i), expected[i]) << i;
    // Insert at the end equals append.
    ASSERT_NE(a.InsertSlots(12, 1), nullptr);
    EXPECT_EQ(a.GetCount(), 13);
}

TEST(ArrayImp, SlotsReusedWithinTheCapacityKeepTheirBytes) {
    TDArrayImp a(4, 10);
    Fill(a, 5);
    ASSERT_TRUE(a.RemoveSlots(3, 2)); // leaves 3 and 4 in the buffer
    auto* slot = static_cast<int32_t*>(a.AppendSlots(1));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(*slot, 3);
    // Growth past the capacity hands out zero slots, also over stale removed bytes.
    Fill(a, 5); // count 9
    ASSERT_TRUE(a.RemoveSlots(8, 1));
    auto* grown = static_cast<int32_t*>(a.AppendSlots(3)); // 8 + 3 > 10
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown[0], 0);
    EXPECT_EQ(grown[1], 0);
    EXPECT_EQ(grown[2], 0);

    // The same when the step is taken inside heap room reserved by an earlier growth.
    TDArrayImp b(4, 10);
    Fill(b, 30);
    ASSERT_TRUE(b.RemoveSlots(27, 3));
    auto* reused = static_cast<int32_t*>(b.AppendSlots(4)); // 27 + 4 > 30
    ASSERT_NE(reused, nullptr);
    EXPECT_EQ(b.GetCapacity(), 40);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(reused[i], 0) << i;
}

TEST(ArrayImp, RefusedInsertsAndRemovalsChangeNothing) {
    TDArrayImp a(4, 10);
    Fill(a, 5);
    EXPECT_EQ(a.InsertSlots(-1, 1), nullptr);
    EXPECT_EQ(a.InsertSlots(6, 1), nullptr);
    EXPECT_EQ(a.InsertSlots(0, 0), nullptr);
    EXPECT_EQ(a.InsertSlots(0, -2), nullptr);
    EXPECT_EQ(a.AppendSlots(0), nullptr);
    struct {
        int index, n;
    } refused[] = {{-1, 1}, {5, 1}, {0, 0}, {0, -1}, {3, 3}, {0, 6}, {4, 2}};
    for (auto r : refused)
        EXPECT_FALSE(a.RemoveSlots(r.index, r.n)) << r.index << "," << r.n;
    ASSERT_EQ(a.GetCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(At(a, i), i);
    EXPECT_TRUE(a.RemoveSlots(1, 4)); // exactly what remains
    EXPECT_EQ(a.GetCount(), 1);
    EXPECT_EQ(a.GetCapacity(), 10);
}

TEST(ArrayImp, GetItemIsNullOutsideTheCount) {
    TDArrayImp a(4, 0);
    EXPECT_EQ(a.GetItem(0), nullptr);
    Fill(a, 3);
    EXPECT_EQ(a.GetItem(-1), nullptr);
    EXPECT_EQ(a.GetItem(3), nullptr); // inside the capacity, outside the count
    EXPECT_NE(a.GetItem(2), nullptr);
}

TEST(ArrayImp, SetCountDownZeroesAndUpResizesExactly) {
    TDArrayImp a(4, 10);
    Fill(a, 6);
    EXPECT_FALSE(a.SetCount(-1));
    ASSERT_TRUE(a.SetCount(2));
    EXPECT_EQ(a.GetCount(), 2);
    EXPECT_EQ(a.GetCapacity(), 10);
    ASSERT_TRUE(a.SetCount(6)); // regrown range reads zero
    EXPECT_EQ(a.GetCapacity(), 6);
    EXPECT_EQ(At(a, 1), 1);
    for (int i = 2; i < 6; ++i)
        EXPECT_EQ(At(a, i), 0) << i;
    // Removed elements are not zeroed, but a count set higher still shows zeros.
    Fill(a, 2); // grows: capacity 16
    ASSERT_TRUE(a.RemoveSlots(6, 2));
    ASSERT_TRUE(a.SetCount(8));
    EXPECT_EQ(At(a, 6), 0);
    EXPECT_EQ(At(a, 7), 0);
    EXPECT_EQ(a.GetCapacity(), 8);
    EXPECT_TRUE(a.SetCount(8)); // equal: nothing
    EXPECT_EQ(a.GetCount(), 8);
}

TEST(ArrayImp, ClearFreesAndTheArrayGrowsAgain) {
    TDArrayImp a(4, 10);
    Fill(a, 15);
    EXPECT_TRUE(a.Clear());
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(a.GetCapacity(), 0);
    EXPECT_EQ(a.GetItem(0), nullptr);
    Fill(a, 1);
    EXPECT_EQ(a.GetCapacity(), 10);
    EXPECT_EQ(At(a, 0), 0);
}

TEST(ArrayImp, AnArrayWithoutElementSizeIsNull) {
    TDArrayImp a(0, 10);
    EXPECT_EQ(a.GetCount(), -1);
    EXPECT_EQ(a.AppendSlots(1), nullptr);
    EXPECT_EQ(a.InsertSlots(0, 1), nullptr);
    EXPECT_FALSE(a.RemoveSlots(0, 1));
    EXPECT_FALSE(a.SetCount(1));
    EXPECT_FALSE(a.Clear());
    EXPECT_EQ(a.GetItem(0), nullptr);
    EXPECT_EQ(a.GetCapacity(), -1);
}

TEST(ArrayImp, InitLikeTakesSizeAndDeltaAndStartsEmpty) {
    TDArrayImp model(8, 3);
    TDArrayImp a(4, 10);
    Fill(a, 4);
    a.InitLike(model);
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(a.GetElementSize(), 8);
    ASSERT_NE(a.AppendSlots(1), nullptr);
    EXPECT_EQ(a.GetCapacity(), 3);
}

TEST(ArrayImp, RefusesCountsThatWouldOverflow) {
    TDArrayImp a(1, 10);
    EXPECT_EQ(a.AppendSlots(0x7ffffffb), nullptr); // the stepped capacity would pass int
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(a.GetCapacity(), 0);
    ASSERT_NE(a.AppendSlots(1), nullptr);
    EXPECT_EQ(a.InsertSlots(0, 0x7fffffff), nullptr); // count + n beyond int
    EXPECT_EQ(a.GetCount(), 1);
}
