/*
 * Tests region handles with QRegion as the yardstick for the area they should cover. Regions are
 * created, combined into a target that is overwritten each time, and deleted by hand. The value
 * CombineRgn returns tells an empty result from a single rectangle and from a more complex shape.
 */
#include "platform/surface/region.h"

#include <QRegion>
#include <gtest/gtest.h>

#include <iterator>

using namespace platform;

TEST(PlatformRegion, CombineModesAndKinds) {
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    // Given by its corners, while QRegion takes a width and height: (5, 5, 15, 15) here is
    // QRegion(5, 5, 10, 10) in the table.
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    HRGN t = CreateRectRgn(0, 0, 0, 0);
    struct Case {
        int mode, kind;
        QRegion area;
    } cases[] = {
        {RGN_AND, SIMPLEREGION, QRegion(5, 5, 5, 5)},
        {RGN_OR, COMPLEXREGION, QRegion(0, 0, 10, 10).united(QRegion(5, 5, 10, 10))},
        {RGN_XOR, COMPLEXREGION, QRegion(0, 0, 10, 10).xored(QRegion(5, 5, 10, 10))},
        {RGN_DIFF, COMPLEXREGION, QRegion(0, 0, 10, 10).subtracted(QRegion(5, 5, 10, 10))},
        {RGN_COPY, SIMPLEREGION, QRegion(0, 0, 10, 10)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CombineRgn(t, a, b, c.mode), c.kind) << c.mode;
        EXPECT_EQ(RegionArea(t), c.area) << c.mode;
    }
    EXPECT_EQ(CombineRgn(t, a, a, RGN_DIFF), NULLREGION);
    EXPECT_EQ(CombineRgn(t, a, b, 9), RGN_ERROR);
    EXPECT_TRUE(RegionArea(t).isEmpty()); // unchanged by the refused mode
    EXPECT_EQ(CombineRgn(t, a, nullptr, RGN_OR), RGN_ERROR);
    EXPECT_EQ(CombineRgn(nullptr, a, b, RGN_OR), RGN_ERROR);
    EXPECT_EQ(CombineRgn(a, a, b, RGN_OR), COMPLEXREGION); // target may be a source
    // Reversed corners are put in order, so the area is not empty.
    EXPECT_TRUE(SetRectRgn(a, 10, 10, 0, 0));
    EXPECT_EQ(RegionArea(a), QRegion(0, 0, 10, 10));
    EXPECT_FALSE(SetRectRgn(nullptr, 0, 0, 1, 1));
    EXPECT_TRUE(RegionArea(nullptr).isEmpty());
    EXPECT_TRUE(DeleteRgn(a));
    EXPECT_TRUE(DeleteRgn(b));
    EXPECT_TRUE(DeleteRgn(t));
    EXPECT_FALSE(DeleteRgn(nullptr));
}

TEST(PlatformRegion, RectsRegionIsTheUnionOfItsRectangles) {
    // Overlapping, touching, reversed and empty rectangles; every prefix, odd counts among them.
    const RECT rects[] = {{0, 0, 10, 10},   {5, 5, 15, 15}, {15, 0, 20, 5}, {30, 30, 25, 25},
                          {40, 40, 40, 50}, {2, 20, 8, 22}, {0, 0, 3, 3}};
    QRegion expected;
    for (size_t count = 0; count <= std::size(rects); ++count) {
        HRGN all = CreateRectsRgn(rects, count);
        EXPECT_EQ(RegionArea(all), expected) << count;
        DeleteRgn(all);
        // The next rectangle joins the expected union only after the prefix without it was
        // compared; the first round checks an empty list.
        if (count < std::size(rects)) {
            const RECT& r = rects[count];
            HRGN one = CreateRectRgn(r.left, r.top, r.right, r.bottom);
            expected = expected.united(RegionArea(one));
            DeleteRgn(one);
        }
    }
    // Guards the test data: a union of just one rectangle would prove little.
    EXPECT_GT(expected.rectCount(), 1);
}
