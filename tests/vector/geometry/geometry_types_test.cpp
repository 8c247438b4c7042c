/*
 * Pins the numeric, binary and XML behaviour of the geometry value types and point arrays. The
 * GeometryTypes tests build small shapes whose results can be checked by hand, with exact
 * comparison where the arithmetic is exact and a tolerance where trigonometry is involved. The
 * PointArrays tests compare written bytes or text with hand-made expectations, then feed good,
 * short and odd input back through a reader. Each test builds its own objects, so the tests share
 * no state and need no order.
 */
#include "vector_test_support.h"

#include "foundation/persistence/not_implemented.h"
#include "vector/geometry/geometry_types.h"
#include "vector/geometry/point_arrays.h"

#include <cmath>
#include <gtest/gtest.h>

using test_support::BinaryReaderOver;
using test_support::Put;

namespace {

// The tolerance of 1e-9 is tight enough to tell the rules from plain trigonometry. For (1,1) to
// (1.00001,3) the true angle is about 0.0003 degrees short of 90, so the case passes only if the
// nearly equal x values are treated as equal.
TEST(GeometryTypes, LineAnglesFollowTheNearlyEqualRules) {
    struct Case {
        TDMatPoint p1, p2;
        double angle;
    };
    const Case cases[] = {
        {{5, 0}, {0, 0}, 0.0}, // leftwards is 0, not 180
        {{0, 0}, {0, -3}, -90.0},
        {{0, 0}, {0, 3}, 90.0},
        {{1, 1}, {1.00001, 3}, 90.0},       // x nearly equal
        {{0, 0}, {0.00001, 0.00001}, 45.0}, // an exact 0 is never nearly equal
        {{0, 0}, {-1, -1}, -135.0},
        {{2, 2}, {2, 2}, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(TDMatLine(c.p1, c.p2).GetAngle(), c.angle, 1e-9)
            << c.p1.X << "," << c.p1.Y << " -> " << c.p2.X << "," << c.p2.Y;
}

TEST(GeometryTypes, LineEquationKinds) {
    // The two ends differ by only 0.00001 in both coordinates, which counts as one point. The
    // equation still keeps the exact end it was given, so P2.X is 1.00002 and is not snapped to
    // P1.
    const TDMatLineEquation point = TDMatLine({1.00001, 2.00001}, {1.00002, 2.00002}).GetEquation();
    EXPECT_EQ(point.GetKind(), kLineDegenerate);
    EXPECT_EQ(point.P2.X, 1.00002);

    EXPECT_EQ(TDMatLine({3, 0}, {3, 5}).GetEquation().Kind, kLineVertical);
    const TDMatLineEquation flat = TDMatLine({0, 7}, {4, 7}).GetEquation();
    EXPECT_EQ(flat.Kind, kLineHorizontal);
    EXPECT_EQ(flat.Slope, 0.0);
    EXPECT_EQ(flat.Intercept, 7.0);
    // The slope is (5 - 1) / (3 - 1) = 2 and the intercept is 1 - 2 * 1 = -1. All these values are
    // exact in binary, hence the plain equality.
    const TDMatLineEquation general = TDMatLine({1, 1}, {3, 5}).GetEquation();
    EXPECT_EQ(general.Kind, kLineGeneral);
    EXPECT_EQ(general.Slope, 2.0);
    EXPECT_EQ(general.Intercept, -1.0);

    EXPECT_EQ(TDMatLine({0, 0}, {3, 4}).GetLength(), 5.0);
    EXPECT_EQ(TDMatLine({2, 2}, {2, 2}).GetLength(), 0.0);
}

// The angle is in degrees and positive turns x towards y: the offset (1,0) from the centre becomes
// (0,1), giving (1,2). Scaling also works on the offset, with a factor for each axis: (3 - 1) * 2
// + 1 = 5 and (5 - 1) * 3 + 1 = 13.
TEST(GeometryTypes, PointRotationAndScaling) {
    TDMatPoint p(2, 1);
    p.RotateAbout(TDMatPoint(1, 1), 90);
    EXPECT_NEAR(p.X, 1.0, 1e-12);
    EXPECT_NEAR(p.Y, 2.0, 1e-12);
    TDMatPoint q(3, 5);
    q.ScaleAbout(TDMatPoint(1, 1), 2, 3);
    EXPECT_EQ(q.X, 5.0);
    EXPECT_EQ(q.Y, 13.0);
}

TEST(GeometryTypes, QuadNormalisesOnlyAxisParallelFrames) {
    TDMatQuad q;
    // The corners are given in reverse order on purpose. SetRect keeps them as they come, so P2
    // takes x from the second point and y from the first, (0,20); sorting is left to
    // NormalizeRect.
    q.SetRect(TDMatPoint(10, 20), TDMatPoint(0, 0));
    EXPECT_EQ(q.P2.X, 0.0);
    EXPECT_EQ(q.P2.Y, 20.0);
    EXPECT_EQ(q.GetCorner(4).X, 10.0);
    EXPECT_EQ(q.GetCorner(5).X, 0.0);
    EXPECT_TRUE(q.NormalizeRect());
    EXPECT_EQ(q.P1.X, 0.0);
    EXPECT_EQ(q.P1.Y, 0.0);
    EXPECT_EQ(q.P3.X, 10.0);
    EXPECT_EQ(q.P3.Y, 20.0);

    // After a turn of 30 degrees no edge is parallel to an axis. NormalizeRect must then return
    // false and leave the points as they were, because a sorted box would be a different shape.
    TDMatQuad turned;
    turned.SetRect(TDMatPoint(0, 0), TDMatPoint(10, 5));
    turned.RotateAbout(TDMatPoint(0, 0), 30);
    const TDMatQuad before = turned;
    EXPECT_FALSE(turned.NormalizeRect());
    EXPECT_EQ(turned.P3.X, before.P3.X);
    EXPECT_EQ(turned.P3.Y, before.P3.Y);

    // A quarter turn: the edge P1-P2 points straight up; the quad becomes the sorted box.
    TDMatQuad upright;
    upright.SetRect(TDMatPoint(0, 0), TDMatPoint(10, 5));
    // The map (x,y) to (-y,x) is an exact quarter turn without sine or cosine, so no rounding can
    // tilt an edge. The corners become (0,0), (0,10), (-5,10) and (-5,0), whose sorted box runs
    // from (-5,0) to (0,10).
    for (TDMatPoint* p : {&upright.P1, &upright.P2, &upright.P3, &upright.P4})
        *p = TDMatPoint(-p->Y, p->X);
    EXPECT_TRUE(upright.NormalizeRect());
    EXPECT_EQ(upright.P1.X, -5.0);
    EXPECT_EQ(upright.P1.Y, 0.0);
    EXPECT_EQ(upright.P3.X, 0.0);
    EXPECT_EQ(upright.P3.Y, 10.0);
}

// Here right and bottom of the RECT hold a width and a height, not coordinates. The subtraction
// comes before the fraction is cut off: 20.2 - 5.5 = 14.7 gives 14, while cutting first would give
// 20 - 5 = 15.
TEST(GeometryTypes, QuadBoundsRectHoldsWidthAndHeight) {
    TDMatQuad q;
    q.SetRect(TDMatPoint(10.7, 20.2), TDMatPoint(30.9, 5.5));
    const RECT r = q.GetBoundsRect();
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 5);
    EXPECT_EQ(r.right, 20);
    EXPECT_EQ(r.bottom, 14);
}

TEST(GeometryTypes, QuadMidpointsAndInsideTest) {
    TDMatQuad q;
    q.SetRect(TDMatPoint(0, 0), TDMatPoint(10, 4));
    // Each midpoint takes the number of the corner where its edge starts: P1 is the middle of
    // P1-P2, (5,0), and P4 the middle of the closing edge P4-P1, with x 0.
    const TDMatQuad m = q.GetEdgeMidpoints();
    EXPECT_EQ(m.P1.X, 5.0);
    EXPECT_EQ(m.P2.Y, 2.0);
    EXPECT_EQ(m.P3.X, 5.0);
    EXPECT_EQ(m.P3.Y, 4.0);
    EXPECT_EQ(m.P4.X, 0.0);
    EXPECT_TRUE(q.IsInsideRect(TDMatPoint(0, 0), TDMatPoint(10, 4))); // bounds included
    EXPECT_FALSE(q.IsInsideRect(TDMatPoint(0, 0), TDMatPoint(9.9, 4)));
}

TEST(GeometryTypes, EllipseFromRects) {
    TDMatEllipse e;
    // The corners come with x reversed, so the radius must be taken from the size of the
    // difference or it would be -5.
    e.SetFromRect(TDMatPoint(10, 0), TDMatPoint(0, 4));
    EXPECT_EQ(e.CenterX, 5.0);
    EXPECT_EQ(e.CenterY, 2.0);
    EXPECT_EQ(e.RadiusX, 5.0);
    EXPECT_EQ(e.RadiusY, 2.0);
    // The box is 10 by 4, and the circle gets the half width 5 for both radii. It therefore
    // reaches beyond the box in y, while its centre stays at (5,2).
    e.SetCircleFromRect(TDMatPoint(10, 0), TDMatPoint(0, 4));
    EXPECT_EQ(e.CenterX, 5.0);
    EXPECT_EQ(e.CenterY, 2.0);
    EXPECT_EQ(e.RadiusX, 5.0);
    EXPECT_EQ(e.RadiusY, 5.0);
}

TEST(PointArrays, BinaryFormAndGoldenBytes) {
    TDMatPointArray points;
    points.Add(TDMatPoint(1.5, -2));
    points.Add(TDMatPoint(0, 3));
    // The layout is an int32 count followed by x and y of each point as doubles, with no padding
    // or tag.
    std::vector<uint8_t> expected;
    Put<int32_t>(expected, 2);
    for (double v : {1.5, -2.0, 0.0, 3.0})
        Put(expected, v);
    EXPECT_EQ(test_support::BinaryOf(points), expected);

    TDMatConturPointArray contour;
    TDMatConturPoint c;
    c.X = 1;
    c.Y = 2;
    c.Type = kConturPointQSpline;
    c.Joint = true;
    contour.Add(c);
    const auto bytes = test_support::BinaryOf(contour);
    // A contour point takes 8 + 8 + 4 + 1 = 21 bytes: two doubles, the type as int32 and the joint
    // flag as one byte. The record is packed field by field, so its size does not follow from
    // sizeof the struct.
    ASSERT_EQ(bytes.size(), 4u + 21u);
    std::vector<uint8_t> golden;
    Put<int32_t>(golden, 1);
    Put(golden, 1.0);
    Put(golden, 2.0);
    Put<int32_t>(golden, 2);
    Put<uint8_t>(golden, 1);
    EXPECT_EQ(bytes, golden);

    BinaryReaderOver over(bytes);
    TDMatConturPointArray back;
    back.ReadBinaryItems(over.reader);
    EXPECT_FALSE(over.reader.Failed());
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_EQ(back.GetItem(0)->Type, kConturPointQSpline);
    EXPECT_TRUE(back.GetItem(0)->Joint);
    EXPECT_EQ(back.GetItem(0)->Y, 2.0);
}

// ReadBinary on a filled array neither clears nor shrinks it. With five points in place and three
// in the record, items 0 to 2 are replaced and items 3 and 4 keep 103 and 204.
TEST(PointArrays, ShorterRecordOverwritesTheFirstPointsOnly) {
    TDMatPointArray target;
    for (int i = 0; i < 5; ++i)
        target.Add(TDMatPoint(100 + i, 200 + i));
    TDMatPointArray three;
    for (int i = 0; i < 3; ++i)
        three.Add(TDMatPoint(i, -i));
    BinaryReaderOver over(test_support::BinaryOf(three));
    target.ReadBinary(over.reader);
    ASSERT_EQ(target.GetCount(), 5);
    EXPECT_EQ(target.GetItem(2)->X, 2.0);
    EXPECT_EQ(target.GetItem(3)->X, 103.0);
    EXPECT_EQ(target.GetItem(4)->Y, 204.0);
}

// The count must be checked against the bytes left before anything is allocated. A count of 3
// needs 48 bytes but only 32 follow, so the reader fails and the array stays empty, without the
// two points that were present. A zero or negative count is an empty array and no failure.
TEST(PointArrays, CountsBeyondTheBytesLeftFailTheReader) {
    struct Case {
        int32_t count;
        int pointsFollowing;
        bool fails;
        int countAfter;
    };
    const Case cases[] = {
        {0x7FFFFFFF, 1, true, 0},                    // must neither allocate 32 GB nor loop
        {3, 2, true, 0},                             // one point short
        {0, 0, false, 0},         {-4, 0, false, 0}, // nothing more is read
        {2, 2, false, 2},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        Put(bytes, c.count);
        for (int i = 0; i < c.pointsFollowing; ++i) {
            Put(bytes, 1.0);
            Put(bytes, 2.0);
        }
        BinaryReaderOver over(bytes);
        TDMatPointArray points(over.reader);
        EXPECT_EQ(over.reader.Failed(), c.fails) << c.count;
        EXPECT_EQ(points.GetCount(), c.countAfter) << c.count;

        // The contour array has its own item reader, so the huge count is tried there as well, on
        // a fresh reader because the first one has already failed.
        if (c.count == 0x7FFFFFFF) {
            BinaryReaderOver again(bytes);
            TDMatConturPointArray contour;
            contour.ReadBinaryItems(again.reader);
            EXPECT_TRUE(again.reader.Failed());
            EXPECT_EQ(contour.GetCount(), 0);
        }
    }
}

TEST(PointArrays, XmlFormsRoundTrip) {
    TDMatPointArray points;
    points.Add(TDMatPoint(1.25, -2));
    TDMatConturPointArray contour;
    TDMatConturPoint c;
    c.X = 3;
    c.Type = kConturPointQSpline;
    contour.Add(c);
    TDXmlWriter writer;
    writer.BeginElement("Shape");
    points.WriteXml(writer);
    contour.WriteXml(writer);
    writer.EndElement();
    const std::string text = writer.Print();
    EXPECT_NE(text.find("<Points>\n        <Point>\n            <X>1.250000</X>\n"
                        "            <Y>-2.000000</Y>\n        </Point>\n    </Points>"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<ContourPoint>\n            <Type>QSpline</Type>\n"
                        "            <Joint>False</Joint>"),
              std::string::npos)
        << text;

    TDXmlDocument document;
    ASSERT_TRUE(document.Parse(text));
    TDDataReaderContext context(kCurrentFormatVersion);
    TDXmlReader reader(nullptr, &document, &context);
    ASSERT_TRUE(reader.EnterElement("Shape"));
    TDMatPointArray pointsBack;
    // This earlier point must remain as item 0, which is why the point read back is expected at
    // index 1 and the count is 2.
    pointsBack.Add(TDMatPoint(9, 9)); // reading appends
    pointsBack.ReadXml(reader);
    TDMatConturPointArray contourBack;
    contourBack.ReadXml(reader);
    reader.LeaveElement();
    ASSERT_EQ(pointsBack.GetCount(), 2);
    EXPECT_EQ(pointsBack.GetItem(1)->X, 1.25);
    ASSERT_EQ(contourBack.GetCount(), 1);
    EXPECT_EQ(contourBack.GetItem(0)->Type, kConturPointQSpline);
    EXPECT_EQ(contourBack.GetItem(0)->X, 3.0);
}

TEST(PointArrays, ContourPointKindIsReadByNameInAnyCase) {
    struct Case {
        const char* xml;
        uint8_t type;
        bool joint;
        double x;
    };
    const Case cases[] = {
        {"<ContourPoint><X>4</X><Y>5</Y></ContourPoint>", kConturPointLine, false, 4},
        {"<ContourPoint><Type>qspline</Type><Joint>TRUE</Joint></ContourPoint>",
         kConturPointQSpline, true, 0},
        {"<ContourPoint><Type>Curve</Type><Joint>yes</Joint></ContourPoint>", kConturPointLine,
         false, 0},
    };
    for (const Case& c : cases) {
        // The X of 99 sits in the enclosing element as a trap. The cases without an X of their own
        // must yield 0; a lookup that strayed outside the contour point would yield 99.
        const std::string text =
            std::string("<R><X>99</X><ContourPoints>") + c.xml + "</ContourPoints></R>";
        TDXmlDocument document;
        ASSERT_TRUE(document.Parse(text));
        TDXmlReader reader(nullptr, &document, nullptr);
        reader.EnterElement("R");
        TDMatConturPointArray points;
        points.ReadXml(reader);
        ASSERT_EQ(points.GetCount(), 1) << c.xml;
        EXPECT_EQ(points.GetItem(0)->Type, c.type) << c.xml;
        EXPECT_EQ(points.GetItem(0)->Joint, c.joint) << c.xml;
        EXPECT_EQ(points.GetItem(0)->X, c.x) << c.xml;
    }
}

TEST(PointArrays, MissingListElementLeavesTheArrayAlone) {
    // The enclosing element's own points must not be taken for the list's.
    TDXmlDocument document;
    ASSERT_TRUE(document.Parse("<R><Point><X>1</X></Point></R>"));
    TDXmlReader reader(nullptr, &document, nullptr);
    reader.EnterElement("R");
    TDMatPointArray points;
    points.ReadXml(reader);
    EXPECT_EQ(points.GetCount(), 0);
    TDMatQuad quad;
    quad.ReadXml(reader);
    EXPECT_EQ(quad.P1.X, 0.0);
}

TEST(PointArrays, QuadXmlRoundTrip) {
    // Eight different values, so that a swapped corner or a swapped x and y shows up in the
    // comparison.
    TDMatQuad q{{1, 2}, {3, 4}, {5, 6}, {7, 8}};
    TDXmlWriter writer;
    q.WriteXml(writer);
    TDXmlDocument document;
    ASSERT_TRUE(document.Parse(writer.Print()));
    TDXmlReader reader(nullptr, &document, nullptr);
    TDMatQuad back;
    back.ReadXml(reader);
    EXPECT_EQ(back.P1.Y, 2.0);
    EXPECT_EQ(back.P3.X, 5.0);
    EXPECT_EQ(back.P4.Y, 8.0);
}

// These arrays inherit a writing interface they do not support. Both the single line and the list
// of lines must throw, so that a caller cannot end up with a silently incomplete document.
TEST(PointArrays, FlaggedArraysHaveNoDocumentForm) {
    TDMatVarPointArray line;
    line.Add(TDMatVarPoint{1, 2, 1});
    TDMatVarPointArrayList outline;
    outline.Add(line);
    TDXmlWriter xml;
    TDBinaryBufferWriter binary(kCurrentFormatVersion);
    EXPECT_THROW(line.WriteBinary(binary), TDNotImplementedException);
    EXPECT_THROW(line.WriteXml(xml), TDNotImplementedException);
    EXPECT_THROW(outline.WriteBinary(binary), TDNotImplementedException);
    EXPECT_THROW(outline.WriteXml(xml), TDNotImplementedException);
}

TEST(PointArrays, AppendOutlineCreatesTheListAndCopies) {
    TDMatVarPointArrayList* list = nullptr;
    // A null line is ignored and does not even create the list, so the pointer stays null.
    AppendOutline(list, nullptr);
    EXPECT_EQ(list, nullptr);
    TDMatVarPointArray line;
    line.Add(TDMatVarPoint{1, 2, 1});
    AppendOutline(list, &line);
    line.Add(TDMatVarPoint{3, 4, 1});
    AppendOutline(list, &line);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetItem(0)->GetCount(), 1); // a copy, not the caller's array
    EXPECT_EQ(list->GetItem(1)->GetItem(1)->X, 3.0);
    // The list grows by moving its arrays: each keeps its points.
    for (int i = 0; i < 200; ++i) {
        // The line has i + 3 points after this call and the list i + 3 entries after the next, so
        // entry n holds n + 1 points. Points 0 and 1 come from before the loop, so point 100 was
        // added with i = 98, the x expected below.
        line.Add(TDMatVarPoint{double(i), 0, 1});
        AppendOutline(list, &line);
    }
    ASSERT_EQ(list->GetCount(), 202);
    EXPECT_EQ(list->GetItem(201)->GetCount(), 202);
    EXPECT_EQ(list->GetItem(100)->GetItem(100)->X, 98.0);
    // The list was created by AppendOutline but belongs to the caller, who has to delete it.
    delete list;
}

} // namespace
