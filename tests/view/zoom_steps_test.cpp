#include "view/zoom_steps.h"

#include <gtest/gtest.h>

TEST(ZoomSteps, StepInAndOutFromAnyZoom) {
    struct Case {
        int32_t current, direction, expected;
    } cases[] = {
        {1000, +1, 1250},
        {1000, -1, 750},
        // Between two steps counts as the lower one.
        {1100, +1, 1250},
        {1100, -1, 750},
        {19999, +1, 20000},
        // Held at the ends.
        {100, -1, 100},
        {100, +1, 250},
        {20000, +1, 20000},
        {20000, -1, 15000},
        // Below the first step counts as one step before it: in and out both give the first.
        {50, -1, 100},
        {50, +1, 100},
        {0, -1, 100},
        {INT32_MIN, -1, 100},
        // Between the last step and the bound 99999 counts as the last; from the bound on, one
        // past it.
        {30000, -1, 15000},
        {30000, +1, 20000},
        {99998, -1, 15000},
        {99999, -1, 20000},
        {99999, +1, 20000},
        {INT32_MAX, -1, 20000},
        {INT32_MAX, +1, 20000},
        // No direction gives the step the zoom counts as; a long jump is held too.
        {1100, 0, 1000},
        {50, 0, 100},
        {1000, +100, 20000},
        {1000, INT32_MIN, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " " << c.direction);
        EXPECT_EQ(GetZoomStep(c.current, c.direction), c.expected);
    }
}

TEST(ZoomSteps, EveryStepIsReachedInTurn) {
    int32_t zoom = 1;
    for (int32_t step : kZoomSteps) {
        zoom = step == kZoomSteps.front() ? GetZoomStep(zoom, -1) : GetZoomStep(zoom, +1);
        EXPECT_EQ(zoom, step);
    }
    for (size_t i = kZoomSteps.size() - 1; i-- > 0;) {
        zoom = GetZoomStep(zoom, -1);
        EXPECT_EQ(zoom, kZoomSteps[i]);
    }
}
