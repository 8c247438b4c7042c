/*
 * Checks, through tables of worked cases, how an item is placed in a span by its alignment and how
 * a rectangle with two offsets becomes a frame for each orientation.
 */
#include "foundation/geometry/oriented_frame.h"

#include <gtest/gtest.h>

#include <tuple>

// The free space can exceed 32 bits: INT32_MAX - INT32_MIN is 4294967295, which halves to
// INT32_MAX when centred and is held at INT32_MAX for the end alignment instead of wrapping to -1.
TEST(AlignOffset, CentreTruncatesTowardZeroAndEndTakesAllFreeSpace) {
    struct Case {
        int32_t item, frame, alignment, expected;
    } cases[] = {
        {10, 20, kAlignCentre, 5},
        {10, 21, kAlignCentre, 5},
        // Larger than the frame: a negative offset, truncated toward zero.
        {10, 5, kAlignCentre, -2},
        {10, 5, kAlignEnd, -5},
        {10, 20, kAlignEnd, 10},
        {10, 20, 0, 0},
        {10, 20, 1, 0},
        {10, 20, 4, 0},
        {INT32_MIN, INT32_MAX, kAlignCentre, INT32_MAX},
        {INT32_MAX, INT32_MIN, kAlignCentre, INT32_MIN + 1},
        {INT32_MIN, INT32_MAX, kAlignEnd, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << " in " << c.frame << ", " << c.alignment);
        EXPECT_EQ(GetAlignOffset(c.item, c.frame, c.alignment), c.expected);
    }
}

TEST(OrientedFrame, EachOrientationTurnsTheFrame) {
    // L 10, T 20, R 110, B 70: W 100, H 50; offsets a 3, b 4.
    const RECT rect{10, 20, 110, 70};
    struct Case {
        uint8_t orientation;
        // Odd orientations swap width and height, and the offsets change axes: for 1, X = L + b =
        // 14 and Y = B - a = 67; for 3, X = R - b = 106 and Y = T + a = 23.
        std::tuple<int32_t, int32_t, int32_t, int32_t> expected;
    } cases[] = {
        {0, {13, 24, 100, 50}},
        {1, {14, 67, 50, 100}},
        {2, {107, 66, 100, 50}},
        {3, {106, 23, 50, 100}},
        // Unknown: the outputs stay as they were.
        {4, {-1, -2, -3, -4}},
        {255, {-1, -2, -3, -4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.orientation));
        TDOrientedFrame frame;
        frame.Orientation = c.orientation;
        frame.OffsetA = 3;
        frame.OffsetB = 4;
        // Start values that no known orientation yields here, so an output left unwritten shows.
        frame.Frame = TDRect(-1, -2, -3, -4);
        ComputeOrientedFrame(rect, frame);
        const TDRect& f = frame.Frame;
        EXPECT_EQ(std::tuple(f.X, f.Y, f.Width, f.Height), c.expected);
    }
}
