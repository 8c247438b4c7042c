/*
 * Covers the closed polygon and its rectangular lock, under which four corners move together as a
 * rectangle. Areas are built point by point without the lock; Update then sets or clears it from
 * the geometry and tells the model, and MoveNode behaves according to it. The geometry checks
 * compare points within a small tolerance or test the angles. Drawing is compared through recorded
 * calls, and the records through hand-built bytes, including an older, shorter form.
 */
#include "recording_engine.h"
#include "vector_test_support.h"

#include "vector/geometry/geometry_helpers.h"
#include "vector/shapes/vec_polygon_area.h"

#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>

using test_support::BeepCounter;
using test_support::Put;
using test_support::RecordingEngine;

namespace {

// The lock is still off in the returned area. A test that wants the corners to move together must
// call Update or set the lock itself.
TDVecPolygonArea MakeArea(std::initializer_list<TDMatPoint> points) {
    TDVecPolygonArea area;
    for (const TDMatPoint& p : points)
        area.AddPoint(p);
    return area;
}

void ExpectPoints(const TDVecPolygonArea& area, std::initializer_list<TDMatPoint> expected,
                  const char* what) {
    // ASSERT_EQ leaves this helper but not the calling test. It keeps the loop from asking for
    // points that do not exist, and the label tells which step failed.
    ASSERT_EQ(area.GetPointCount(), int(expected.size())) << what;
    int i = 0;
    for (const TDMatPoint& p : expected) {
        EXPECT_NEAR(area.GetPoints().GetItem(i)->X, p.X, 1e-9) << what << " point " << i;
        EXPECT_NEAR(area.GetPoints().GetItem(i)->Y, p.Y, 1e-9) << what << " point " << i;
        ++i;
    }
}

// Two consecutive edges are perpendicular when their dot product is 0. For (0, 0), (10, 0), (12,
// 5) it is 10 * 2 + 0 * 5 = 20, so that corner fails. The area must hold at least four points, and
// an edge of length 0 passes as perpendicular.
bool IsRightAngled(const TDVecPolygonArea& area) {
    const TDMatPoint* p = area.GetPoints().GetItem(0);
    for (int i = 0; i < 4; ++i) {
        const TDMatPoint& a = p[i];
        const TDMatPoint& b = p[(i + 1) % 4];
        const TDMatPoint& c = p[(i + 2) % 4];
        const double dot = (b.X - a.X) * (c.X - b.X) + (b.Y - a.Y) * (c.Y - b.Y);
        if (std::fabs(dot) > 1e-6)
            return false;
    }
    return true;
}

TEST(VecPolygonArea, LockedRectangleStaysRectangular) {
    TDVecPolygonArea area = MakeArea({{0, 0}, {10, 0}, {10, 5}, {0, 5}});
    // Update recognises the right angles and turns the lock on; without this call the next step
    // would move corner 2 alone.
    area.Update();
    ASSERT_TRUE(area.GetRectangularLock());
    // Corner 2 goes to (15, 10). Corner 1 follows in X and corner 3 in Y, while the opposite
    // corner 0 stays.
    area.MoveNode(2, 5, 5, TDMatPoint());
    ExpectPoints(area, {{0, 0}, {15, 0}, {15, 10}, {0, 10}}, "corner 2");

    struct Case {
        int corner;
        double dx, dy;
    };
    const Case cases[] = {{0, 3, -2}, {1, 4, 4}, {2, -3, 1}, {3, 2, 2}};
    for (const Case& c : cases) {
        // A fresh rectangle for each case keeps the cases independent. Turned by 30 degrees, its
        // sides are not parallel to the axes, so the neighbours cannot simply take over X or Y as
        // above.
        TDVecPolygonArea turned = MakeArea({{0, 0}, {10, 0}, {10, 5}, {0, 5}});
        turned.Rotate(0, 0, 30);
        turned.Update();
        ASSERT_TRUE(turned.GetRectangularLock());
        const TDMatPoint opposite = *turned.GetPoints().GetItem((c.corner + 2) % 4);
        turned.MoveNode(c.corner, c.dx, c.dy, TDMatPoint());
        EXPECT_TRUE(IsRightAngled(turned)) << "corner " << c.corner;
        // The comparison is exact on purpose: the opposite corner must be left untouched, not
        // computed anew with a rounding error.
        EXPECT_EQ(turned.GetPoints().GetItem((c.corner + 2) % 4)->X, opposite.X);
        EXPECT_EQ(turned.GetPoints().GetItem((c.corner + 2) % 4)->Y, opposite.Y);
    }
}

TEST(VecPolygonArea, MoveNodeWithoutTheLock) {
    TDVecPolygonArea area = MakeArea({{0, 0}, {10, 0}, {10, 5}, {0, 5}});
    area.MoveNode(2, 5, 5, TDMatPoint());
    ExpectPoints(area, {{0, 0}, {10, 0}, {15, 10}, {0, 5}}, "unlocked");
    // Index 4 is past the last corner and is ignored. The move after it has a valid index but is
    // refused by the resize lock, so the points are the same as before.
    area.MoveNode(4, 1, 1, TDMatPoint());
    area.SetLockResize(true);
    area.MoveNode(0, 1, 1, TDMatPoint());
    ExpectPoints(area, {{0, 0}, {10, 0}, {15, 10}, {0, 5}}, "refused");
}

TEST(VecPolygonArea, CollapsedCornerSpansAnAxisParallelRectangle) {
    // Corners 1 and 3 lie on corner 2: moving corner 0 spans the rectangle of it and corner 2.
    TDVecPolygonArea area = MakeArea({{0, 0}, {10, 10}, {10, 10}, {10, 10}});
    // Update is not called here, so the lock is set by hand. With corners 1 to 3 on one spot their
    // edges have no direction to follow, and the result is built from (-2, 3) and (10, 10) alone.
    area.SetRectangularLock(true);
    area.MoveNode(0, -2, 3, TDMatPoint());
    ExpectPoints(area, {{-2, 3}, {10, 3}, {10, 10}, {-2, 10}}, "collapsed");
}

TEST(VecPolygonArea, UpdateFollowsTheGeometry) {
    BeepCounter beeps;
    test_support::CountingObserver observer;
    TDVecModel model;
    model.SetInterface(&observer);

    TDVecPolygonArea skew = MakeArea({{0, 0}, {10, 0}, {12, 5}, {0, 5}});
    skew.SetRectangularLock(true);
    skew.SetOwner(&model);
    // The corner at (12, 5) spoils the right angle, so the lock set by hand is taken away. The
    // model hears of the update once.
    skew.Update();
    EXPECT_FALSE(skew.GetRectangularLock());
    EXPECT_EQ(observer.changed, 1);

    // Five points cannot form the locked rectangle. This area has no owner and must not beep, so
    // both counters below are unaffected by it.
    TDVecPolygonArea five = MakeArea({{0, 0}, {10, 0}, {10, 5}, {0, 5}, {-1, 2}});
    five.SetRectangularLock(true);
    five.Update();
    EXPECT_FALSE(five.GetRectangularLock());

    // Corners 1 and 2 coincide: a beep, the lock kept (the first edge is axis-parallel), and
    // the model still hears of the change.
    TDVecPolygonArea degenerate = MakeArea({{0, 0}, {10, 0}, {10, 0}, {0, 5}});
    degenerate.SetRectangularLock(true);
    degenerate.SetOwner(&model);
    degenerate.Update();
    EXPECT_EQ(beeps.Count(), 1);
    EXPECT_TRUE(degenerate.GetRectangularLock());
    EXPECT_EQ(observer.changed, 2);

    // The same kind of coinciding corners, but the first edge runs diagonally to (10, 10). There
    // is a second beep, and this time the lock is lost.
    TDVecPolygonArea slanted = MakeArea({{0, 0}, {10, 10}, {10, 10}, {0, 5}});
    slanted.SetRectangularLock(true);
    slanted.Update();
    EXPECT_EQ(beeps.Count(), 2);
    EXPECT_FALSE(slanted.GetRectangularLock());
}

TEST(VecPolygonArea, PointEditing) {
    TDVecPolygonArea area = MakeArea({{0, 0}, {10, 0}, {10, 5}});
    // Three points are the minimum, so the first deletion fails. Index 3 equals the count and
    // appends; after that there are four points, index 4 is out of range and deleting point 1 is
    // allowed.
    EXPECT_FALSE(area.DeletePoint(0));
    EXPECT_TRUE(area.InsertPoint(3, TDMatPoint(0, 5)));
    EXPECT_FALSE(area.InsertPoint(-1, TDMatPoint(0, 5)));
    EXPECT_FALSE(area.DeletePoint(4));
    EXPECT_TRUE(area.DeletePoint(1));
    ExpectPoints(area, {{0, 0}, {10, 5}, {0, 5}}, "after delete");
}

TEST(VecPolygonArea, HitTestsUseTheClosedOutline) {
    RecordingEngine engine;
    const TDVecPolygonArea area = MakeArea({{0, 0}, {100, 0}, {100, 50}, {0, 50}});
    struct Case {
        double x, y;
        int segment;
    };
    // Segment 3 is the closing edge from the last point back to the first, found at (-3, 25). The
    // inside does not count: (50, 25) is far from the edges and gives -1.
    const Case cases[] = {
        {50, 2, 0}, {98, 25, 1}, {50, 52, 2}, {-3, 25, 3}, {50, 25, -1}, {500, 500, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(area.HitSegment(&engine, c.x, c.y, 5), c.segment) << c.x << "," << c.y;
        EXPECT_EQ(area.HitTest(&engine, c.x, c.y, 5), c.segment >= 0) << c.x << "," << c.y;
    }
    EXPECT_EQ(area.HitNode(&engine, 98, 48, 5), 2); // no selection needed
    EXPECT_EQ(area.HitNode(&engine, 50, 25, 5), -1);
    // An area without points has no closing edge either and must answer -1.
    EXPECT_EQ(TDVecPolygonArea().HitSegment(&engine, 0, 0, 5), -1);
}

TEST(VecPolygonArea, DrawsRoundCornersOnlyWithFourPoints) {
    RecordingEngine engine;
    TDVecPolygonArea area = MakeArea({{0, 0}, {10, 0}, {10, 5}, {0, 5}});
    area.SetRoundCorners(true);
    // The radius reaches the engine as a whole number, cut and not rounded: 2.9 is drawn as 2.
    area.SetCornerRadius(2.9);
    area.Draw(&engine, false);
    TDVecPolygonArea five = MakeArea({{0, 0}, {10, 0}, {10, 5}, {0, 5}, {-1, 2}});
    // With five points the round corners are ignored and a plain polyline is drawn, with the first
    // point repeated to close it.
    five.SetRoundCorners(true);
    five.SetCornerRadius(2);
    five.Draw(&engine, true);
    TDVecPolygonArea().Draw(&engine, false); // nothing without points
    const std::vector<std::string> expected = {
        "SetColor 0x000000",
        "DrawRectangle (0,0)(10,0)(10,5)(0,5) xor=0 radius=2 frame=0",
        "SetColor 0x000000",
        "DrawPolyline (0,0)(10,0)(10,5)(0,5)(-1,2)(0,0) xor=1",
    };
    EXPECT_EQ(engine.calls, expected);

    RecordingEngine nodes;
    area.SetLockResize(true);
    area.DrawNodes(&nodes);
    // Four corners and the centre mark. The resize lock shows on the corners, but the centre at
    // (5, 2.5) stays unlocked.
    ASSERT_EQ(nodes.calls.size(), 5u);
    EXPECT_EQ(nodes.calls[3], "Node 0 5 kind=1 locked=1");
    EXPECT_EQ(nodes.calls[4], "Node 5 2.5 kind=11 locked=0");
}

TEST(VecPolygonArea, OutlineIsClosed) {
    const TDVecPolygonArea area = MakeArea({{0, 0}, {10, 0}, {10, 5}});
    TDMatVarPointArrayList* list = nullptr;
    ASSERT_TRUE(area.GetOutline(list));
    // Three points give four items, since the first is repeated at the end. A single point has no
    // outline, and the call returns false.
    ASSERT_EQ(list->GetItem(0)->GetCount(), 4);
    EXPECT_EQ(list->GetItem(0)->GetItem(3)->X, 0.0);
    EXPECT_EQ(list->GetItem(0)->GetItem(3)->Flag, 1);
    delete list;
    TDMatVarPointArrayList* none = nullptr;
    EXPECT_FALSE(MakeArea({{1, 1}}).GetOutline(none));
}

TEST(VecPolygonArea, TransformsAndFrame) {
    TDVecPolygonArea area = MakeArea({{10, 0}, {0, 20}, {-5, 5}});
    const TDMatQuad q = area.GetBoundingCorners();
    EXPECT_EQ(q.P1.X, -5.0);
    EXPECT_EQ(q.P1.Y, 0.0);
    EXPECT_EQ(q.P3.X, 10.0);
    EXPECT_EQ(q.P3.Y, 20.0);
    EXPECT_EQ(area.GetCenter().X, 2.5);
    // A quarter turn maps (x, y) to (-y, x), so (0, 20) becomes (-20, 0).
    area.Rotate(0, 0, 90);
    ExpectPoints(area, {{0, 10}, {-20, 0}, {-5, -5}}, "rotated");
    // The fixed point is (0, 10). For (-20, 0) this gives X = -20 * 2 = -40 and Y = 10 + (0 - 10)
    // * 0.5 = 5.
    area.Scale(0, 10, 2, 0.5);
    ExpectPoints(area, {{0, 10}, {-40, 5}, {-10, 2.5}}, "scaled");
    area.SetLockSize(true);
    area.Move(1, 1);
    area.Rotate(0, 0, 90);
    ExpectPoints(area, {{0, 10}, {-40, 5}, {-10, 2.5}}, "locked");
    // The size lock stops Move and Rotate, but this translation still goes through.
    area.TranslateFromOrigin(1, 1);
    ExpectPoints(area, {{1, 11}, {-39, 6}, {-9, 3.5}}, "translated");
}

TEST(VecPolygonArea, RecordsAndVersions) {
    TDVecPolygonArea area = MakeArea({{0, 0}, {10, 0}, {10, 5}, {0, 5}});
    area.SetRectangularLock(true);
    area.SetRoundCorners(true);
    area.SetCornerRadius(1.5);
    std::vector<uint8_t> golden;
    Put<uint32_t>(golden, MakeClassTag("plga"));
    // The 16 shared bytes are borrowed from an empty area, whose selection, locks, layer and
    // colour are the same defaults. The rest of its record is cut off, and the lock byte, count,
    // points, radius and round-corner byte follow by hand.
    const std::vector<uint8_t> shared =
        test_support::BinaryOf(static_cast<const TDVecObject&>(MakeArea({})));
    golden.insert(golden.end(), shared.begin(), shared.begin() + 16);
    Put<uint8_t>(golden, 1);
    Put<int32_t>(golden, 4);
    for (double v : {0.0, 0.0, 10.0, 0.0, 10.0, 5.0, 0.0, 5.0})
        Put(golden, v);
    Put(golden, 1.5);
    Put<uint8_t>(golden, 1);
    EXPECT_EQ(test_support::BinaryOf(area, true), golden);

    std::unique_ptr<TDVecPolygonArea> copies[] = {test_support::BinaryRoundTrip(area),
                                                  test_support::XmlRoundTrip(area)};
    for (const auto& back : copies) {
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->GetRectangularLock());
        EXPECT_TRUE(back->GetRoundCorners());
        EXPECT_EQ(back->GetCornerRadius(), 1.5);
        EXPECT_EQ(back->GetPointCount(), 4);
        EXPECT_EQ(back->GetType(), kVecPolygonArea);
    }

    // Before 0x03000200 the record ends after the points.
    std::vector<uint8_t> old(golden.begin(), golden.end() - 9);
    // The 9 bytes cut off are the radius, a double, and the round-corner byte. Told the older
    // version, the reader must stop after the points and leave these two values at 0 and false;
    // trying to read them would run past the end.
    auto early = test_support::ReadTagged<TDVecPolygonArea>(old, 0x03000100);
    ASSERT_NE(early, nullptr);
    EXPECT_FALSE(early->GetRoundCorners());
    EXPECT_EQ(early->GetCornerRadius(), 0.0);
    EXPECT_EQ(early->GetPointCount(), 4);

    // The radius is written only with round corners.
    area.SetRoundCorners(false);
    // The object still holds its radius of 1.5 here, so the missing element comes from the switch
    // and not from an empty value.
    const std::string text = test_support::XmlOf(area);
    EXPECT_EQ(text.find("CornerRadius"), std::string::npos);
    EXPECT_NE(text.find("<RoundCorners>False</RoundCorners>"), std::string::npos);
    EXPECT_LT(text.find("<RectangularLock>"), text.find("<Points>"));
}

} // namespace
