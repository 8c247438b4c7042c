/*
 * Checks the open polygon, a chain of points without a closing edge, through editing, drawing, hit
 * testing, transforms and records. Most tests build a chain with a small helper, act on it and
 * compare points, recorded engine calls or saved bytes. A template at the end runs one list of
 * edits over both the open and the closed polygon, to prove that the bounding frame keeps up with
 * the points.
 */
#include "recording_engine.h"
#include "vector_test_support.h"

#include "vector/shapes/vec_polygon.h"
#include "vector/shapes/vec_polygon_area.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>

using test_support::Put;
using test_support::RecordingEngine;

namespace {

TDVecPolygon MakePolygon(std::initializer_list<TDMatPoint> points) {
    TDVecPolygon polygon;
    for (const TDMatPoint& p : points)
        polygon.AddPoint(p);
    return polygon;
}

TEST(VecPolygon, PointEditingKeepsTwoPoints) {
    TDVecPolygon polygon = MakePolygon({{0, 0}, {10, 0}});
    // Two points are the least a polygon keeps, so this fails. Later, with four points, deleting
    // the first one succeeds.
    EXPECT_FALSE(polygon.DeletePoint(0));
    EXPECT_EQ(polygon.GetPointCount(), 2);
    EXPECT_TRUE(polygon.InsertPoint(2, TDMatPoint(10, 10))); // count appends
    EXPECT_FALSE(polygon.InsertPoint(-1, TDMatPoint(1, 1)));
    // The count is 3 at this point, so index 3 would append but 5 would leave a gap and is
    // refused. Inserting at 0 then shifts the others up, which puts (10, 10) at index 3.
    EXPECT_FALSE(polygon.InsertPoint(5, TDMatPoint(1, 1)));
    EXPECT_TRUE(polygon.InsertPoint(0, TDMatPoint(-5, 0)));
    EXPECT_EQ(polygon.GetPoints().GetItem(0)->X, -5.0);
    EXPECT_EQ(polygon.GetPoints().GetItem(3)->Y, 10.0);
    EXPECT_FALSE(polygon.DeletePoint(4));
    EXPECT_TRUE(polygon.DeletePoint(0));
    EXPECT_EQ(polygon.GetPointCount(), 3);
}

TEST(VecPolygon, DrawAndNodeMarks) {
    RecordingEngine engine;
    TDVecPolygon polygon = MakePolygon({{0, 0}, {10, 0}, {10, 10}});
    polygon.SetColor(7);
    polygon.SetLockResize(true);
    polygon.Draw(&engine, false);
    polygon.DrawNodes(&engine);
    // The first point, the last and those between have different mark kinds, and the centre of the
    // frame comes last with a kind of its own. The resize lock does not show on the centre mark.
    const std::vector<std::string> expected = {
        "SetColor 0x000007",          "DrawPolyline (0,0)(10,0)(10,10) xor=0",
        "Node 0 0 kind=7 locked=1",   "Node 10 0 kind=1 locked=1",
        "Node 10 10 kind=9 locked=1", "Node 5 5 kind=11 locked=0",
    };
    EXPECT_EQ(engine.calls, expected);

    RecordingEngine two;
    MakePolygon({{0, 0}, {4, 2}}).DrawNodes(&two);
    EXPECT_EQ(two.calls,
              (std::vector<std::string>{"Node 0 0 kind=7 locked=0", "Node 4 2 kind=9 locked=0",
                                        "Node 2 1 kind=11 locked=0"}));
}

TEST(VecPolygon, OnePointIsMarkedButNeverHitAndHasNoOutline) {
    RecordingEngine engine;
    TDVecPolygon single = MakePolygon({{5, 5}});
    single.DrawNodes(&engine);
    // A single point is marked as the first one and not again as the last; the second call is the
    // centre mark.
    ASSERT_EQ(engine.calls.size(), 2u);
    EXPECT_EQ(engine.calls[0], "Node 5 5 kind=7 locked=0");
    // Without a second point there is no segment to hit, even exactly on the point. The outline
    // fails for the same reason and must leave the list pointer null.
    EXPECT_FALSE(single.HitTest(&engine, 5, 5, 5));
    TDMatVarPointArrayList* list = nullptr;
    EXPECT_FALSE(single.GetOutline(list));
    EXPECT_EQ(list, nullptr);

    TDVecPolygon empty;
    // With no points the frame must come back as zeros rather than as leftover start values of a
    // minimum search.
    const TDMatQuad q = empty.GetBoundingCorners();
    EXPECT_EQ(q.P3.X, 0.0);
    EXPECT_EQ(empty.GetCenter().X, 0.0);
    EXPECT_EQ(empty.HitSegment(&engine, 0, 0, 5), -1);
}

TEST(VecPolygon, HitSegmentFindsTheFirstSegment) {
    RecordingEngine engine;
    const TDVecPolygon polygon = MakePolygon({{0, 0}, {100, 0}, {100, 100}});
    struct Case {
        double x, y;
        int segment;
    };
    // The corner (100, 0) belongs to both segments and the lower index wins. (-6, 0) lies on the
    // extension of the first segment but 6 away from its end, so the distance must be taken to the
    // segment and not to the endless line.
    const Case cases[] = {
        {102, 50, 1}, {50, 2, 0}, {100, 0, 0}, {50, 50, -1}, {200, 200, -1}, {-6, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(polygon.HitSegment(&engine, c.x, c.y, 5), c.segment) << c.x << "," << c.y;
        EXPECT_EQ(polygon.HitTest(&engine, c.x, c.y, 5), c.segment >= 0) << c.x << "," << c.y;
    }
}

TEST(VecPolygon, HitNodeNeedsNoSelection) {
    RecordingEngine engine;
    const TDVecPolygon polygon = MakePolygon({{0, 0}, {3, 0}, {100, 0}});
    // Node 1 is nearer, 1 away against 2, yet node 0 is returned: the first node within the
    // tolerance wins.
    EXPECT_EQ(polygon.HitNode(&engine, 2, 0, 5), 0);
    // The offset is 3 and 4, a distance of exactly 5, so the limit itself still counts as a hit.
    EXPECT_EQ(polygon.HitNode(&engine, 97, 4, 5), 2);
    EXPECT_EQ(polygon.HitNode(&engine, 50, 0, 5), -1);
}

TEST(VecPolygon, TransformsAndLocks) {
    TDVecPolygon polygon = MakePolygon({{0, 0}, {10, 0}, {10, 10}});
    polygon.MoveNode(1, 5, 1, TDMatPoint());
    // Index 7 does not exist and the call must be ignored.
    polygon.MoveNode(7, 5, 1, TDMatPoint());
    EXPECT_EQ(polygon.GetPoints().GetItem(1)->X, 15.0);
    // The quarter turn takes (10, 10) to (-10, 10), and the scaling by 2 and 3 then gives (-20,
    // 30). The sine and cosine leave a rounding error, hence the tolerance.
    polygon.Rotate(0, 0, 90);
    EXPECT_NEAR(polygon.GetPoints().GetItem(2)->X, -10.0, 1e-9);
    EXPECT_NEAR(polygon.GetPoints().GetItem(2)->Y, 10.0, 1e-9);
    polygon.Scale(0, 0, 2, 3);
    EXPECT_NEAR(polygon.GetPoints().GetItem(2)->X, -20.0, 1e-9);
    EXPECT_NEAR(polygon.GetPoints().GetItem(2)->Y, 30.0, 1e-9);

    polygon.SetLockSize(true);
    polygon.SetLockResize(true);
    // With both locks set, the four calls that follow must leave the frame exactly as it is here.
    const TDMatQuad before = polygon.GetBoundingCorners();
    polygon.Move(5, 5);
    polygon.Rotate(0, 0, 45);
    polygon.Scale(0, 0, 2, 2);
    polygon.MoveNode(0, 1, 1, TDMatPoint());
    EXPECT_EQ(polygon.GetBoundingCorners().P3.X, before.P3.X);
    EXPECT_EQ(polygon.GetBoundingCorners().P1.Y, before.P1.Y);
    // The offset is subtracted, so -1 moves the polygon by +1. The locks do not hold this
    // translation back.
    polygon.TranslateToOrigin(-1, -1);
    EXPECT_EQ(polygon.GetBoundingCorners().P3.X, before.P3.X + 1);
}

TEST(VecPolygon, UpdateTellsTheModel) {
    test_support::CountingObserver observer;
    TDVecModel model;
    model.SetInterface(&observer);
    TDVecPolygon polygon = MakePolygon({{0, 0}, {1, 1}});
    polygon.SetOwner(&model);
    polygon.Update();
    EXPECT_EQ(observer.changed, 1);
}

TEST(VecPolygon, RecordsInBothForms) {
    TDVecPolygon polygon = MakePolygon({{1, 2}, {3, 4.5}});
    std::vector<uint8_t> golden = test_support::BinaryOf(polygon, true);
    // Tag, shared part, point count and two points of 16 bytes each make 56. The count therefore
    // starts at byte 20, low byte first, which the end of the test relies on.
    ASSERT_EQ(golden.size(), 4u + 16u + 4u + 32u);
    EXPECT_EQ(golden[0], 'p');
    EXPECT_EQ(golden[20], 2); // the count after the shared part

    std::unique_ptr<TDVecPolygon> copies[] = {test_support::BinaryRoundTrip(polygon),
                                              test_support::XmlRoundTrip(polygon)};
    for (const auto& back : copies) {
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->GetPointCount(), 2);
        EXPECT_EQ(back->GetPoints().GetItem(1)->Y, 4.5);
        EXPECT_EQ(back->GetType(), kVecPolygon);
    }
    EXPECT_NE(test_support::XmlOf(polygon).find("<Type>Polygon</Type>"), std::string::npos);

    // A point count far beyond the bytes left fails the load without allocating for it.
    golden[20] = 0xFF;
    // With byte 20 this makes the count 0x7FFFFFFF, or 2147483647. It is still positive, so a
    // check for negative counts would not catch it; it has to be compared with the bytes that are
    // left.
    golden[21] = 0xFF;
    golden[22] = 0xFF;
    golden[23] = 0x7F;
    EXPECT_EQ(test_support::ReadTagged<TDVecPolygon>(golden), nullptr);
}

} // namespace

