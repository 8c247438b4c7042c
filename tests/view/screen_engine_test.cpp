/*
 * Pins down how the screen engine turns world micrometres into pixels and what it leaves on a
 * surface. The tests build a surface and an engine on it, draw, and then read the surface's image
 * back, comparing its drawn pixels, their bounds or the whole image with a worked-out value or a
 * reference drawn separately. Most use a scale of 100 um per pixel with zero margins, so that a
 * world value divided by 100 is the pixel. Later tests run lists of random shapes to check that
 * inverting drawings cancel out and that the surface's drawing state survives, with fixed seeds to
 * make a failure repeatable.
 */
#include "view/screen_engine.h"

#include "peak_memory.h"
#include "vector/geometry/ellipse_walk.h"
#include "vector/geometry/geometry_helpers.h"
#include "vector/geometry/point_arrays.h"
#include "view/node_image_list.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr QRgb kWhite = 0xffffffffu;

// An engine at 100 um per pixel (254 dpi, zoom 1) with world (0, 0) at pixel (0, 0).
struct Fixture {
    // The engine is given a pointer to the surface, so the surface is declared first and outlives
    // it.
    DrawingSurface surface;
    TDGraphicEngineScreen engine;
    explicit Fixture(QSize size = QSize(64, 48), int dpi = 254)
        : surface(size), engine(&surface, dpi, dpi) {
        // The default margins are 4 m and 3 m and would put world (0, 0) far outside the image.
        engine.SetMarginX(0);
        engine.SetMarginY(0);
    }
};

// Anything not white counts as drawn, so a shape in white on the white surface would be missed;
// the points come out row by row.
std::vector<QPoint> Drawn(const QImage& image) {
    std::vector<QPoint> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kWhite)
                out.emplace_back(x, y);
    return out;
}

// Unites one-pixel boxes, so width and height count pixels: x from 2 to 9 gives a width of 8. With
// no points the rectangle stays null and its height is 0.
QRect Bounds(const std::vector<QPoint>& points) {
    QRect r;
    for (const QPoint& p : points)
        r |= QRect(p, QSize(1, 1));
    return r;
}

TDMatQuad Rect(double x1, double y1, double x2, double y2) {
    TDMatQuad q;
    q.SetRect(TDMatPoint(x1, y1), TDMatPoint(x2, y2));
    return q;
}

// A rectangle w by h about the centre, turned by the angle.
TDMatQuad Turned(double cx, double cy, double w, double h, double degrees) {
    TDMatQuad q = Rect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2);
    q.RotateAbout(TDMatPoint(cx, cy), degrees);
    return q;
}

TDMatPointArray Points(std::initializer_list<TDMatPoint> list) {
    TDMatPointArray a;
    for (const TDMatPoint& p : list)
        a.Add(p);
    return a;
}

} // namespace

TEST(ScreenEngine, TransformOfTheDefaultsAndMargins) {
    DrawingSurface surface(QSize(8, 8));
    TDGraphicEngineScreen engine(&surface);
    EXPECT_DOUBLE_EQ(engine.GetZoom(), 1.0);
    EXPECT_DOUBLE_EQ(engine.GetMarginX(), 4000000.0);
    EXPECT_DOUBLE_EQ(engine.GetMarginY(), 3000000.0);
    EXPECT_EQ(engine.GetNodeSize(), 3);
    EXPECT_EQ(engine.GetHitTolerance(), 5);
    EXPECT_NEAR(engine.DeviceLengthToWorldX(1), 264.5833, 1e-4);
    engine.SetMarginX(150000);
    engine.SetMarginY(150000);
    // 150000 / 264.5833 is 566.93, rounded 567. Scroll offsets are then taken off in pixels, so
    // -10 gives 577 and, after scrolling by 30 to 20, the result is 547.
    EXPECT_EQ(engine.WorldToDeviceX(0), 567);
    EXPECT_EQ(engine.WorldToDeviceY(0), 567);
    // Negative scroll offsets move the page right and down; positive ones left and up.
    engine.SetScrollX(-10);
    engine.SetScrollY(-20);
    EXPECT_EQ(engine.WorldToDeviceXi(0), 577);
    EXPECT_EQ(engine.WorldToDeviceYi(0), 587);
    engine.ScrollByX(30);
    engine.ScrollByY(-5);
    EXPECT_EQ(engine.GetScrollX(), 20);
    EXPECT_EQ(engine.GetScrollY(), -25);
    EXPECT_EQ(engine.WorldToDeviceXi(0), 547);
    EXPECT_EQ(engine.WorldToDeviceYi(0), 592);
    // Zoom serves both axes; the resolutions may differ.
    TDGraphicEngineScreen wide(&surface, 200, 100);
    // 25400 / 200 / 2 is 63.5 um per pixel across, and 25400 / 100 / 2 is 127 down.
    wide.SetZoom(2.0);
    EXPECT_DOUBLE_EQ(wide.DeviceLengthToWorldX(1), 63.5);
    EXPECT_DOUBLE_EQ(wide.DeviceLengthToWorldY(1), 127.0);
}

