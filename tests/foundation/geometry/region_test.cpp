/*
 * Compares regions with the QRegion areas expected after setting, adding and subtracting,
 * including reversed and empty rectangles.
 */
#include "foundation/geometry/region.h"

#include <QRegion>
#include <gtest/gtest.h>

#include <vector>

namespace {
// Turns the handle into a QRegion, whose equality compares the covered area.
QRegion Area(const TDRegion& r) {
    return platform::RegionArea(r.GetHandle());
}
} // namespace

TEST(Region, RectanglesAddAndSubtract) {
    TDRegion empty;
    ASSERT_NE(empty.GetHandle(), nullptr);
    EXPECT_TRUE(Area(empty).isEmpty());

    TDRegion r = TDRegion::CreateFromRect(TDRect(0, 0, 10, 10));
    EXPECT_EQ(Area(r), QRegion(0, 0, 10, 10));
    r.SubtractRect(TDRect(0, 0, 5, 10));
    EXPECT_EQ(Area(r), QRegion(5, 0, 5, 10));

    TDRegion other(TDRect(20, 0, 5, 5));
    r.Add(other);
    EXPECT_EQ(Area(r), QRegion(5, 0, 5, 10).united(QRegion(20, 0, 5, 5)));
    // The two parts are disjoint, so subtracting the second restores the first exactly.
    r.Subtract(other);
    EXPECT_EQ(Area(r), QRegion(5, 0, 5, 10));

    r.SetRect(TDRect(10, 10, -4, -4)); // corners are put in order
    EXPECT_EQ(Area(r), QRegion(6, 6, 4, 4));
    r.SetRect(TDRect(1, 1, 0, 9));
    EXPECT_TRUE(Area(r).isEmpty());
}

TEST(Region, SubtractingRectanglesAtOnceLeavesWhatOneByOneLeaves) {
    // The first two cuts overlap from 2 to 4 on both axes, so combining them by exclusive-or would
    // wrongly keep that square. The others lie outside, are reversed or have no width.
    const std::vector<TDRect> cuts = {TDRect(0, 0, 4, 4), TDRect(2, 2, 4, 4), TDRect(30, 0, 5, 5),
                                      TDRect(9, 9, -3, -3), TDRect(5, 0, 0, 20)};
    TDRegion oneByOne(TDRect(0, 0, 20, 20)), atOnce(TDRect(0, 0, 20, 20));
    for (const TDRect& cut : cuts)
        oneByOne.SubtractRect(cut);
    atOnce.SubtractRects(cuts);
    EXPECT_EQ(Area(atOnce), Area(oneByOne));
    // Rules out both ways agreeing because neither cut anything.
    EXPECT_NE(Area(atOnce), QRegion(0, 0, 20, 20));
    atOnce.SubtractRects({});
    EXPECT_EQ(Area(atOnce), Area(oneByOne));
}
