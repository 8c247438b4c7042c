/*
 * Runs the index-based sort on a vector that it reaches only through two callbacks and a context
 * pointer. The swap callback logs its index pairs, so the tests check the exact sequence of swaps
 * as well as the final order.
 */
#include "foundation/containers/selection_sort.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Storage {
    std::vector<std::pair<int, char>> items; // key, tag telling equal keys apart
    std::vector<std::pair<int, int>> swaps;
};

// A negative result puts a before b; the small keys used here cannot overflow the difference.
int CompareKeys(int a, int b, void* context) {
    auto* s = static_cast<Storage*>(context);
    return s->items[a].first - s->items[b].first;
}

void SwapItems(int a, int b, void* context) {
    auto* s = static_cast<Storage*>(context);
    std::swap(s->items[a], s->items[b]);
    s->swaps.emplace_back(a, b);
}

} // namespace

TEST(SelectionSort, SortsByIndexThroughTheCallbacks) {
    Storage s{{{3, 'a'}, {1, 'b'}, {2, 'c'}, {1, 'd'}}, {}};
    // From 3a 1b 2c 1d, the first of the equal keys (index 1) goes to 0, then d from 3 to 1, and c
    // is swapped with itself at 2.
    SelectionSort(4, CompareKeys, SwapItems, &s);
    std::string order;
    for (auto& item : s.items)
        order += item.second;
    EXPECT_EQ(order, "bdca");
    // One swap per position but the last, the smallest first, also when it is in place.
    std::vector<std::pair<int, int>> expected = {{1, 0}, {3, 1}, {2, 2}};
    EXPECT_EQ(s.swaps, expected);
}

TEST(SelectionSort, NeedsAllFourArguments) {
    Storage s{{{2, 'a'}, {1, 'b'}}, {}};
    SelectionSort(2, nullptr, SwapItems, &s);
    SelectionSort(2, CompareKeys, nullptr, &s);
    SelectionSort(2, CompareKeys, SwapItems, nullptr);
    SelectionSort(0, CompareKeys, SwapItems, &s);
    EXPECT_TRUE(s.swaps.empty());
    SelectionSort(1, CompareKeys, SwapItems, &s);
    EXPECT_TRUE(s.swaps.empty());
}
