/*
 * Runs GlideCursor against a recorder that stands in for both the pointer and the sleeper, then
 * compares the logged sequence with tables of expected moves and pauses. The returned number is
 * the step count plus one, including for negative counts, where nothing is logged.
 */
#include "marking/screen/glide_cursor.h"

#include "marking/screen/editor_sleep.h"
#include "marking/screen/screen_pointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records pointer moves and pauses in the order they happen: "x,y" and "sleep ms".
struct Recorder : TDScreenPointer, TDEditorSleep {
    // Both overrides append to one list, so a test can check that a pause falls between two moves
    // and not just how many of each there were.
    void SetCursorPos(const POINT& screen) override {
        events.push_back(std::to_string(screen.x) + "," + std::to_string(screen.y));
    }
    void Sleep(int32_t milliseconds) override {
        events.push_back("sleep " + std::to_string(milliseconds));
    }
    std::vector<std::string> events;
};

struct Case {
    POINT start;
    POINT end;
    int32_t steps;
    int32_t ms;
    int32_t result;
    std::vector<std::string> events;
};

TEST(GlideCursor, PlacesEvenStepsWithAPauseBeforeEachButTheFirst) {
    const Case cases[] = {
        // Rounded halves away from zero, per coordinate.
        {{10, 20},
         {15, 10},
         4,
         7,
         5,
         {"10,20", "sleep 7", "11,17", "sleep 7", "13,15", "sleep 7", "14,12", "sleep 7", "15,10"}},
        {{-3, 0}, {3, 0}, 2, 0, 3, {"-3,0", "sleep 0", "0,0", "sleep 0", "3,0"}},
        {{5, 5}, {100, -100}, 1, 30, 2, {"5,5", "sleep 30", "100,-100"}},
        // No steps: one position, the end point (not start + MulDiv(d, 0, 0) = start - 1).
        {{40, 50}, {90, 90}, 0, 10, 1, {"90,90"}},
        // Negative steps place nothing.
        {{40, 50}, {90, 90}, -1, 10, 0, {}},
        {{40, 50}, {90, 90}, -5, 10, -4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.steps << " steps to " << c.end.x);
        Recorder recorder;
        // The same object fills both roles, which is what puts moves and pauses into a single
        // order.
        EXPECT_EQ(GlideCursor(recorder, recorder, c.start, c.end, c.steps, c.ms), c.result);
        EXPECT_EQ(recorder.events, c.events);
    }
}

TEST(GlideCursor, EndsAtTheEndPointForManySteps) {
    Recorder recorder;
    EXPECT_EQ(GlideCursor(recorder, recorder, {0, 0}, {-1000, 333}, 7, 1), 8);
    // Seven steps give 8 positions with 7 pauses between them, 15 events in all.
    ASSERT_EQ(recorder.events.size(), 15u);
    EXPECT_EQ(recorder.events.front(), "0,0");
    EXPECT_EQ(recorder.events.back(), "-1000,333");
}

} // namespace
