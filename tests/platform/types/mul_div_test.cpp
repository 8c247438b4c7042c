/*
 * Checks MulDiv, which multiplies two 32-bit numbers in 64 bits and divides with rounding to the
 * nearest. One table covers signs, halves and large products, the other the cases answered with
 * -1.
 */
#include "platform/types/mul_div.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(MulDiv, RoundsHalvesAwayFromZeroWithA64BitIntermediate) {
    struct Case {
        // The sign of the quotient decides the direction: 1235 * 100 / 1000 = 123.5 gives 124, and
        // -2.5 gives -3.
        int32_t number, numerator, denominator, result;
    } cases[] = {
        {10, 3, 2, 15},
        {5, 1, 2, 3},   // 2.5
        {-5, 1, 2, -3}, // -2.5
        {5, -1, 2, -3},
        {5, 1, -2, -3},
        {-5, -1, -2, -3},
        {-5, 1, -2, 3},
        {7, 1, 3, 2}, // 2.33
        {8, 1, 3, 3}, // 2.67
        {-7, 1, 3, -2},
        {-8, 1, 3, -3},
        {1234, 100, 1000, 123},
        {1235, 100, 1000, 124},
        {0, 5, 7, 0},
        {300, 1000, 200, 1500},
        {100000, 100000, 100000, 100000}, // 10^10 intermediate
        {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
        {INT32_MIN, 1, 1, INT32_MIN},
        {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
        {INT32_MAX, 2, 3, 1431655765}, // 1431655764.67
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::MulDiv(c.number, c.numerator, c.denominator), c.result)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

TEST(MulDiv, AnswersMinusOneForAZeroDivisorOrOverflow) {
    struct Case {
        // INT32_MIN times -1 is 2^31, one more than fits. Since -1 can also be a true quotient,
        // the answer alone does not prove a failure.
        int32_t number, numerator, denominator;
    } cases[] = {
        {1, 1, 0},
        {0, 0, 0},
        {INT32_MAX, 2, 1},
        {INT32_MIN, -1, 1},
        {INT32_MIN, 1, -1},
        {INT32_MAX, INT32_MAX, 1},
        {-INT32_MAX, INT32_MAX, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::MulDiv(c.number, c.numerator, c.denominator), -1)
            << c.number << " * " << c.numerator << " / " << c.denominator;
    // Compiles only if the function can run at compile time.
    static_assert(platform::MulDiv(3, 1, 2) == 2);
}
