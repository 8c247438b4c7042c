// Node hit tests where the device coordinates of the object and of the probe saturate at the two
// ends of the int32 range: the offsets between them (near 2^32 pixels) must not overflow their
// squares into a hit.

#include "recording_engine.h"

#include "vector/shapes/vec_bspline.h"
#include "vector/shapes/vec_ellipse.h"
#include "vector/shapes/vec_line.h"
#include "vector/shapes/vec_polycurve.h"
#include "vector/shapes/vec_polygon.h"

#include <gtest/gtest.h>

using test_support::RecordingEngine;

namespace {

constexpr double kFar = 1e10; // beyond 2^31 pixels at one micrometre a pixel

TEST(VecHitSaturation, NodesAtOneEndOfTheDeviceRangeAreNotHitFromTheOther) {
    RecordingEngine engine(1.0);
    TDVecLine line;
    line.SetPoints(TDMatPoint(-kFar, 0), TDMatPoint(-kFar, 100));
    line.SetSelected(true);
    TDVecPolygon polygon;
    polygon.AddPoint(TDMatPoint(-kFar, 0));
    polygon.AddPoint(TDMatPoint(-kFar, 100));
    TDVecEllipse ellipse;
    ellipse.SetGeometry(TDMatEllipse{-kFar, 0, 10, 10, 0});
    ellipse.SetSelected(true);
    TDVecPolyCurve curve;
    TDMatConturPoint p;
    p.X = -kFar;
    p.Y = 0;
    p.Type = kConturPointLine;
    curve.AddPoint(p);
    TDVecBSpline spline;
    spline.AddControlPoint(TDMatPoint(-kFar, 0));

    struct Case {
        const char* what;
        int hit;
    };
    // Probes at the far positive end, on the same device row as the nodes.
    for (double y : {0.0, 10.0}) {
        const Case cases[] = {
            {"line end", line.HitNode(&engine, kFar, y, 5)},
            {"polygon point", polygon.HitNode(&engine, kFar, y, 5)},
            {"ellipse frame handle", ellipse.HitNode(&engine, kFar, y, 5)},
            {"contour point", curve.HitNode(&engine, kFar, y, 5)},
            {"control point", spline.HitControlPoint(&engine, kFar, y, 5)},
        };
        for (const Case& c : cases)
            EXPECT_EQ(c.hit, -1) << c.what << " at y " << y;
    }
    // The same nodes are still hit from their own end.
    EXPECT_EQ(line.HitNode(&engine, -kFar, 0, 5), 0);
    EXPECT_EQ(polygon.HitNode(&engine, -kFar, 100, 5), 1);
    EXPECT_EQ(curve.HitNode(&engine, -kFar, 0, 5), 0);
    EXPECT_EQ(spline.HitControlPoint(&engine, -kFar, 0, 5), 0);
}

} // namespace