namespace {

// The frame follows every edit of the points, read before and after each edit.
template <typename Shape> void ExpectFrameFollowsEdits() {
    // The edits run in this order on one shape, each starting from the result of the one before.
    // The first widens the frame to 0..50 by -20..10, the insertion stretches it to X = -30, and
    // the deletion of that same point must shrink it again.
    const std::function<void(Shape&)> edits[] = {
        [](Shape& s) { s.AddPoint(TDMatPoint(50, -20)); },
        [](Shape& s) { s.InsertPoint(0, TDMatPoint(-30, 5)); },
        [](Shape& s) { s.DeletePoint(0); },
        [](Shape& s) { s.Move(3, 4); },
        [](Shape& s) { s.MoveNode(1, 100, 0, TDMatPoint()); },
        [](Shape& s) { s.Rotate(0, 0, 90); },
        [](Shape& s) { s.TranslateToOrigin(7, 7); },
        [](Shape& s) { s.TranslateFromOrigin(-2, 1); },
        [](Shape& s) { s.Scale(1, 1, 2, 0.5); },
    };
    Shape shape;
    for (TDMatPoint p : {TDMatPoint(0, 0), TDMatPoint(10, 0), TDMatPoint(10, 10), TDMatPoint(0, 9)})
        shape.AddPoint(p);
    int step = 0;
    for (const auto& edit : edits) {
        // The result is dropped on purpose. Reading the frame before the edit gives a stored frame
        // the chance to exist, so an edit that fails to renew it is caught by the comparison
        // below.
        shape.GetBoundingCorners();
        edit(shape);
        const TDMatPointArray& points = shape.GetPoints();
        // The start values lie far outside the coordinates used, so the first point replaces all
        // four. The list never runs empty, as the shape starts with four points and loses one only
        // after two were added.
        double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
        for (int i = 0; i < points.GetCount(); ++i) {
            minX = std::min(minX, points.GetItem(i)->X);
            maxX = std::max(maxX, points.GetItem(i)->X);
            minY = std::min(minY, points.GetItem(i)->Y);
            maxY = std::max(maxY, points.GetItem(i)->Y);
        }
        const TDMatQuad q = shape.GetBoundingCorners();
        // Exact comparison works because a minimum or maximum is one of the coordinates itself,
        // with no arithmetic in between.
        EXPECT_EQ(q.P1.X, minX) << "edit " << step;
        EXPECT_EQ(q.P1.Y, minY) << "edit " << step;
        EXPECT_EQ(q.P3.X, maxX) << "edit " << step;
        EXPECT_EQ(q.P3.Y, maxY) << "edit " << step;
        ++step;
    }
}

TEST(VecPolygon, FrameFollowsEveryEdit) {
    ExpectFrameFollowsEdits<TDVecPolygon>();
}
TEST(VecPolygonArea, FrameFollowsEveryEdit) {
    // No edit in the list calls Update, so the rectangular lock stays off and MoveNode shifts a
    // single corner, as in the open polygon.
    ExpectFrameFollowsEdits<TDVecPolygonArea>();
}

} // namespace