TEST(ScreenEngine, ConversionsRoundHalvesUpward) {
    Fixture f; // 100 um per pixel, origin 0
    TDGraphicEngineScreen& e = f.engine;
    // Rounding is the floor of the value plus a half, not away from zero: 1.5 pixels give 2, while
    // -1.5 give -1 and -2.5 give -2. Values beyond the int32 range stop at its ends instead of
    // overflowing.
    struct Case {
        double world;
        int32_t device, length;
    } cases[] = {
        {0, 0, 0},
        {149.9, 1, 1},
        {150, 2, 2},
        {250, 3, 3},
        {-150, -1, -1},
        {-150.1, -2, -2},
        {-250, -2, -2},
        {-49.9, 0, 0},
        {1e300, INT32_MAX, INT32_MAX},
        {-1e300, INT32_MIN, INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world);
        EXPECT_EQ(e.WorldToDeviceX(c.world), c.device);
        EXPECT_EQ(e.WorldToDeviceY(c.world), c.device);
        EXPECT_EQ(e.WorldLengthToDeviceX(c.world), c.length);
        EXPECT_EQ(e.WorldLengthToDeviceY(c.world), c.length);
    }
    // The variants ending in i must round as the others do: 150 is 1.5 pixels and gives 2, -150
    // gives -1, and 350 is 3.5 and gives 4.
    EXPECT_EQ(e.WorldToDeviceXi(150), 2);
    EXPECT_EQ(e.WorldToDeviceYi(-150), -1);
    EXPECT_EQ(e.WorldLengthToDeviceXi(149), 1);
    EXPECT_EQ(e.WorldLengthToDeviceYi(350), 4);
}

TEST(ScreenEngine, LengthsKeepTheirSignWhateverTheAxisDirection) {
    Fixture f;
    // A position follows the mirrored scale, so 1000 um lands at -10, but a length is divided by
    // the size of the scale alone and keeps the sign it came with: 1000 gives 10 and -1000 gives
    // -10.
    f.engine.SetZoom(-1.0); // a mirrored axis: scale -100 um per pixel
    EXPECT_EQ(f.engine.WorldToDeviceX(1000), -10);
    EXPECT_EQ(f.engine.WorldLengthToDeviceX(1000), 10);
    EXPECT_EQ(f.engine.WorldLengthToDeviceYi(-1000), -10);
    EXPECT_DOUBLE_EQ(f.engine.DeviceLengthToWorldX(3), 300);
    EXPECT_DOUBLE_EQ(f.engine.DeviceLengthToWorldY(3), 300);
}

TEST(ScreenEngine, DeviceToWorldIsTheExactInverse) {
    DrawingSurface surface(QSize(8, 8));
    std::mt19937 random(7);
    for (double zoom : {0.1, 0.37, 1.0, 2.5, 17.0}) {
        for (int dpi : {72, 96, 120, 144}) {
            // The axes get different resolutions so that a mix-up of X and Y would show; the Y
            // margin keeps its default.
            TDGraphicEngineScreen e(&surface, dpi, dpi + 24);
            e.SetZoom(zoom);
            e.SetMarginX(double(random() % 5000000));
            // The remainder becomes an int before the subtraction, since the generator's values
            // are unsigned; the offsets run from -10000 to 9999.
            e.SetScrollX(int(random() % 20000) - 10000);
            e.SetScrollY(int(random() % 20000) - 10000);
            for (int p = -3000; p <= 3000; p += 37) {
                ASSERT_EQ(e.WorldToDeviceX(e.DeviceToWorldX(p)), p) << zoom << " " << dpi;
                ASSERT_EQ(e.WorldToDeviceY(e.DeviceToWorldY(p)), p) << zoom << " " << dpi;
                ASSERT_EQ(e.WorldLengthToDeviceX(e.DeviceLengthToWorldX(p)), p);
            }
            // Device 0 lies at minus the margin plus the scroll in world units: at 96 dpi and zoom
            // 1, a margin of 150000 and a scroll of 20 give -150000 + 5291.67 = -144708.33.
            EXPECT_DOUBLE_EQ(e.DeviceToWorldX(0),
                             -e.GetMarginX() + e.GetScrollX() * e.DeviceLengthToWorldX(1));
        }
    }
}

TEST(ScreenEngine, DrawingRoundsWorldPointsToMicrometresFirst) {
    // 1.496 pixels rounds down, but 149.6 um rounds to 150 um first, which is 1.5 pixels: 2.
    Fixture f;
    EXPECT_EQ(f.engine.WorldToDeviceX(149.6), 1);
    f.engine.DrawLine(TDMatLine({149.6, 1000}, {1000.4, 1000}), false, false, 0);
    const QRect drawn = Bounds(Drawn(f.surface.Image()));
    EXPECT_EQ(drawn, QRect(QPoint(2, 10), QPoint(9, 10))); // the end pixel 10 left out
    // A polyline takes the double transforms unrounded.
    Fixture g;
    const TDMatPointArray points = Points({{149.6, 1000}, {1000.4, 1000}});
    // 1.496 is now rounded directly to pixel 1, and 1000.4 um is 10.004 pixels, still the end
    // pixel 10 that is left out, so only the left edge differs from the line above.
    g.engine.DrawPolyline(&points, false);
    EXPECT_EQ(Bounds(Drawn(g.surface.Image())), QRect(QPoint(1, 10), QPoint(9, 10)));
}

