/*
 * Checks WalkThinLine, which visits the pixels of a one-pixel line that lie inside a box and
 * passes their position and step number to a callback. Walk gathers these calls into a list, which
 * is compared with pixels written by hand, with a filtered walk over a larger box, and with the
 * few visible pixels of very long lines.
 */
#include "platform/surface/thin_line.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace platform;

namespace {

struct Pixel {
    int x, y;
    // Counted from the start of the whole line, even when the box cuts the beginning off.
    int64_t step;
    bool operator==(const Pixel&) const = default;
};

std::vector<Pixel> Walk(POINT a, POINT b, QRect box) {
    std::vector<Pixel> out;
    WalkThinLine(a, b, box, [&](int x, int y, int64_t i) { out.push_back({x, y, i}); });
    return out;
}

} // namespace

TEST(PlatformThinLine, PixelsLeaveOutTheEndAndRoundHalvesAwayFromTheStart) {
    const QRect all(-100, -100, 200, 200);
    struct Case {
        // From (0,0) to (4,2) the first step reaches y = 0.5, which goes to 1. On the way back it
        // is half a pixel below 2 and goes to 1 as well. So the two directions cover different
        // pixels.
        POINT a, b;
        std::vector<Pixel> pixels;
    } cases[] = {
        {{0, 0}, {3, 0}, {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}}},
        {{0, 0}, {0, -3}, {{0, 0, 0}, {0, -1, 1}, {0, -2, 2}}},
        {{0, 0}, {4, 2}, {{0, 0, 0}, {1, 1, 1}, {2, 1, 2}, {3, 2, 3}}},
        {{4, 2}, {0, 0}, {{4, 2, 0}, {3, 1, 1}, {2, 1, 2}, {1, 0, 3}}},
        {{0, 0}, {2, 2}, {{0, 0, 0}, {1, 1, 1}}},
        {{0, 0}, {1, -3}, {{0, 0, 0}, {0, -1, 1}, {1, -2, 2}}},
        {{5, 5}, {5, 5}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Walk(c.a, c.b, all), c.pixels)
            << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
}

TEST(PlatformThinLine, ABoxVisitsExactlyTheLinesPixelsInside) {
    // A fixed seed makes a failure repeatable.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coord(-60, 60);
    for (int n = 0; n < 3000; ++n) {
        const POINT a{coord(random), coord(random)};
        const POINT b{coord(random), coord(random)};
        QRect box(QPoint(coord(random) / 2, coord(random) / 2),
                  QSize(1 + (coord(random) + 60) / 4, 1 + (coord(random) + 60) / 4));
        std::vector<Pixel> expected;
        // This box holds any line between the random points whole, so filtering its pixels gives
        // the reference.
        for (const Pixel& p : Walk(a, b, QRect(-200, -200, 400, 400)))
            if (box.contains(p.x, p.y))
                expected.push_back(p);
        ASSERT_EQ(Walk(a, b, box), expected) << a.x << "," << a.y << " " << b.x << "," << b.y;
    }
}

TEST(PlatformThinLine, FarEndsCostOnlyTheVisiblePart) {
    const QRect box(0, 0, 10, 10);
    const auto flat = Walk({-2000000000, 5}, {2000000000, 5}, box);
    ASSERT_EQ(flat.size(), 10u);
    // Starting at x = -2000000000, the pixel at x = 0 is step 2000000000. The length of 4000000000
    // does not fit in 32 bits.
    EXPECT_EQ(flat.front(), (Pixel{0, 5, 2000000000}));
    // A steep line from far away crosses the box on the same pixels as its nearby part does.
    const auto far = Walk({INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}, box);
    ASSERT_EQ(far.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(far[i].x, far[i].y);
    EXPECT_TRUE(Walk({-5, 20}, {30, 20}, box).empty());
}
