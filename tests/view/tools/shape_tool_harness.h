#pragma once

// Shapes for the tools' tests, built from world points in micrometres, their points read back
// for comparison, and the harness with shapes on its page.

#include "tool_harness.h"
#include "vector/geometry/geometry_types.h"
#include "vector/shapes/vec_bezier_curve.h"
#include "vector/shapes/vec_bspline.h"
#include "vector/shapes/vec_polycurve.h"
#include "vector/shapes/vec_polycurve_area.h"
#include "vector/shapes/vec_polygon.h"
#include "vector/shapes/vec_polygon_area.h"

#include "view/operations/operation_registry.h"
#include "view/operations/tool_ids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace tool_shapes {

inline TDVecPolygon* Polygon(std::initializer_list<TDMatPoint> points) {
    auto* polygon = new TDVecPolygon;
    for (const TDMatPoint& p : points)
        polygon->AddPoint(p);
    polygon->Update();
    return polygon;
}

inline TDVecPolygonArea* PolygonArea(std::initializer_list<TDMatPoint> points) {
    auto* area = new TDVecPolygonArea;
    for (const TDMatPoint& p : points)
        area->AddPoint(p);
    area->Update();
    return area;
}

template <typename Curve> Curve* ControlCurve(std::initializer_list<TDMatPoint> points) {
    auto* curve = new Curve;
    for (const TDMatPoint& p : points)
        curve->AddControlPoint(p);
    return curve;
}

inline TDVecBSpline* BSpline(std::initializer_list<TDMatPoint> points, int32_t degree = 2) {
    auto* curve = ControlCurve<TDVecBSpline>(points);
    curve->SetDegree(degree);
    curve->BuildKnotVector();
    curve->CalculateCurve();
    curve->Update();
    return curve;
}

inline TDVecBezierCurve* Bezier(std::initializer_list<TDMatPoint> points) {
    auto* curve = ControlCurve<TDVecBezierCurve>(points);
    curve->CalculateCurve();
    curve->Update();
    return curve;
}

// A contour point: Line unless spline.
inline TDMatConturPoint Contour(double x, double y, bool spline = false) {
    TDMatConturPoint p;
    p.X = x;
    p.Y = y;
    p.Type = spline ? kConturPointQSpline : kConturPointLine;
    p.Joint = true;
    return p;
}

inline TDVecPolyCurve* PolyCurve(std::initializer_list<TDMatConturPoint> points) {
    auto* curve = new TDVecPolyCurve;
    for (const TDMatConturPoint& p : points)
        curve->AddPoint(p);
    curve->Update();
    return curve;
}

inline TDVecPolyCurveArea* PolyCurveArea(std::initializer_list<TDMatConturPoint> points) {
    auto* area = new TDVecPolyCurveArea;
    for (const TDMatConturPoint& p : points)
        area->AddPoint(p);
    area->Update();
    return area;
}

inline std::vector<TDMatPoint> PointsOf(const TDMatPointArray& points) {
    std::vector<TDMatPoint> list;
    for (int i = 0; i < points.GetCount(); ++i)
        list.push_back(*points.GetItem(i));
    return list;
}

// The contour points as (x, y) with their types.
inline std::vector<std::pair<TDMatPoint, uint8_t>> ContourOf(const TDMatConturPointArray& points) {
    std::vector<std::pair<TDMatPoint, uint8_t>> list;
    for (int i = 0; i < points.GetCount(); ++i) {
        const TDMatConturPoint* p = points.GetItem(i);
        list.emplace_back(TDMatPoint(p->X, p->Y), p->Type);
    }
    return list;
}

// Whether two points lie within the tolerance of each other on both axes.
inline ::testing::AssertionResult PointNear(const TDMatPoint& actual, const TDMatPoint& expected,
                                            double tolerance = 1e-6) {
    if (std::fabs(actual.X - expected.X) <= tolerance &&
        std::fabs(actual.Y - expected.Y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.X << ", " << actual.Y << ") instead of ("
                                         << expected.X << ", " << expected.Y << ")";
}

// Whether two point lists agree point by point.
inline ::testing::AssertionResult PointsNear(const std::vector<TDMatPoint>& actual,
                                             const std::vector<TDMatPoint>& expected,
                                             double tolerance = 1e-6) {
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure()
               << actual.size() << " points instead of " << expected.size();
    for (size_t i = 0; i < actual.size(); ++i)
        if (auto near = PointNear(actual[i], expected[i], tolerance); !near)
            return near << " at point " << i;
    return ::testing::AssertionSuccess();
}

} // namespace tool_shapes

// The harness with a way to put shapes on the page.
class ShapeToolHarness : public ToolHarness {
protected:
    // Appends the object (the model takes it), selected when asked, and repaints the view.
    template <typename Shape> Shape* Add(Shape* shape, bool selected = true) {
        shape->SetSelected(selected);
        Model.AddObject(shape);
        Repaint();
        return shape;
    }
    // Repaints the view after a change of the model made beside the tools.
    void Repaint() {
        Editor.InvalidateViews();
        ProcessPaint();
    }
    // A press and release at a world point.
    void ClickAt(const TDMatPoint& p, Qt::MouseButton button = Qt::LeftButton, int shift = 0) {
        Click(button, shift, p.X, p.Y);
    }
    // The tool was replaced by the default tool: another tool is current, the default one when
    // the program has it.
    void ExpectReplacedByDefault(uint16_t tool) {
        EXPECT_NE(Manager->GetOperationId(), tool);
        if (ViewOperationTools().IsRegistered(kToolSelectMoveNodeObject)) {
            EXPECT_EQ(Manager->GetOperationId(), kToolSelectMoveNodeObject);
        }
    }
};