TEST(ScreenEngine, PickDistanceAndNegativeValues) {
    DrawingSurface surface(QSize(8, 8));
    TDGraphicEngineScreen e(&surface, 96, 192);
    // The pick distance is held in pixels, 2 at first, and converted as the mean of both axes:
    // (529.17 + 264.58) / 2 is 396.88 um here. A negative distance is ignored and the last one
    // stays, while 0 is accepted.
    EXPECT_NEAR(e.GetPickDistanceWorld(), (2 * 264.58333 + 2 * 132.29167) / 2, 1e-3);
    e.SetPickDistance(4);
    EXPECT_NEAR(e.GetPickDistanceWorld(), (4 * 264.58333 + 4 * 132.29167) / 2, 1e-3);
    e.SetPickDistance(-1);
    EXPECT_NEAR(e.GetPickDistanceWorld(), (4 * 264.58333 + 4 * 132.29167) / 2, 1e-3);
    e.SetPickDistance(0);
    EXPECT_EQ(e.GetPickDistanceWorld(), 0.0);
}

TEST(ScreenEngine, SmallEllipseIsAFilledDotOfSixPixels) {
    DrawingSurface surface(QSize(40, 40));
    TDGraphicEngineScreen e(&surface); // 96 dpi: 500 um is 2 pixels
    e.SetMarginX(0);
    e.SetMarginY(0);
    e.SetColor(int32_t(RGB(255, 0, 0)));
    // Too small for an outline, the ellipse becomes a dot over pixels 17 to 22: three to the left
    // of the centre pixel 20 and two to the right.
    e.DrawEllipse(TDMatEllipse{20 * 264.5833, 20 * 264.5833, 500, 500, 0}, false);
    const std::vector<QPoint> drawn = Drawn(surface.Image());
    EXPECT_EQ(Bounds(drawn), QRect(17, 17, 6, 6));
    EXPECT_EQ(surface.Image().pixel(20, 20), 0xffff0000u); // filled in the colour
    // Radii of 3 pixels and more give the outline.
    DrawingSurface big(QSize(40, 40));
    TDGraphicEngineScreen b(&big);
    b.SetMarginX(0);
    b.SetMarginY(0);
    b.DrawEllipse(TDMatEllipse{20 * 264.5833, 20 * 264.5833, 10 * 264.5833, 5 * 264.5833, 0},
                  false);
    // A centre at 20 with radii of 10 and 5 covers 10 to 30 and 15 to 25, both ends included,
    // hence 21 by 11; the white centre shows that it is not filled.
    EXPECT_EQ(Bounds(Drawn(big.Image())), QRect(10, 15, 21, 11));
    EXPECT_EQ(big.Image().pixel(20, 20), kWhite);
}

TEST(ScreenEngine, AnEllipseFarLargerThanTheWindowDrawsItsVisiblePartAsTheWholeOutlineDoes) {
    // Radii of thousands of pixels through a window of 320 x 240 at 100 um a pixel, upright and
    // turned; the reference is the whole outline drawn on a surface of its own.
    struct Case {
        double cx, cy, rx, ry, angle; // pixels
    } cases[] = {{160, 2620, 4000, 2500, 0},
                 {160, 3120, 3000, 3000, 30},
                 {-3300, -500, 3600, 1200, -12.5},
                 {150, 120, 5000, 2, 80}};
    for (const Case& c : cases) {
        Fixture f(QSize(320, 240));
        // The cases are in pixels, and the factor of 100 turns them into world units. The first
        // has its top at 2620 - 2500 = 120, halfway down the window.
        f.engine.DrawEllipse(TDMatEllipse{c.cx * 100, c.cy * 100, c.rx * 100, c.ry * 100, c.angle},
                             false);
        DrawingSurface reference(QSize(320, 240));
        // The images are compared pixel for pixel, so this has to match the pen the engine draws
        // with by default: solid, one pixel wide and black.
        reference.SelectPen(SurfacePen{PS_SOLID, 1, RGB(0, 0, 0)});
        TDObjArray<POINT> outline(0);
        EllipseToPolyline(TDMatEllipse{c.cx, c.cy, c.rx, c.ry, c.angle}, &outline);
        reference.Polyline(outline.GetItem(0), outline.GetCount());
        // Without this, two blank images would pass as equal.
        EXPECT_FALSE(Drawn(reference.Image()).empty()) << c.cx;
        EXPECT_TRUE(f.surface.Image() == reference.Image()) << c.cx;
    }
}

