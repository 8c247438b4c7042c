/*
 * Pins the empty state of a hit record, the way Clear leads back to it, and the signed distance by
 * which a point lies outside a pair of edges. Both edge values themselves count as inside.
 */
#include "view/hit_info.h"

#include <gtest/gtest.h>

namespace {

TEST(HitInfo, AFreshRecordHoldsNothing) {
    const TDHitInfo hit;
    EXPECT_EQ(hit.Part, 255);
    EXPECT_EQ(hit.Index1, -1);
    EXPECT_EQ(hit.Index2, -1);
    EXPECT_EQ(hit.Index3, -1);
    for (int coordinate : {hit.DeviceX, hit.DeviceY, hit.ScreenX, hit.ScreenY, hit.DocumentX,
                           hit.DocumentY, hit.OutsideX, hit.OutsideY})
        EXPECT_EQ(uint32_t(coordinate), 0x80000000u);
}

TEST(HitInfo, ClearForgetsAHit) {
    TDHitInfo hit;
    hit.DeviceX = hit.DeviceY = 5;
    hit.ScreenX = hit.ScreenY = 105;
    hit.DocumentX = hit.DocumentY = 2000;
    hit.OutsideX = hit.OutsideY = 0;
    hit.Part = kHitThirdLevel;
    hit.Index1 = 1;
    hit.Index2 = 2;
    hit.Index3 = 3;
    EXPECT_NE(hit, TDHitInfo());
    hit.Clear();
    EXPECT_EQ(hit, TDHitInfo());
}

TEST(HitInfo, OutsideDistanceIsSignedBeyondTheEdges) {
    struct Case {
        int point, expected;
    };
    // Client area from 0 to 199.
    const Case cases[] = {{-7, -7}, {-1, -1}, {0, 0}, {100, 0}, {199, 0}, {200, 1}, {250, 51}};
    for (const Case& c : cases)
        EXPECT_EQ(HitOutsideDistance(c.point, 0, 199), c.expected) << c.point;
    // 5 lies before the lower edge 10, so the result is 5 - 10 = -5: the distance counts from the
    // edge that was passed, not from zero.
    EXPECT_EQ(HitOutsideDistance(5, 10, 20), -5);
}

} // namespace
