/*
 * Checks the 32-bit integer helpers at their limits, where a result would leave the range or a
 * power of ten does not exist in it.
 */
#include "foundation/units/int_math.h"

#include <gtest/gtest.h>

TEST(IntMath, PowerOfTen) {
    EXPECT_EQ(PowerOfTen(0), 1);
    EXPECT_EQ(PowerOfTen(4), 10000);
    EXPECT_EQ(PowerOfTen(9), 1000000000);
    EXPECT_EQ(PowerOfTen(10), -1);
    EXPECT_EQ(PowerOfTen(-1), -1);
}

TEST(IntMath, SignAbsMax) {
    EXPECT_EQ(IntSign(-5), -1);
    EXPECT_EQ(IntSign(0), 0);
    EXPECT_EQ(IntSign(9), 1);
    EXPECT_EQ(IntAbs(-5), 5);
    // 2147483648 does not fit 32 bits, so the smallest value comes back unchanged and negative.
    EXPECT_EQ(IntAbs(INT32_MIN), INT32_MIN);
    EXPECT_EQ(IntMax(-3, 2), 2);
}

// Halves go away from zero: 15 gives 20 and -15 gives -20. Where rounding up would overflow, the
// value is cut instead: 2147483647 would become 2147483650 and gives 2147483640.
TEST(IntMath, RoundToPowerOfTen) {
    struct Case {
        int32_t value;
        int n;
        int32_t expected;
    } cases[] = {
        {15, 1, 20},
        {-15, 1, -20},
        {14, 1, 10},
        {-14, 1, -10},
        {1234, 0, 1234},
        {1250, 2, 1300},
        {1249, 2, 1200},
        {7, 10, 0},
        {7, -1, 0},
        {499999999, 9, 0},
        {500000000, 9, 1000000000},
        {INT32_MAX, 1, 2147483640},
        {INT32_MIN, 1, -2147483640},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundToPowerOfTen(c.value, c.n), c.expected) << c.value << " " << c.n;
}
