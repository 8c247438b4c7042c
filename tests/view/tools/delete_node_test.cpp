/*
 * Presses and releases the mouse on nodes of real shapes and checks how many nodes are left, how
 * often the program beeped and which state the tool ended in. The press picks a node and the left
 * release deletes it, so the tests look at the tool between the two events as well as after them.
 * A deletion is refused with one beep, and the shape stays as it was, when too few nodes would
 * remain or a poly-curve would get an arrangement it cannot have. A selection the tool cannot edit
 * makes the default tool take over.
 */
#include "view/tools/delete_node.h"

#include "shape_tool_harness.h"
#include "view/operations/tool_ids.h"
#include "view/operations/view_operation.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using tool_shapes::Contour;

class DeleteNodeTool : public ShapeToolHarness {};

// The number of nodes of an edited object.
int NodeCount(const TDVecObject& object) {
    // Each shape type is tried in turn, and a B-spline counts its control points, not the points
    // of its calculated curve. Another type gives -1, which equals no expected count, so a wrong
    // object fails the check.
    if (const auto* polygon = dynamic_cast<const TDVecPolygon*>(&object))
        return polygon->GetPointCount();
    if (const auto* area = dynamic_cast<const TDVecPolygonArea*>(&object))
        return area->GetPointCount();
    if (const auto* curve = dynamic_cast<const TDVecBSpline*>(&object))
        return curve->GetControlPointCount();
    if (const auto* curve = dynamic_cast<const TDVecPolyCurve*>(&object))
        return curve->GetPointCount();
    if (const auto* area = dynamic_cast<const TDVecPolyCurveArea*>(&object))
        return area->GetPointCount();
    return -1;
}

TEST_F(DeleteNodeTool, DeletesANodeUnlessTooFewWouldRemain) {
    struct Case {
        const char* what;
        // Called inside the loop, so every case gets a new object. The lambdas hold the corner
        // points by reference, which works because the table and the points share one scope.
        std::function<TDVecObject*()> make;
        TDMatPoint node;
        int countAfter;
        // Beeps added by this case alone. The loop takes the difference to the count before the
        // case, since the counter runs on from case to case.
        int beeps;
    };
    // The corners of a square with sides of 20000, in order round it.
    const TDMatPoint a(10000, 20000), b(30000, 20000), c(30000, 40000), d(10000, 40000);
    const Case cases[] = {
        {"polygon of 3",
         [&] {
             return tool_shapes::Polygon({a, b, c});
         },
         b, 2, 0},
        {"polygon of 2",
         [&] {
             return tool_shapes::Polygon({a, b});
         },
         b, 2, 1},
        {"polygon area of 4",
         [&] {
             return tool_shapes::PolygonArea({a, b, c, d});
         },
         c, 3, 0},
        {"polygon area of 3",
         [&] {
             // An area needs three corners, whereas the open polygon above may shrink to two.
             return tool_shapes::PolygonArea({a, b, c});
         },
         c, 3, 1},
        {"B-spline of degree 2 with 4 points",
         [&] {
             // A B-spline needs at least its degree plus one control points. Degree 2 needs three,
             // so one of four can go but none of three; degree 3 needs all four.
             return tool_shapes::BSpline({a, b, c, d}, 2);
         },
         a, 3, 0},
        {"B-spline of degree 2 with 3 points",
         [&] {
             return tool_shapes::BSpline({a, b, c}, 2);
         },
         a, 3, 1},
        {"B-spline of degree 3 with 4 points",
         [&] {
             return tool_shapes::BSpline({a, b, c, d}, 3);
         },
         a, 4, 1},
        {"poly-curve of 3",
         [&] {
             return tool_shapes::PolyCurve(
                 {Contour(a.X, a.Y), Contour(b.X, b.Y), Contour(c.X, c.Y)});
         },
         b, 2, 0},
        {"poly-curve of 2",
         [&] {
             return tool_shapes::PolyCurve({Contour(a.X, a.Y), Contour(b.X, b.Y)});
         },
         b, 2, 1},
        {"poly-curve point between two rounded corners",
         [&] {
             // Five points would be enough to lose one, but without c the rounded corners b and d
             // would become neighbours, and that is refused.
             return tool_shapes::PolyCurve({Contour(a.X, a.Y), Contour(b.X, b.Y, true),
                                            Contour(c.X, c.Y), Contour(d.X, d.Y, true),
                                            Contour(10000, 60000)});
         },
         c, 5, 1},
        {"poly-curve area corner",
         [&] {
             // The closed contour repeats its first point as its last, so four corners are five
             // points and deleting c leaves four.
             return tool_shapes::PolyCurveArea({Contour(a.X, a.Y), Contour(b.X, b.Y),
                                                Contour(c.X, c.Y), Contour(d.X, d.Y),
                                                Contour(a.X, a.Y)});
         },
         c, 4, 0},
        {"poly-curve area end point",
         [&] {
             // Here a is both the first and the last entry of the contour, and a press on it is
             // refused.
             return tool_shapes::PolyCurveArea({Contour(a.X, a.Y), Contour(b.X, b.Y),
                                                Contour(c.X, c.Y), Contour(d.X, d.Y),
                                                Contour(a.X, a.Y)});
         },
         a, 5, 1},
        {"poly-curve area of 4",
         [&] {
             // Three corners and the repeated start: without c only a and b would be left as
             // distinct corners.
             return tool_shapes::PolyCurveArea(
                 {Contour(a.X, a.Y), Contour(b.X, b.Y), Contour(c.X, c.Y), Contour(a.X, a.Y)});
         },
         c, 4, 1},
    };
    for (const Case& k : cases) {
        Model.DeselectAll();
        TDVecObject* object = Add(k.make());
        const int beeps = Beeps();
        UseTool(kToolDeleteNode);
        ASSERT_EQ(Manager->GetOperationId(), kToolDeleteNode) << k.what;
        MouseDown(Qt::LeftButton, 0, k.node.X, k.node.Y);
        EXPECT_EQ(ToolState(), kOperationInProgress) << k.what;
        MouseUp(Qt::LeftButton, 0, k.node.X, k.node.Y);
        EXPECT_EQ(NodeCount(*object), k.countAfter) << k.what;
        EXPECT_EQ(Beeps() - beeps, k.beeps) << k.what;
        // A refused deletion ends as finished too; only the beep and the unchanged count tell it
        // from a successful one.
        EXPECT_EQ(ToolState(), kOperationFinished) << k.what;
        EXPECT_TRUE(SurfaceIsFreshRender()) << k.what;
        // The object was added last, so the last index is its own. The pointer must not be used
        // after this.
        Model.DeleteObject(Model.GetObjectCount() - 1);
        Model.Pack();
        Repaint();
    }
}