TEST(ScreenEngine, AHugeEllipseCostsWhatTheWindowShows) {
    // A circle of 2 km at 96 dpi (7.5 million pixels) whose top crosses the window: its whole
    // outline would take hundreds of megabytes.
    DrawingSurface surface(QSize(320, 240));
    TDGraphicEngineScreen engine(&surface);
    engine.SetMarginX(0);
    engine.SetMarginY(0);
    // The centre is placed one radius below the top, which puts the top of the circle on row 120
    // whatever the radius.
    const double radius = 2e9, top = 120 * 264.5833;
    const long long growth = test_support::PeakMemoryGrowth([&] {
        engine.DrawEllipse(TDMatEllipse{160 * 264.5833, top + radius, radius, radius, 0}, false);
    });
    // A negative growth means that nothing was measured, so the test is skipped; it would
    // otherwise pass the limit below without proof.
    if (growth < 0)
        GTEST_SKIP() << "the system cannot reset the process's peak memory";
    EXPECT_LT(growth, 16ll << 20);
    // The top of the circle crosses the window at row 120.
    EXPECT_NE(surface.Image().pixel(160, 120), kWhite);
    EXPECT_EQ(Bounds(Drawn(surface.Image())).top(), 120);
}

// An ellipse 2 km long and a micrometre to a few pixels high, as a drawing may hold, costs
// what the window shows, whatever its flatness: the walk of its outline does not go along it.
TEST(ScreenEngine, AFlatEllipseCostsWhatTheWindowShows) {
    for (const double height : {1.0, 100.0, 250.0}) {
        for (const double angle : {0.0, 30.0, 90.0}) {
            SCOPED_TRACE(std::to_string(height) + " at " + std::to_string(angle));
            Fixture f(QSize(320, 240));
            // The step counter runs on from test to test, so only the difference counts.
            const uint64_t before = ellipse_walk::stepsTaken;
            // The half-length of 1e9 um is ten million pixels, against a limit of 20000 steps. The
            // half-heights are 0.01, 1 and 2.5 pixels, so the two long sides nearly coincide. The
            // centre at pixel (160, 120) is the middle of the window, so part of the outline must
            // show at every angle.
            f.engine.DrawEllipse(TDMatEllipse{16000, 12000, 1e9, height, angle}, false);
            EXPECT_LT(ellipse_walk::stepsTaken - before, 20000u);
            EXPECT_FALSE(Drawn(f.surface.Image()).empty());
        }
    }
}

