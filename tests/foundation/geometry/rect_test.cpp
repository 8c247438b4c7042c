/*
 * Exercises the point, size and rectangle values, whose rectangle keeps an origin and an extent
 * and derives its right and bottom edges from them. An extent may be negative until Normalize is
 * called, and several cases depend on the other operations leaving it so. The tests go from
 * construction and conversion through edge changes to centre, overlap and containment, and end
 * with arithmetic past the 32-bit range.
 */
#include "foundation/geometry/rect.h"

#include <gtest/gtest.h>

namespace {

void ExpectRect(const TDRect& r, int32_t x, int32_t y, int32_t w, int32_t h) {
    EXPECT_EQ(r.X, x);
    EXPECT_EQ(r.Y, y);
    EXPECT_EQ(r.Width, w);
    EXPECT_EQ(r.Height, h);
}

} // namespace

TEST(Rect, ConstructionAndTheRecordOfTheFiles) {
    // The sizes are fixed because the values serve as records: two or four 32-bit fields with no
    // padding or added members.
    static_assert(sizeof(TDPoint) == 8 && sizeof(TDSize) == 8 && sizeof(TDRect) == 16);
    ExpectRect(TDRect(), 0, 0, 0, 0);
    ExpectRect(TDRect::CreateXYWH(1, 2, 3, 4), 1, 2, 3, 4);
    ExpectRect(TDRect::CreatePointSize(TDPoint::CreateXY(5, 6), TDSize::CreateWH(7, 8)), 5, 6, 7,
               8);
    // Right 5 lies left of 10, so the conversion keeps a width of -5. Normalize then moves X to 10
    // - 5 = 5 and makes the width 5.
    TDRect r = TDRect::CreateFromRECT(RECT{10, 20, 5, 25});
    ExpectRect(r, 10, 20, -5, 5);
    r.Normalize();
    ExpectRect(r, 5, 20, 5, 5);
    // The way back does not order the edges either: top 4 with height -2 gives bottom 2, above the
    // top.
    const RECT back = TDRect::CreateXYWH(-3, 4, 10, -2).GetRECT();
    EXPECT_EQ(back.left, -3);
    EXPECT_EQ(back.top, 4);
    EXPECT_EQ(back.right, 7);
    EXPECT_EQ(back.bottom, 2);
    ExpectRect(TDRect::CreateCopy(r), 5, 20, 5, 5);

    const TDSize s = TDSize::CreateFromPoint(TDPoint::CreateXY(4, 9));
    EXPECT_EQ(s.Width, 4);
    EXPECT_EQ(s.Height, 9);
    TDPoint p;
    EXPECT_EQ(p.X, 0);
    p.Assign(TDPoint::CreateXY(-1, 2));
    EXPECT_EQ(TDPoint::CreateCopy(p).Y, 2);
    TDSize t;
    t.Assign(s);
    EXPECT_EQ(TDSize::CreateCopy(t).Height, 9);
    EXPECT_TRUE(EmptyRect.IsEqual(TDRect()));
    EXPECT_EQ(EmptyPoint.X + EmptyPoint.Y + EmptySize.Width + EmptySize.Height, 0);
}

