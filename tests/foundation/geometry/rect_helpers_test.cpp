/*
 * Pins down the edge arithmetic of the RECT helpers and the drag test, including reversed
 * rectangles and coordinates at the 32-bit limits.
 */
#include "foundation/geometry/rect_helpers.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// Gives the four edges as a tuple, so that one EXPECT_EQ compares them together.
std::tuple<LONG, LONG, LONG, LONG> Edges(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

} // namespace

TEST(RectHelpers, NormalizeSwapsReversedEdges) {
    struct Case {
        RECT rect, expected;
    } cases[] = {
        {{1, 2, 3, 4}, {1, 2, 3, 4}},
        {{3, 4, 1, 2}, {1, 2, 3, 4}},
        {{3, 2, 1, 4}, {1, 2, 3, 4}},
        {{-5, 9, -5, -9}, {-5, -9, -5, 9}},
        {{INT32_MAX, 0, INT32_MIN, 0}, {INT32_MIN, 0, INT32_MAX, 0}},
    };
    // Taken by value, because NormalizeRect swaps edges in place. Each axis is ordered on its own:
    // {-5, 9, -5, -9} only exchanges top and bottom.
    for (Case c : cases) {
        NormalizeRect(&c.rect);
        EXPECT_EQ(Edges(c.rect), Edges(c.expected));
    }
    // Null must be accepted; returning without a crash is the whole check.
    NormalizeRect(nullptr);
}

TEST(RectHelpers, SizeAndCorner) {
    RECT r{};
    SetRectBySize(r, 10, 20, 30, -40);
    EXPECT_EQ(Edges(r), Edges(RECT{10, 20, 40, -20}));
    SIZE size{};
    GetRectSize(size, r);
    EXPECT_EQ(size.cx, 30);
    EXPECT_EQ(size.cy, -40);
    // Only the top-left corner moves; right 40 and bottom -20 stay, so the height becomes -20 -
    // (-30) = 10.
    SetRectTopLeft(r, POINT{0, -30});
    EXPECT_EQ(Edges(r), Edges(RECT{0, -30, 40, -20}));
    GetRectSize(size, r);
    EXPECT_EQ(size.cx, 40);
    EXPECT_EQ(size.cy, 10);
}

// Reaching the threshold is enough, so 3 against 3 is a drag, while 10,10 to 8,7 fails on the 2
// across. A negative threshold gives false even at distance 100.
TEST(DragDistance, BothDistancesMustReachTheThreshold) {
    struct Case {
        int32_t x1, y1, x2, y2, threshold;
        bool expected;
    } cases[] = {
        // A horizontal move alone is no drag.
        {0, 0, 5, 0, 3, false},
        {0, 0, 0, 5, 3, false},
        {0, 0, 3, 3, 3, true},
        {10, 10, 7, 7, 3, true},
        {10, 10, 8, 7, 3, false},
        {0, 0, 0, 0, 0, true},
        {0, 0, 100, 100, -1, false},
        // Distances beyond 32 bits.
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX, true},
        {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2
                                        << " threshold " << c.threshold);
        EXPECT_EQ(ExceedsDragDistance(c.x1, c.y1, c.x2, c.y2, c.threshold), c.expected);
    }
}
