/*
 * Checks how an ellipse normalises, edits, draws, hit-tests and stores its geometry. Tests build
 * an ellipse from five plain numbers, apply an edit and compare radii, centre and angle with
 * values worked out by hand. Drawing and hits go through a recording or counting engine, whose
 * scale says how many micrometres one pixel covers. The free geometry functions are also called
 * directly and held against a walk of the whole outline or a closed-form distance. Normalised
 * values are expected after Update, so those tests call it between the edit and the comparison.
 */
#include "recording_engine.h"
#include "vector_test_support.h"

#include "vector/shapes/vec_ellipse.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

using test_support::CountingEngine;
using test_support::RecordingEngine;

namespace {

// The angle goes in as given, in degrees, so a test can start from 450 or 1e300 and leave the
// reduction to Update. No lock, selection or owner is set here; a test that relies on one sets it
// itself.
TDVecEllipse MakeEllipse(double cx, double cy, double rx, double ry, double angle) {
    TDVecEllipse e;
    e.SetGeometry(TDMatEllipse{cx, cy, rx, ry, angle});
    return e;
}

// Angles are compared as plain numbers and not modulo 360, so -180 and 180 count as different
// results. The tolerance of 1e-9 absorbs the rounding of sines and cosines.
void ExpectGeometry(const TDVecEllipse& e, double rx, double ry, double angle) {
    EXPECT_NEAR(e.GetGeometry().RadiusX, rx, 1e-9);
    EXPECT_NEAR(e.GetGeometry().RadiusY, ry, 1e-9);
    EXPECT_NEAR(e.GetAngle(), angle, 1e-9);
}

TEST(VecEllipse, RotationAndUpdateNormaliseAngleAndAxes) {
    TDVecEllipse half = MakeEllipse(0, 0, 10, 5, 0);
    // A positive turn lowers the stored angle, so 0 becomes -180. Half a turn stays in the angle
    // and does not touch the radii.
    half.Rotate(0, 0, 180);
    half.Update();
    ExpectGeometry(half, 10, 5, -180);
    EXPECT_FALSE(half.GetResizeProportional());

    TDVecEllipse quarter = MakeEllipse(3, 4, 10, 5, 0);
    // A quarter turn ends as swapped radii at angle 0. The pivot is the ellipse's own centre,
    // which therefore has to stay at (3, 4).
    quarter.Rotate(3, 4, 90);
    quarter.Update();
    ExpectGeometry(quarter, 5, 10, 0);
    EXPECT_NEAR(quarter.GetGeometry().CenterX, 3, 1e-9);

    struct Case {
        double angle;
        double rx, ry, after;
    };
    // Whole turns come off until the angle lies within -360 to 360, both ends included: 720
    // becomes 360 and not 0, and -1090 + 3 * 360 gives -10. Both 450 and -270 point the same way
    // as 90, so they swap the radii and end at 0, while 180 is kept.
    const Case cases[] = {
        {90, 5, 10, 0},    {450, 5, 10, 0},     {-270, 5, 10, 0}, {180, 10, 5, 180},
        {720, 10, 5, 360}, {-1090, 10, 5, -10}, {30, 10, 5, 30},
    };
    for (const Case& c : cases) {
        TDVecEllipse e = MakeEllipse(0, 0, 10, 5, c.angle);
        e.Update();
        ExpectGeometry(e, c.rx, c.ry, c.after);
    }

    // A huge stored angle ends in range, and soon.
    TDVecEllipse huge = MakeEllipse(0, 0, 10, 5, 1e300);
    // Neighbouring doubles near 1e300 lie much further apart than 360, so taking off one turn at a
    // time would change nothing and such a loop would not end.
    huge.Update();
    EXPECT_LE(std::fabs(huge.GetAngle()), 360.0);

    // Radii 0.00001 apart count as equal. Turning a circle does not change its outline, so Update
    // drops the 37 degrees and switches proportional resizing on.
    TDVecEllipse circle = MakeEllipse(0, 0, 7, 7.00001, 37);
    circle.Update();
    EXPECT_EQ(circle.GetAngle(), 0.0);
    EXPECT_TRUE(circle.GetResizeProportional());
}

TEST(VecEllipse, ScaleIsUniformAndKeepsTheShape) {
    TDVecEllipse e = MakeEllipse(10, 10, 10, 5, 0);
    // The smaller factor, 2, serves both axes. With 3 for y the centre would land at y = 30 and
    // the radii would lose their 2 to 1 ratio.
    e.Scale(0, 0, 2, 3);
    ExpectGeometry(e, 20, 10, 0);
    EXPECT_NEAR(e.GetGeometry().CenterX, 20, 1e-9);
    EXPECT_NEAR(e.GetGeometry().CenterY, 20, 1e-9);

    TDVecEllipse turned = MakeEllipse(0, 0, 5, 10, 30);
    // Doubling gives 10 and 20, and the longer one then becomes RadiusX. The angle makes up for
    // the swap: 30 - 90 = -60 describes the same outline.
    turned.Scale(0, 0, 2, 2);
    ExpectGeometry(turned, 20, 10, -60);

    TDVecEllipse flat = MakeEllipse(0, 0, 0, 5, 20);
    flat.Scale(0, 0, -1, 2); // factors of the smaller, -1
    ExpectGeometry(flat, 0, 5, 20);

    flat.SetLockResize(true);
    flat.Scale(0, 0, 3, 3);
    ExpectGeometry(flat, 0, 5, 20);
}

TEST(VecEllipse, MoveNodeOfAnAxisParallelEllipse) {
    struct Case {
        int node;
        double dx, dy;
        bool proportional;
        double rx, ry;
    };
    // Nodes are numbered clockwise from the top left corner, with odd numbers at the edge middles.
    // The centre stays fixed, so a drag changes the radius by the full distance: node 4 moved by
    // (3, 4) gives 13 by 9. Node 0 moved by 12 gives 10 - 12 = -2, kept as 2. In proportional
    // mode, node 3 doubling one radius doubles the other as well. Node 8 resizes nothing.
    const Case cases[] = {
        {4, 3, 4, false, 13, 9}, {0, 12, 0, false, 2, 5},   {3, 10, 0, true, 20, 10},
        {1, 0, 2, false, 10, 3}, {7, 4, 0, false, 6, 5},    {8, 4, 4, false, 10, 5},
        {5, 0, 5, true, 20, 10}, {2, 10, -5, true, 20, 10}, {6, -2, 0, false, 12, 5},
    };
    for (const Case& c : cases) {
        TDVecEllipse e = MakeEllipse(50, 50, 10, 5, 0);
        e.SetResizeProportional(c.proportional);
        // The position is the same default point in each case, so the expected radii follow from
        // dx and dy.
        e.MoveNode(c.node, c.dx, c.dy, TDMatPoint());
        EXPECT_NEAR(e.GetGeometry().RadiusX, c.rx, 1e-9) << "node " << c.node;
        EXPECT_NEAR(e.GetGeometry().RadiusY, c.ry, 1e-9) << "node " << c.node;
        EXPECT_EQ(e.GetGeometry().CenterX, 50.0);
    }
    TDVecEllipse locked = MakeEllipse(0, 0, 10, 5, 0);
    locked.SetLockResize(true);
    locked.MoveNode(4, 3, 3, TDMatPoint());
    ExpectGeometry(locked, 10, 5, 0);
}

TEST(VecEllipse, MoveNodeOfATurnedEllipseFollowsThePointer) {
    const double a = 30 * kDegreesToRadians;
    // The drawing point of frame point (u, v) of an ellipse about (0, 0) at 30 degrees.
    auto frame = [&](double u, double v) {
        return TDMatPoint(u * std::cos(a) + v * std::sin(a), -u * std::sin(a) + v * std::cos(a));
    };
    struct Case {
        int node;
        TDMatPoint position;
        double rx, ry;
    };
    // The pointer's frame coordinates become the radii, without their sign: node 0 at (-9, -2)
    // gives 9 by 2. An edge node sets the radius across its own edge and leaves the other at 10 or
    // 5.
    const Case cases[] = {
        {3, frame(15, 0), 15, 5}, {7, frame(-12, 0), 12, 5}, {4, frame(12, 7), 12, 7},
        {0, frame(-9, -2), 9, 2}, {5, frame(0, 8), 10, 8},   {1, frame(0, -6), 10, 6},
    };
    for (const Case& c : cases) {
        TDVecEllipse e = MakeEllipse(0, 0, 10, 5, 30);
        // With dx and dy at zero, the new radii can come from the pointer position alone.
        e.MoveNode(c.node, 0, 0, c.position);
        EXPECT_NEAR(e.GetGeometry().RadiusX, c.rx, 1e-6) << "node " << c.node;
        EXPECT_NEAR(e.GetGeometry().RadiusY, c.ry, 1e-6) << "node " << c.node;
        EXPECT_EQ(e.GetAngle(), 30.0);
    }
}

TEST(VecEllipse, NodesFrameAndDrawing) {
    TDVecEllipse e = MakeEllipse(10, 20, 4, 2, 0);
    const TDMatQuad q = e.GetBoundingCorners();
    EXPECT_EQ(q.P1.X, 6.0);
    EXPECT_EQ(q.P1.Y, 18.0);
    EXPECT_EQ(q.P3.X, 14.0);
    EXPECT_EQ(q.P3.Y, 22.0);
    EXPECT_EQ(e.GetNodePoint(3).X, 14.0);
    EXPECT_EQ(e.GetNodePoint(3).Y, 20.0);
    // Node 8 yields X = 0 and not the centre's 10; the centre has its own getter.
    EXPECT_EQ(e.GetNodePoint(8).X, 0.0);
    EXPECT_EQ(e.GetCenter().X, 10.0);

    // Turned by 90 degrees the frame's x axis points up the drawing (-y).
    const TDVecEllipse turned = MakeEllipse(0, 0, 4, 2, 90);
    EXPECT_NEAR(turned.GetNodePoint(3).X, 0, 1e-12);
    EXPECT_NEAR(turned.GetNodePoint(3).Y, -4, 1e-12);

    RecordingEngine engine;
    e.SetColor(0x00FF00);
    e.SetResizeProportional(true);
    e.SetLockSize(true);
    e.Draw(&engine, true);
    e.DrawNodes(&engine);
    // Drawing order differs from node numbering: the corners come first, then the edge middles,
    // then the centre. The size lock shows at the centre handle, while the resize handles stay
    // unlocked.
    const std::vector<std::string> expected = {
        "SetColor 0x00FF00",          "DrawEllipse 10 20 4 2 0 xor=1", "Node 6 18 kind=3 locked=0",
        "Node 14 18 kind=3 locked=0", "Node 14 22 kind=3 locked=0",    "Node 6 22 kind=3 locked=0",
        "Node 10 18 kind=3 locked=0", "Node 14 20 kind=3 locked=0",    "Node 10 22 kind=3 locked=0",
        "Node 6 20 kind=3 locked=0",  "Node 10 20 kind=11 locked=1",
    };
    EXPECT_EQ(engine.calls, expected);
    TDMatVarPointArrayList* list = nullptr;
    // A refused outline must leave the pointer null, so the caller has nothing to delete.
    EXPECT_FALSE(e.GetOutline(list));
    EXPECT_EQ(list, nullptr);
}

TEST(VecEllipse, HitNodeOnlyWhenSelected) {
    RecordingEngine engine;
    TDVecEllipse e = MakeEllipse(100, 100, 40, 20, 0);
    EXPECT_EQ(e.HitNode(&engine, 60, 80, 5), -1);
    e.SetSelected(true);
    EXPECT_EQ(e.HitNode(&engine, 60, 80, 5), 0);
    EXPECT_EQ(e.HitNode(&engine, 140, 100, 5), 3);
    // The centre handle is drawn but is not reported as a node.
    EXPECT_EQ(e.HitNode(&engine, 100, 100, 5), -1);
}

TEST(VecEllipse, HitTestNearTheRingOnly) {
    RecordingEngine engine(2.0); // two micrometres a pixel
    const TDVecEllipse e = MakeEllipse(0, 0, 200, 100, 0);
    const TDVecEllipse upright = MakeEllipse(0, 0, 200, 100, 90);
    const TDVecEllipse circle = MakeEllipse(0, 0, 100, 100, 0);
    struct Case {
        const char* what;
        const TDVecEllipse* e;
        double x, y;
        bool hit;
    };
    // Five pixels are 10 micrometres here. On the ring the distances to the two foci add up to
    // 400. At (204, 0) they give 408, which is within 10, and at (208, 0) they give 416, which is
    // not. At (0, 108) they give about 408.2, so 8 micrometres outside still hits there.
    const Case cases[] = {
        {"end of the long axis", &e, 200, 0, true},
        {"end of the short axis", &e, 0, -100, true},
        // The focal sum grows twice as fast as the distance along the long axis.
        {"outside within half the tolerance", &e, 204, 0, true},
        {"outside beyond half the tolerance", &e, 208, 0, false},
        {"outside on the short axis within the tolerance", &e, 0, 108, true},
        {"the centre", &e, 0, 0, false},
        {"turned: long axis along y", &upright, 0, -200, true},
        {"turned: old long axis end", &upright, 200, 0, false},
        {"on the circle's ring", &circle, 0, 100, true},
        {"on the circle's ring, slanted", &circle, 70.71, 70.71, true},
        {"inside the circle", &circle, 0, 50, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.e->HitTest(&engine, c.x, c.y, 5), c.hit) << c.what;
    EXPECT_FALSE(e.HitTest(nullptr, 200, 0, 5));
}

// The segments of the outline near a point decide as the whole flattened outline does: random
// ellipses, turned and not, probes around their rings, in device pixels.
TEST(VecEllipse, OutlineNearAPointDecidesAsTheWholeOutline) {
    // The fixed seed repeats the same sequence on each run, so the indices printed on a failure
    // lead back to the same case.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> radius(0.0, 400.0), angle(-180.0, 180.0),
        offset(-12.0, 12.0), around(0.0, 6.2832);
    for (int i = 0; i < 300; ++i) {
        // Radii below 0.5 round to zero, so flat ellipses can occur too. One in four is left
        // unturned.
        const TDMatEllipse e{37, -11, std::round(radius(random)), std::round(radius(random)),
                             i % 4 == 0 ? 0 : angle(random)};
        TDObjArray<POINT> outline;
        EllipseToPolyline(e, &outline);
        const int n = outline.GetCount();
        for (int k = 0; k < 30; ++k) {
            const double a = around(random);
            const int32_t px = RoundToInt(e.CenterX + (e.RadiusX + offset(random)) * std::cos(a));
            const int32_t py = RoundToInt(e.CenterY + (e.RadiusY + offset(random)) * std::sin(a));
            const int32_t t = k % 3;
            bool whole = false;
            for (int j = 0; j + 1 < n && !whole; ++j) {
                const POINT* q = outline.GetItem(j);
                whole = HitSegmentRule(px, py, t, q[0].x, q[0].y, q[1].x, q[1].y);
            }
            bool near = false;
            const bool stopped =
                EllipseSegmentsNear(e, px, py, t, [&](const POINT& from, const POINT& to) {
                    near = HitSegmentRule(px, py, t, from.x, from.y, to.x, to.y);
                    return !near;
                });
            EXPECT_EQ(near, whole) << i << " " << k;
            EXPECT_EQ(stopped, near);
        }
    }
}

// Clicks beside ellipses of 10 m, 100 m and of the largest device radius at 10 micrometres a
// pixel: answered near the click, without flattening the whole outline of millions of pixels (the
// first one walks its outline up to the click, the others measure the distance from the ring).
TEST(VecEllipse, HitTestBesideAHugeEllipseLooksOnlyNearThePoint) {
    CountingEngine engine(10.0);
    const TDVecEllipse walked = MakeEllipse(0, 0, 1e7, 5e6, 0);
    const TDVecEllipse e = MakeEllipse(0, 0, 1e8, 5e7, 0);
    const TDVecEllipse turned = MakeEllipse(0, 0, 1e8, 5e7, 30);
    const TDVecEllipse saturated = MakeEllipse(0, 0, 1e15, 1e10, 0); // 2^31 - 1 and 10^9 pixels
    struct Case {
        const TDVecEllipse* e;
        double x, y;
        bool hit;
    };
    // Five pixels are 50 micrometres here, so 30 outside the short axis hits and 100 does not. The
    // turned long axis ends at 1e8 * (cos 30, -sin 30). For the saturated ellipse 1e15 / 10 pixels
    // exceeds int32, so its long axis ends at pixel 2147483647.
    const Case cases[] = {
        {&walked, 0, 5e6 + 30, true},             // three pixels outside
        {&walked, 0, 5e6 + 100, false},           // ten pixels outside
        {&walked, 1e7 - 20, 10, true},            // two pixels inside the end of the long axis
        {&e, 0, 5e7, true},                       // top of the short axis
        {&e, 0, 5e7 + 30, true},                  // three pixels outside
        {&e, 0, 5e7 + 100, false},                // ten pixels outside
        {&e, 0, -5e7 + 20, true},                 // the mirrored side, inside
        {&e, -1e8 - 20, 10, true},                // two pixels beyond the end of the long axis
        {&e, 3e7, 4e7, false},                    // inside, far from the ring
        {&turned, 8.66025403784e7, -5e7, true},   // the turned end of the long axis
        {&saturated, 2147483647.0 * 10, 0, true}, // the end of the long axis, saturated
        {&saturated, 0, 1e10 + 20, true},         // two pixels beyond the short axis
        {&saturated, 0, 1e10 + 760, false},       // 76 pixels beyond it
    };
    for (const Case& c : cases) {
        // Reset for each case, so the limit of 10 conversions holds for a single click and not for
        // the table as a whole.
        engine.conversions = 0;
        EXPECT_EQ(c.e->HitTest(&engine, c.x, c.y, 5), c.hit) << c.x << " " << c.y;
        EXPECT_LE(engine.conversions, 10);
    }
}

TEST(VecEllipse, DistanceToEllipse) {
    struct Case {
        double ru, rv, u, v, distance;
    };
    const double t = 0.4; // the foot of the normal from (3, 0) on the 10 by 5 ellipse
    // A negative radius counts by its size. With rv = 0 the ellipse is the segment from -10 to 10,
    // so (12, 3) measures to the end (10, 0). From (3, 0) the nearest point is not the axis end 7
    // away: the foot has cosine 10 * 3 / (100 - 25) = 0.4 and lies at about (4, 4.58), a distance
    // of about 4.69.
    const Case cases[] = {
        {10, 10, 13, 0, 3},
        {10, 10, 0, 0, 10},
        {10, 5, 0, 8, 3},
        {10, 5, 12, 0, 2},
        {10, 5, 0, 0, 5},
        {10, 5, -12, 0, 2},
        {5, 10, 0, -12, 2},
        {-10, 5, 0, -4, 1},
        {10, 0, 12, 3, std::hypot(2, 3)},
        {10, 0, 4, 3, 3},
        {10, 5, 3, 0, std::hypot(10 * t - 3, 5 * std::sqrt(1 - t * t))},
        {10, 5, 10 * std::cos(0.7), 5 * std::sin(0.7), 0},
        {10, 5, -10 * std::cos(2.1), -5 * std::sin(2.1), 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DistanceToEllipse(c.ru, c.rv, c.u, c.v), c.distance, 1e-9)
            << c.ru << " " << c.rv << " " << c.u << " " << c.v;
    // Off the axes: the distance along the normal of the ellipse at the foot.
    const double a = 0.9, x = 10 * std::cos(a), y = 5 * std::sin(a);
    // The normal at angle a is (5 cos a, 10 sin a), the radii changing places. One unit inwards
    // keeps the same foot because the tightest curvature radius is 25 / 10 = 2.5; a step beyond
    // the local one could bring another point closer.
    const double nx = 5 * std::cos(a), ny = 10 * std::sin(a), n = std::hypot(nx, ny);
    EXPECT_NEAR(DistanceToEllipse(10, 5, x + 2 * nx / n, y + 2 * ny / n), 2, 1e-9);
    EXPECT_NEAR(DistanceToEllipse(10, 5, x - 1 * nx / n, y - 1 * ny / n), 1, 1e-9);
}

TEST(VecEllipse, LocksAndTranslation) {
    TDVecEllipse e = MakeEllipse(1, 2, 3, 4, 10);
    // The size lock refuses Move and Rotate, yet both translations still shift the centre.
    e.SetLockSize(true);
    e.Move(5, 5);
    e.Rotate(0, 0, 45);
    EXPECT_EQ(e.GetGeometry().CenterX, 1.0);
    EXPECT_EQ(e.GetAngle(), 10.0);
    e.TranslateToOrigin(1, 2);
    EXPECT_EQ(e.GetGeometry().CenterX, 0.0);
    e.TranslateFromOrigin(-1, 0);
    EXPECT_EQ(e.GetGeometry().CenterX, -1.0);
    e.SetLockSize(false);
    // The centre goes from (-1, 0) to (0, -1), while the stored angle runs the other way: 10 - 90
    // = -80.
    e.Rotate(0, 0, 90); // not axis-parallel at 10 degrees: the angle turns
    EXPECT_NEAR(e.GetGeometry().CenterY, -1.0, 1e-12);
    EXPECT_EQ(e.GetAngle(), -80.0);
}

TEST(VecEllipse, UpdateNotifiesAndBothFormsRoundTrip) {
    test_support::CountingObserver observer;
    TDVecModel model;
    model.SetInterface(&observer);
    TDVecEllipse e = MakeEllipse(1.5, -2, 30, 10, 12.5);
    e.SetOwner(&model);
    e.Update();
    EXPECT_EQ(observer.changed, 1);

    const auto bytes = test_support::BinaryOf(e, true);
    // The last 40 bytes match the five geometry doubles at 8 bytes each. A changed record length
    // would show here first.
    EXPECT_EQ(bytes.size(), 4u + 16u + 40u);
    std::unique_ptr<TDVecEllipse> copies[] = {test_support::BinaryRoundTrip(e),
                                              test_support::XmlRoundTrip(e)};
    for (const auto& back : copies) {
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetGeometry().CenterX, 1.5);
        EXPECT_EQ(back->GetGeometry().CenterY, -2.0);
        EXPECT_EQ(back->GetGeometry().RadiusX, 30.0);
        EXPECT_EQ(back->GetGeometry().RadiusY, 10.0);
        EXPECT_EQ(back->GetAngle(), 12.5);
        EXPECT_EQ(back->GetType(), kVecEllipse);
    }
    // Elements absent from the XML leave their fields at zero and do not fail the load.
    auto sparse = test_support::ReadXml<TDVecEllipse>(
        "<VectorEllipse><Type>Ellipse</Type><RadiusX>4</RadiusX></VectorEllipse>");
    ASSERT_NE(sparse, nullptr);
    EXPECT_EQ(sparse->GetGeometry().RadiusX, 4.0);
    EXPECT_EQ(sparse->GetGeometry().CenterX, 0.0);
}

} // namespace