// Moving the left or top edge keeps the opposite one: MoveLeft(4) gives X 14 and width 26, so
// right stays 40. SetRight and SetBottom keep the origin instead, and SetRight(5) leaves a width
// of 5 - 10 = -5.
TEST(Rect, EdgeOperations) {
    struct Case {
        const char* name;
        // InflateSides takes left, right, top, bottom: with 1, 2, 3, 4 the width grows by 1 + 2 to
        // 33 and the height by 3 + 4 to 47.
        void (*op)(TDRect&);
        TDRect expected;
    } cases[] = {
        {"Inflate", [](TDRect& r) { r.Inflate(2, 3); }, {8, 17, 34, 46}},
        {"Inflate inwards", [](TDRect& r) { r.Inflate(-5, -5); }, {15, 25, 20, 30}},
        {"InflateSides", [](TDRect& r) { r.InflateSides(1, 2, 3, 4); }, {9, 17, 33, 47}},
        {"Offset", [](TDRect& r) { r.Offset(-10, 5); }, {0, 25, 30, 40}},
        {"MoveLeft", [](TDRect& r) { r.MoveLeft(4); }, {14, 20, 26, 40}},
        {"MoveTop", [](TDRect& r) { r.MoveTop(-6); }, {10, 14, 30, 46}},
        {"AddWidth", [](TDRect& r) { r.AddWidth(-40); }, {10, 20, -10, 40}},
        {"AddHeight", [](TDRect& r) { r.AddHeight(1); }, {10, 20, 30, 41}},
        {"SetRight", [](TDRect& r) { r.SetRight(5); }, {10, 20, -5, 40}},
        {"SetBottom", [](TDRect& r) { r.SetBottom(100); }, {10, 20, 30, 80}},
        {"SetOrigin", [](TDRect& r) { r.SetOrigin(TDPoint(1, 2)); }, {1, 2, 30, 40}},
        {"Setters",
         [](TDRect& r) {
             r.SetX(1);
             r.SetY(2);
             r.SetWidth(3);
             r.SetHeight(4);
         },
         {1, 2, 3, 4}},
        {"Normalize both",
         [](TDRect& r) { r = TDRect(10, 10, -4, -6), r.Normalize(); },
         {6, 4, 4, 6}},
    };
    for (const Case& c : cases) {
        // A fresh rectangle for each case, since the operations change it in place.
        TDRect r(10, 20, 30, 40);
        c.op(r);
        EXPECT_TRUE(r.IsEqual(c.expected))
            << c.name << ": " << r.X << "," << r.Y << "," << r.Width << "," << r.Height;
    }
    const TDRect r(10, 20, 30, 40);
    EXPECT_EQ(r.GetX(), 10);
    EXPECT_EQ(r.GetY(), 20);
    EXPECT_EQ(r.GetRight(), 40);
    EXPECT_EQ(r.GetBottom(), 60);
    EXPECT_EQ(r.GetSize().Width, 30);
    EXPECT_EQ(r.GetSize().Height, 40);
    EXPECT_TRUE(r.IsDifferent(TDRect(10, 20, 30, 41)));
    EXPECT_FALSE(r.IsDifferent(TDRect(10, 20, 30, 40)));
}

// Empty means that a side is exactly zero; a negative extent does not count as empty.
TEST(Rect, EmptinessAndCentre) {
    EXPECT_TRUE(TDRect(0, 0, 0, 7).IsEmpty());
    EXPECT_TRUE(TDRect(3, 3, 7, 0).IsEmpty());
    EXPECT_FALSE(TDRect(0, 0, -3, 7).IsEmpty());
    // The centre is the origin plus half the extent, truncated toward zero: -3 / 2 gives -1. The
    // last row tells this from halving the sum of the edges, which would give Y = -19 / 2 = -9
    // instead of -10.
    struct Case {
        TDRect r;
        int32_t x, y;
    } centres[] = {
        {{0, 0, -3, 3}, -1, 1},
        {{0, 0, 3, -3}, 1, -1},
        {{10, 20, 5, 4}, 12, 22},
        {{-10, -10, -1, 1}, -10, -10},
    };
    for (const Case& c : centres) {
        const TDPoint p = c.r.GetCenter();
        EXPECT_EQ(p.X, c.x);
        EXPECT_EQ(p.Y, c.y);
    }
}

TEST(Rect, IntersectsAndContains) {
    // Right and bottom edges are exclusive for overlap, so touching is not intersecting. Contains
    // compares edges alone: the row at 8 with width -4 has its edges 8 and 4 within 0 to 10, and
    // so is contained without intersecting.
    const TDRect a(0, 0, 10, 10);
    struct Case {
        TDRect b;
        bool intersects, contains;
    } cases[] = {
        {{0, 0, 10, 10}, true, true},    // itself
        {{10, 0, 5, 5}, false, false},   // shares only the right edge
        {{0, 10, 5, 5}, false, false},   // shares only the bottom edge
        {{9, 9, 5, 5}, true, false},     // overlaps one pixel
        {{2, 2, 3, 3}, true, true},      // inside
        {{0, 0, 10, 11}, true, false},   // one edge out
        {{-5, -5, 30, 30}, true, false}, // around
        {{20, 20, 5, 5}, false, false},  // apart
        {{5, 5, 0, 0}, false, true},     // an empty one inside
        {{8, 2, -4, 4}, false, true},    // negative extent: no area as a platform rectangle
    };
    for (const Case& c : cases) {
        EXPECT_EQ(a.Intersects(c.b), c.intersects) << c.b.X << "," << c.b.Y;
        // Overlap must not depend on which rectangle is asked.
        EXPECT_EQ(c.b.Intersects(a), c.intersects) << c.b.X << "," << c.b.Y;
        EXPECT_EQ(a.Contains(c.b), c.contains) << c.b.X << "," << c.b.Y;
    }
}

// Overflow of a plain signed addition is undefined in C++, so the sums must be made in a way that
// wraps: INT32_MAX + 1 becomes INT32_MIN.
TEST(Rect, ArithmeticWrapsInsteadOfFaulting) {
    TDRect r(INT32_MAX, 0, 1, 1);
    EXPECT_EQ(r.GetRight(), INT32_MIN);
    r.Offset(1, 0);
    EXPECT_EQ(r.X, INT32_MIN);
}