TEST(ScreenEngine, LineWidths) {
    // Widths round as lengths do, but at least one pixel is drawn: 10 um is 0.1 and still gives 1,
    // 149 is 1.49 and gives 1, 150 is 1.5 and gives 2. The line is horizontal, so the height of
    // its bounds is its width.
    struct Case {
        double width;
        int pixels;
    } cases[] = {{0, 1}, {10, 1}, {149, 1}, {150, 2}, {400, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Fixture f;
        f.engine.DrawLine(TDMatLine({1000, 2000}, {5000, 2000}), false, false, c.width);
        const QRect drawn = Bounds(Drawn(f.surface.Image()));
        EXPECT_EQ(drawn.height(), c.pixels);
    }
}

TEST(ScreenEngine, ColourRebuildsTheNormalPenButNotThePreviewPen) {
    Fixture f;
    f.engine.SetColor(int32_t(RGB(0, 0, 255)));
    EXPECT_EQ(f.engine.GetColor(), int32_t(RGB(0, 0, 255)));
    f.engine.DrawLine(TDMatLine({0, 500}, {3000, 500}), false, false, 0);
    EXPECT_EQ(f.surface.Image().pixel(2, 5), 0xff0000ffu);
    // The dotted preview inverts: white becomes black whatever the colour.
    f.engine.DrawLine(TDMatLine({0, 1500}, {3000, 1500}), true, false, 0);
    // Pixel 0 is a dot of the pen and pixel 1 a gap, so the blue set above shows in neither.
    EXPECT_EQ(f.surface.Image().pixel(0, 15), 0xff000000u);
    EXPECT_EQ(f.surface.Image().pixel(1, 15), kWhite);
    EXPECT_EQ(f.engine.NearestColor(RGB(1, 2, 3)), RGB(1, 2, 3));
}

TEST(ScreenEngine, RectangleOutlineFollowsTheCorners) {
    Fixture f;
    TDMatQuad q = Turned(3000, 2400, 2000, 1000, 30);
    f.engine.DrawRectangle(q, false, 0, false);
    // Each corner pixel is on the outline; the box centre is not.
    const QImage& image = f.surface.Image();
    for (int i = 1; i <= 4; ++i) {
        const TDMatPoint c = q.GetCorner(i);
        EXPECT_NE(image.pixel(f.engine.WorldToDeviceX(c.X), f.engine.WorldToDeviceY(c.Y)), kWhite)
            << i;
    }
    EXPECT_EQ(image.pixel(30, 24), kWhite);
}

// The rounded rectangle of a turned quad is turned with it, as every engine draws it; the
// axis-parallel rounded rectangle between P1 and P3 would leave the quad.
TEST(ScreenEngine, RoundedRectangleOfATurnedQuadStaysTurned) {
    for (double angle : {20.0, 45.0, 110.0, -35.0}) {
        SCOPED_TRACE(angle);
        // The half diagonal of 5000 by 2400 is about 2773 um, so at any angle the shape stays
        // between pixels 12 and 68. An 80 by 80 image therefore does not cut it, and the neighbour
        // search below stays inside the image.
        Fixture f(QSize(80, 80));
        const TDMatQuad q = Turned(4000, 4000, 5000, 2400, angle);
        f.engine.DrawRectangle(q, false, 500, false);
        const std::vector<QPoint> drawn = Drawn(f.surface.Image());
        ASSERT_FALSE(drawn.empty());
        // Every pixel lies within the quad grown by 1.5 pixels (150 um), in its own frame.
        const double c = std::cos(-angle * kDegreesToRadians),
                     s = std::sin(-angle * kDegreesToRadians);
        for (const QPoint& p : drawn) {
            // Adding 50 um takes the middle of the pixel. Turning by minus the angle then undoes
            // the quad's rotation, so u runs along the width, half of 5000, and v along the
            // height, half of 2400.
            const double dx = p.x() * 100.0 + 50 - 4000, dy = p.y() * 100.0 + 50 - 4000;
            const double u = dx * c - dy * s, v = dx * s + dy * c;
            ASSERT_LE(std::fabs(u), 2500 + 150) << p.x() << "," << p.y();
            ASSERT_LE(std::fabs(v), 1200 + 150) << p.x() << "," << p.y();
        }
        // The middle of each edge is drawn, the corners themselves are cut round.
        const TDMatQuad mid = q.GetEdgeMidpoints();
        const QImage& image = f.surface.Image();
        // Looks at the pixel and its eight neighbours, because rounding can shift a turned outline
        // by a pixel.
        auto near = [&](const TDMatPoint& w) {
            const int x = f.engine.WorldToDeviceX(w.X), y = f.engine.WorldToDeviceY(w.Y);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (image.pixel(x + dx, y + dy) != kWhite)
                        return true;
            return false;
        };
        for (int i = 1; i <= 4; ++i) {
            EXPECT_TRUE(near(mid.GetCorner(i))) << "edge " << i;
            const TDMatPoint corner = q.GetCorner(i);
            EXPECT_EQ(
                image.pixel(f.engine.WorldToDeviceX(corner.X), f.engine.WorldToDeviceY(corner.Y)),
                kWhite)
                << "corner " << i;
        }
    }
}

TEST(ScreenEngine, RoundedRectangleOfAnUprightQuadIsTheSurfacesRoundRect) {
    for (int swap = 0; swap < 2; ++swap) {
        Fixture f;
        // The second pass gives the same two corners in reverse, and the result must equal
        // RoundRect called with them in that order.
        const TDMatQuad q = swap ? Rect(5000, 4000, 1000, 500) : Rect(1000, 500, 5000, 4000);
        f.engine.DrawRectangle(q, false, 640, false); // 2 * 640 um: 13 pixels
        DrawingSurface expected(QSize(64, 48));
        if (swap)
            expected.RoundRect(50, 40, 10, 5, 13, 13);
        else
            expected.RoundRect(10, 5, 50, 40, 13, 13);
        EXPECT_EQ(f.surface.Image(), expected.Image()) << swap;
    }
}

TEST(ScreenEngine, GridDots) {
    // 96 dpi, zoom 1: a step of 1000 um is 3.78 pixels, rounded 4.
    DrawingSurface surface(QSize(200, 150));
    TDGraphicEngineScreen e(&surface);
    e.SetMarginX(0);
    e.SetMarginY(0);
    int reports = 0;
    surface.SetUpdateHandler([&](const QRect&) { ++reports; });
    // The last argument is the smallest step in pixels worth drawing: 10000 / 10 is 1000 um,
    // rounded to 4 pixels, so 5 draws nothing and 4 draws the grid.
    e.DrawGridDots(30000, 20000, 10000, 10, RGB(0, 128, 0), 5);
    EXPECT_TRUE(Drawn(surface.Image()).empty());
    e.DrawGridDots(30000, 20000, 10000, 10, RGB(0, 128, 0), 4);
    EXPECT_EQ(reports, 1); // one update for all the dots
    const std::vector<QPoint> drawn = Drawn(surface.Image());
    // The row y = 10000 with x = 1000..29000, the columns x = 10000, 20000 with
    // y = 1000..19000; two dots shared; nothing on the lines at 0 and on the page edges.
    EXPECT_EQ(drawn.size(), 29u + 2 * 19u - 2u);
    // 10000 um falls on pixel 38 on both axes, which share scale and margin here, so one value
    // serves as row and as column.
    const int line = e.WorldToDeviceXi(10000);
    EXPECT_EQ(surface.Image().pixel(e.WorldToDeviceXi(1000), line), 0xff008000u);
    EXPECT_EQ(surface.Image().pixel(line, e.WorldToDeviceYi(19000)), 0xff008000u);
    EXPECT_EQ(surface.Image().pixel(0, 0), kWhite);
    for (const QPoint& p : drawn) {
        EXPECT_LT(p.x(), e.WorldToDeviceXi(30000));
        EXPECT_LT(p.y(), e.WorldToDeviceYi(20000));
    }
    // Nothing for a size, spacing or division count below 1.
    DrawingSurface empty(QSize(200, 150));
    TDGraphicEngineScreen n(&empty);
    n.SetMarginX(0);
    n.SetMarginY(0);
    // Each call has one bad argument, in turn the width, the spacing, the division count and the
    // height, so that each is tested alone.
    n.DrawGridDots(0, 20000, 10000, 10, 0, 1);
    n.DrawGridDots(30000, 20000, 0, 10, 0, 1);
    n.DrawGridDots(30000, 20000, 10000, 0, 0, 1);
    n.DrawGridDots(30000, -1, 10000, 10, 0, 1);
    EXPECT_TRUE(Drawn(empty.Image()).empty());
}

TEST(ScreenEngine, GridDotsOfAScrolledHugePageOnlyWhereTheImageShows) {
    DrawingSurface surface(QSize(50, 40));
    TDGraphicEngineScreen e(&surface, 254, 254); // 100 um per pixel
    e.SetMarginX(0);
    e.SetMarginY(0);
    // 10,000,000 pixels are 1 km into the page. Both offsets are multiples of the 10-pixel line
    // spacing, so a grid line falls on column 0 and on row 0 of the image.
    e.SetScrollX(10000000); // far into a page of 2.1 km
    e.SetScrollY(5000000);
    e.DrawGridDots(2100000000, 2100000000, 1000, 2, 0, 1);
    // Lines every 10 pixels, dots every 5: at x = 0, 10, ... rows every 5 and back.
    const QImage& image = surface.Image();
    EXPECT_NE(image.pixel(0, 0), kWhite);
    EXPECT_NE(image.pixel(10, 5), kWhite);
    EXPECT_NE(image.pixel(5, 10), kWhite);
    EXPECT_EQ(image.pixel(5, 5), kWhite);
    // Four rows of 10 dots and five columns of 8 make 80, less the 20 crossings counted twice: 60
    // dots.
    EXPECT_EQ(Drawn(image).size(), size_t(4 * 10 + 5 * 8 - 4 * 5));
}

TEST(ScreenEngine, GridDotsOfADegenerateScaleStayWithinThePixels) {
    for (double zoom : {0.0, 1e-300, -1e-300}) {
        SCOPED_TRACE(zoom);
        DrawingSurface surface(QSize(50, 40));
        TDGraphicEngineScreen e(&surface);
        e.SetZoom(zoom);
        // With a minimum of 0, a step that shrinks to 0 pixels is not turned away as too small, so
        // the drawing itself has to cope with such a scale on a page of 2.1 million lines each
        // way.
        e.DrawGridDots(2100000000, 2100000000, 1000, 1, 0, 0);
        EXPECT_LE(Drawn(surface.Image()).size(), 1u); // every dot on one pixel, or none
    }
}

TEST(ScreenEngine, NodeImages) {
    const TDNodeImageList list = TDNodeImageList::Standard();
    // Kind 0 draws nothing; the other twelve images form pairs, a plain one at an odd index and
    // its locked form right after it.
    ASSERT_EQ(list.Count(), 13);
    Fixture f;
    f.engine.DrawNodeImage(2000, 2000, 1, false); // no list yet
    EXPECT_TRUE(Drawn(f.surface.Image()).empty());
    f.engine.SetNodeImageList(&list);
    f.engine.DrawNodeImage(2000, 2000, 0, true);   // kind 0: nothing
    f.engine.DrawNodeImage(2000, 2000, 13, false); // past the list: nothing
    EXPECT_TRUE(Drawn(f.surface.Image()).empty());
    // Kind 1 locked is image 2, with its top-left the node size up and left of the point.
    f.engine.SetNodeSize(4);
    // 2000.4 um is still pixel 20, and 20 less the node size of 4 gives 16 as the left and top
    // edge of the 8 by 8 image.
    f.engine.DrawNodeImage(2000.4, 2000, 1, true);
    const QImage once = f.surface.Image();
    QImage expected(64, 48, QImage::Format_RGB32);
    expected.fill(kWhite);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (qAlpha(list.Image(2)->pixel(x, y)) >= 128)
                expected.setPixel(16 + x, 16 + y, list.Image(2)->pixel(x, y) | 0xff000000u);
    EXPECT_EQ(once, expected);
    // Images are copied, not inverted: a second drawing changes nothing.
    f.engine.DrawNodeImage(2000, 2000, 1, true);
    EXPECT_EQ(f.surface.Image(), once);
    // Plain and locked images of each kind differ.
    for (int kind = 1; kind < 13; kind += 2)
        EXPECT_NE(*list.Image(kind), *list.Image(kind + 1)) << kind;
}

TEST(ScreenEngine, XorLineTakesDeviceCoordinates) {
    Fixture f;
    f.engine.SetScrollX(-5); // device coordinates are not moved by the scroll
    // A scroll of -5 would move a world point 5 pixels to the right. Here 10.4 still gives 10, and
    // 19.6 gives 20, the end pixel that is left out, so the line stops at 19.
    f.engine.DrawXorLine(TDMatLine({10.4, 5}, {19.6, 5}));
    EXPECT_EQ(Bounds(Drawn(f.surface.Image())), QRect(QPoint(10, 5), QPoint(19, 5)));
}

TEST(ScreenEngine, QuadVisibility) {
    Fixture f; // 64 by 48 pixels of 100 um
    EXPECT_TRUE(f.engine.IsQuadVisible(Rect(1000, 1000, 2000, 2000)));
    EXPECT_TRUE(f.engine.IsQuadVisible(Rect(2000, 2000, -5000, -5000))); // corners in any order
    // 7000 um is pixel 70, past the last column, 63.
    EXPECT_FALSE(f.engine.IsQuadVisible(Rect(7000, 1000, 9000, 2000)));
    EXPECT_TRUE(f.engine.IsQuadVisible(Rect(-900, -900, -50, -50))); // reaches pixel 0 by the +1
    // The clip area covers columns 30 to 39 and rows 20 to 29. The quad at pixels 10 to 20,
    // visible above, now falls outside it, while the one at 35 to 36 by 25 to 26 lies within.
    f.surface.SetClipArea(QRegion(30, 20, 10, 10));
    EXPECT_FALSE(f.engine.IsQuadVisible(Rect(1000, 1000, 2000, 2000)));
    EXPECT_TRUE(f.engine.IsQuadVisible(Rect(3500, 2500, 3600, 2600)));
}

TEST(ScreenEngine, NothingForMissingGeometryOrSurface) {
    Fixture f;
    int reports = 0;
    f.surface.SetUpdateHandler([&](const QRect&) { ++reports; });
    // A polyline needs two points; with fewer, the call must not even report an update, which a
    // look at the pixels alone would miss.
    const TDMatPointArray one = Points({{1000, 1000}});
    f.engine.DrawPolyline(nullptr, false);
    f.engine.DrawPolyline(&one, true);
    f.engine.DrawXorPolyline(nullptr);
    f.engine.DrawXorPolyline(&one);
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(Drawn(f.surface.Image()).empty());

    // Without a surface the drawing calls below must simply return, and the visibility test
    // answers false.
    TDGraphicEngineScreen none(nullptr);
    const TDMatPointArray two = Points({{0, 0}, {1000, 1000}});
    none.DrawEllipse(TDMatEllipse{0, 0, 1000, 1000, 0}, false);
    none.DrawLine(TDMatLine({0, 0}, {1, 1}), false, false, 0);
    none.DrawRectangle(Rect(0, 0, 1000, 1000), true, 100, false);
    none.DrawPolyline(&two, false);
    none.DrawXorLine(TDMatLine({0, 0}, {1, 1}));
    none.DrawXorPolyline(&two);
    none.DrawXorRectangle(0, 0, 1, 1);
    none.DrawXorFrame(Rect(0, 0, 1000, 1000));
    none.DrawCursorMark(0, 0);
    none.DrawGridDots(1000, 1000, 100, 1, 0, 0);
    EXPECT_FALSE(none.IsQuadVisible(Rect(0, 0, 1000, 1000)));
}

namespace {

// Every inverting operation of the engine on a random shape within the image.
struct XorShape {
    std::string name;
    std::function<void(TDGraphicEngineScreen&)> draw;
};

// The standard leaves the exact output of the real distributions to the library, so callers should
// not expect particular shapes from a seed.
std::vector<XorShape> RandomXorShapes(std::mt19937& random) {
    // Positions reach 500 beyond the extent on both sides, so that shapes cross the image edges.
    // That is 5 pixels for world values, but 500 pixels for the device line further down.
    auto coord = [&](double extent) {
        return std::uniform_real_distribution<double>(-500, extent + 500)(random);
    };
    auto length = [&](double most) {
        return std::uniform_real_distribution<double>(0, most)(random);
    };
    auto point = [&] { return TDMatPoint(coord(8000), coord(6000)); };
    auto quad = [&] {
        return Turned(coord(8000), coord(6000), length(6000), length(4000),
                      std::uniform_real_distribution<double>(-180, 180)(random));
    };
    const TDMatLine line(point(), point());
    const TDMatQuad plain = quad(), rounded = quad(),
                    upright = Rect(coord(8000), coord(6000), coord(8000), coord(6000)),
                    frame = quad();
    const double radius = length(1500), uprightRadius = length(1500);
    const TDMatEllipse ellipse{coord(8000), coord(6000), length(3000), length(3000),
                               std::uniform_real_distribution<double>(-180, 180)(random)};
    // Radii below 250 um are under 2.5 pixels, so this one takes the path of the filled dot, not
    // the outline.
    const TDMatEllipse dot{coord(8000), coord(6000), length(250), length(250), 0};
    TDMatPointArray poly;
    // Two to nine points, since a single one draws nothing.
    const int n = 2 + int(random() % 8);
    for (int i = 0; i < n; ++i)
        poly.Add(point());
    const TDMatPoint a = point(), b = point(), mark = point();
    const TDMatLine device({coord(80), coord(60)}, {coord(80), coord(60)});
    // The functions outlive this call, so they capture their shapes by value; &poly is then the
    // address of the copy held inside the function.
    return {
        {"line", [=](auto& e) { e.DrawLine(line, true, false, 0); }},
        {"wide line preview", [=](auto& e) { e.DrawLine(line, true, false, 800); }},
        {"polyline", [=](auto& e) { e.DrawPolyline(&poly, true); }},
        {"xor polyline", [=](auto& e) { e.DrawXorPolyline(&poly); }},
        {"rectangle", [=](auto& e) { e.DrawRectangle(plain, true, 0, false); }},
        {"rounded turned", [=](auto& e) { e.DrawRectangle(rounded, true, radius, true); }},
        {"rounded upright", [=](auto& e) { e.DrawRectangle(upright, true, uprightRadius, false); }},
        {"ellipse", [=](auto& e) { e.DrawEllipse(ellipse, true); }},
        {"dot", [=](auto& e) { e.DrawEllipse(dot, true); }},
        {"xor line", [=](auto& e) { e.DrawXorLine(device); }},
        {"xor rectangle", [=](auto& e) { e.DrawXorRectangle(a.X, a.Y, b.X, b.Y); }},
        {"frame", [=](auto& e) { e.DrawXorFrame(frame); }},
        {"cursor mark", [=](auto& e) { e.DrawCursorMark(mark.X, mark.Y); }},
    };
}

} // namespace

TEST(ScreenEngine, EveryXorShapeDrawnTwiceLeavesTheImageAsItWas) {
    std::mt19937 random(20261219);
    int changed = 0, total = 0;
    for (int round = 0; round < 60; ++round) {
        DrawingSurface surface(QSize(80, 60));
        // On a background of random colours, a shape that painted a fixed colour instead of
        // inverting would leave a trace after the second drawing.
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x)
                surface.SetPixel(x, y, COLORREF(random() & 0xffffff));
        TDGraphicEngineScreen engine(&surface, 254, 254);
        engine.SetMarginX(0);
        engine.SetMarginY(0);
        engine.SetColor(int32_t(random() & 0xffffff));
        for (const XorShape& shape : RandomXorShapes(random)) {
            // A deep copy, so that drawing on the surface cannot change it.
            const QImage before = surface.Image().copy();
            shape.draw(engine);
            // A random shape may lie outside the image, so one that changes nothing is no failure;
            // the count makes sure that this stays the exception.
            changed += surface.Image() != before;
            ++total;
            // The second pass undoes the first only if it inverts the same pixels again.
            shape.draw(engine);
            ASSERT_EQ(surface.Image(), before) << shape.name << " in round " << round;
        }
    }
    // 60 rounds of 13 shapes make 780 drawings, so more than 585 must have changed the image.
    EXPECT_GT(changed, total * 3 / 4); // the shapes did draw something
}