TEST_F(DeleteNodeTool, DeletesTheNodePressedAndRebuildsABSpline) {
    auto* curve = Add(
        tool_shapes::BSpline({{10000, 40000}, {20000, 10000}, {40000, 10000}, {50000, 40000}}, 2));
    UseTool(kToolDeleteNode);
    // The last control point is pressed, so the third one, at X 40000, becomes the new end.
    Click(Qt::LeftButton, 0, 50000, 40000);
    ASSERT_EQ(curve->GetControlPointCount(), 3);
    EXPECT_EQ(curve->GetControlPoints().GetItem(2)->X, 40000);
    // The knot count is control points plus degree plus one. It was 4 + 2 + 1 = 7 before and has
    // to be 6 now.
    EXPECT_EQ(curve->GetKnots().size(), size_t(3 + 2 + 1));
    const TDMatPointArray& points = curve->GetCurvePoints();
    ASSERT_GT(points.GetCount(), 0);
    EXPECT_EQ(points.GetItem(points.GetCount() - 1)->X, 40000) << "the curve was not rebuilt";
}

TEST_F(DeleteNodeTool, APressOnTheOutlineWaitsOneBesideOrWithAnotherButtonCancels) {
    auto* shape = Add(tool_shapes::Polygon({{10000, 20000}, {30000, 20000}, {30000, 40000}}));
    UseTool(kToolDeleteNode);
    // The middle of the first side: the press hits the shape but none of its nodes, so the tool
    // goes on waiting.
    Click(Qt::LeftButton, 0, 20000, 20000);
    EXPECT_EQ(ToolState(), kOperationReady);
    Click(Qt::LeftButton, 0, 60000, 60000);
    EXPECT_EQ(ToolState(), kOperationCancelled);
    Click(Qt::RightButton, 0, 30000, 20000);
    EXPECT_EQ(ToolState(), kOperationCancelled);
    EXPECT_EQ(shape->GetPointCount(), 3);
    // A release with another button does nothing; the left one deletes.
    MouseDown(Qt::LeftButton, 0, 30000, 20000);
    MouseUp(Qt::RightButton, 0, 30000, 20000);
    EXPECT_EQ(shape->GetPointCount(), 3);
    MouseUp(Qt::LeftButton, 0, 30000, 20000);
    EXPECT_EQ(shape->GetPointCount(), 2);
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(DeleteNodeTool, AnotherSelectionHandsOverToTheDefaultTool) {
    Add(tool_shapes::Bezier({{10000, 10000}, {20000, 20000}, {30000, 10000}}));
    UseTool(kToolDeleteNode);
    ExpectReplacedByDefault(kToolDeleteNode);
}

} // namespace
