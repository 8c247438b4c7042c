/*
 * Checks that a size is scaled up or down by the smaller of the two side factors, so that it fits
 * the bounds with its proportions kept.
 */
#include "foundation/geometry/size_fit.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    TDSize size, bounds, result;
};

template <size_t N> void ExpectFits(const Case (&cases)[N]) {
    for (const Case& c : cases) {
        // Starts at -1 so that a result left unwritten fails.
        TDSize result(-1, -1);
        ScaleSizeToFit(result, c.size, c.bounds);
        EXPECT_EQ(result.Width, c.result.Width) << c.size.Width << "x" << c.size.Height;
        EXPECT_EQ(result.Height, c.result.Height) << c.size.Width << "x" << c.size.Height;
    }
}

} // namespace

TEST(ScaleSizeToFit, KeepsProportionsAndTouchesTheLimitingSide) {
    // For 200x100 in 300x300 the factors are 1.5 and 3; the smaller gives 300x150.
    const Case cases[] = {
        {{200, 100}, {300, 300}, {300, 150}},
        {{100, 200}, {300, 300}, {150, 300}},
        {{100, 100}, {50, 80}, {50, 50}},
        {{100, 100}, {300, 300}, {300, 300}}, // equal factors: the bounds
        {{300, 200}, {90, 90}, {90, 60}},
        {{3, 7}, {1000, 1000}, {429, 1000}}, // 3 x 142857 / 1000 = 428.57, rounded
        {{100, 50}, {0, 40}, {0, 0}},        // no room across
    };
    ExpectFits(cases);
}

// A zero side has no factor, so the other side decides: 0x100 in 300x200 scales by 2 to 0x200.
TEST(ScaleSizeToFit, AZeroSideIsNeverTheLimitingOne) {
    const Case cases[] = {
        {{0, 100}, {300, 200}, {0, 200}},
        {{100, 0}, {300, 200}, {300, 0}},
        {{0, 0}, {300, 200}, {0, 0}},
        {{0, 5}, {0, 0}, {0, 0}},
    };
    ExpectFits(cases);
}

// Inputs must be read before the result overwrites them: a width of 300 stored too early would
// give factor 1 and leave the height at 100.
TEST(ScaleSizeToFit, TheResultMayBeTheSizeItself) {
    TDSize size(200, 100);
    ScaleSizeToFit(size, size, TDSize(300, 300));
    EXPECT_EQ(size.Width, 300);
    EXPECT_EQ(size.Height, 150);
    TDSize bounds(300, 300);
    ScaleSizeToFit(bounds, TDSize(100, 200), bounds);
    EXPECT_EQ(bounds.Width, 150);
    EXPECT_EQ(bounds.Height, 300);
}