TEST(ScreenEngine, EveryOperationLeavesPenBrushRopAndBackground) {
    std::mt19937 random(5);
    const TDNodeImageList list = TDNodeImageList::Standard();
    DrawingSurface surface(QSize(80, 60));
    TDGraphicEngineScreen engine(&surface, 254, 254);
    engine.SetMarginX(0);
    engine.SetMarginY(0);
    engine.SetNodeImageList(&list);
    std::vector<XorShape> shapes = RandomXorShapes(random);
    const TDMatPointArray poly = Points({{100, 100}, {3000, 4000}, {6000, 200}});
    shapes.push_back({"normal line", [](auto& e) {
                          e.DrawLine(TDMatLine({100, 100}, {5000, 3000}), false, false, 0);
                      }});
    shapes.push_back({"normal wide line", [](auto& e) {
                          e.DrawLine(TDMatLine({100, 100}, {5000, 3000}), false, false, 500);
                      }});
    // This one holds poly by reference, which works because the array lives until the end of the
    // test, as the list does.
    shapes.push_back({"normal polyline", [&](auto& e) { e.DrawPolyline(&poly, false); }});
    shapes.push_back({"normal rectangle", [](auto& e) {
                          e.DrawRectangle(Rect(100, 100, 4000, 3000), false, 0, false);
                      }});
    shapes.push_back({"normal rounded", [](auto& e) {
                          e.DrawRectangle(Turned(4000, 3000, 3000, 2000, 15), false, 400, false);
                      }});
    shapes.push_back({"normal ellipse", [](auto& e) {
                          e.DrawEllipse(TDMatEllipse{4000, 3000, 2000, 1000, 30}, false);
                      }});
    shapes.push_back({"normal dot", [](auto& e) {
                          e.DrawEllipse(TDMatEllipse{4000, 3000, 50, 50, 0}, false);
                      }});
    shapes.push_back({"node", [](auto& e) { e.DrawNodeImage(3000, 3000, 5, true); }});
    shapes.push_back(
        {"grid", [](auto& e) { e.DrawGridDots(8000, 6000, 1000, 2, RGB(1, 2, 3), 1); }});
    // Distinctive settings, so that a drawing which leaves its own pen, brush or mode behind is
    // noticed.
    const SurfacePen pen{PS_DOT, 2, RGB(10, 20, 30)};
    const SurfaceBrush brush{BS_SOLID, RGB(40, 50, 60)};
    for (const XorShape& shape : shapes) {
        // Set again before each shape, so that one failing shape does not make the following ones
        // fail with it.
        surface.SelectPen(pen);
        surface.SelectBrush(brush);
        surface.SetROP2(R2_XORPEN);
        surface.SetBkMode(OPAQUE);
        shape.draw(engine);
        EXPECT_EQ(surface.Pen(), pen) << shape.name;
        EXPECT_EQ(surface.Brush(), brush) << shape.name;
        EXPECT_EQ(surface.GetROP2(), R2_XORPEN) << shape.name;
        EXPECT_EQ(surface.GetBkMode(), OPAQUE) << shape.name;
    }
}
