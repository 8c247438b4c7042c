/*
 * Drives the drawing view against an in-memory surface and checks its grid, scrolling, zooming,
 * cursor mark and painting, with no window involved. World coordinates are micrometres and device
 * coordinates are pixels, so at zoom 1 a pixel is 25400 / 96 = 264.5833 micrometres. The view's
 * engine converts between the two, and the tests read scroll positions and expected pixels back
 * through it. Handlers in the fixture count repaint requests and zoom changes, while image tests
 * call Paint themselves and compare whole surfaces. Where a test takes a "before" count or image,
 * it does so after the setup steps, so that only the later calls are measured.
 */
#include "view/vector_view.h"

#include "vector/geometry/ellipse_walk.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_ellipse.h"
#include "vector/shapes/vec_line.h"
#include "view/node_image_list.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

// A 96 dpi view over a 100 by 80 mm page with 10 mm margins.
struct Fixture {
    // The surface and the model stand before the view because the view is given pointers to them.
    // Members are destroyed in reverse order, so the view goes first.
    DrawingSurface surface;
    TDVecModel model;
    TDVecView view;
    int invalidated = 0, zoomChanged = 0;
    bool pointerOver = true;
    // The client size is in pixels, the page's right and bottom in micrometres. With the defaults,
    // page and margins take about 454 by 378 pixels, more than the 200 by 150 client, so there is
    // room to scroll both ways.
    explicit Fixture(QSize client = QSize(200, 150), double right = 100000, double bottom = 80000)
        : surface(client), view(&surface) {
        model.SetTopLeft(TDMatPoint(0, 0));
        model.SetBottomRight(TDMatPoint(right, bottom));
        view.SetModel(&model);
        view.SetMarginX(10000);
        view.SetMarginY(10000);
        // The handlers capture this, so a Fixture has to stay where it was constructed; copying or
        // moving it would leave them counting in the old object.
        view.SetInvalidateHandler([this] { ++invalidated; });
        view.SetZoomChangeHandler([this] { ++zoomChanged; });
        view.SetPointerSource([this] { return pointerOver; });
    }
    void AddLine(double x1, double y1, double x2, double y2, int32_t color = 0) {
        auto* line = new TDVecLine();
        line->SetPoints(TDMatPoint(x1, y1), TDMatPoint(x2, y2));
        line->SetColor(color);
        model.AddObject(line);
    }
};

TEST(VecView, SnapsToGridStepRoundingHalvesUp) {
    Fixture f;
    f.view.SetUseGrid(true);
    f.view.SetGridSpacing(10000);
    f.view.SetGridDivisions(10);
    // The step is spacing / divisions = 10000 / 10 = 1000. The two values lie just either side of
    // the midpoint 1500, so one goes down to 1000 and the other up to 2000.
    const TDMatPoint p = f.view.Snap(TDMatPoint(1499.9, 1500.1));
    EXPECT_DOUBLE_EQ(p.X, 1000);
    EXPECT_DOUBLE_EQ(p.Y, 2000);
    // A device position goes through the engine first and lands on a step.
    const TDMatPoint q = f.view.ToWorld(QPoint(50, 70));
    EXPECT_DOUBLE_EQ(std::fmod(q.X, 1000), 0);
    EXPECT_DOUBLE_EQ(std::fmod(q.Y, 1000), 0);
    // Snapping moves a coordinate by at most half a step, here 500. This ties the result to the
    // unsnapped position, which the two remainder checks alone would not do.
    EXPECT_NEAR(q.X, f.view.Engine().DeviceToWorldX(50), 500);
}

TEST(VecView, DivisionsZeroNeitherSnapsNorDrawsGrid) {
    Fixture f;
    f.view.SetUseGrid(true);
    f.view.SetGridSpacing(10000);
    f.view.SetGridDivisions(0); // ignored: stays 0
    f.view.SetGridMinPixels(1);
    const TDMatPoint p = f.view.Snap(TDMatPoint(1499.9, 1500.1));
    EXPECT_DOUBLE_EQ(p.X, 1499.9);
    EXPECT_DOUBLE_EQ(p.Y, 1500.1);
    f.view.Paint();
    const QImage without = f.surface.Image();
    f.view.SetShowGrid(true);
    f.view.Paint();
    // A step of spacing / 0 does not exist, so switching the grid on must leave the picture pixel
    // for pixel as it was.
    EXPECT_EQ(f.surface.Image(), without);
    // With divisions the same paint shows dots.
    f.view.SetGridDivisions(2);
    f.view.Paint();
    EXPECT_NE(f.surface.Image(), without);
}

TEST(VecView, GridSettersIgnoreBadValues) {
    Fixture f;
    f.view.SetGridSpacing(5000);
    // Counted after the first, valid change. What follows is either out of range or the spacing
    // already set, and none of it may ask for a repaint.
    const int before = f.invalidated;
    f.view.SetGridSpacing(-1);
    f.view.SetGridSpacing(5000);
    f.view.SetGridDivisions(-3);
    f.view.SetGridMinPixels(-1);
    EXPECT_EQ(f.invalidated, before);
}

TEST(VecView, ScrollStepsFollowTheClientSize) {
    // 800 pixels wide: a line is (800 - 80) / 8 = 90 pixels, a page 720.
    Fixture f(QSize(800, 600), 1000000, 1000000);
    struct Case {
        int code, track, expected;
    };
    // The codes are the Windows scroll bar requests: 0 and 1 a line back and forward, 2 and 3 a
    // page, 4 and 5 the thumb position, 6 the start, 7 the end, 8 the end of scrolling. The cases
    // share one view, so each starts where the previous one stopped and their order matters: 90,
    // 180, 90, then 90 + 720 = 810, back to 90, and 90 - 720 is held at 0.
    const Case cases[] = {{1, 0, 90},  {1, 0, 180}, {0, 0, 90}, {3, 0, 810},
                          {2, 0, 90},  {2, 0, 0},   {0, 0, 0},  {5, 333, 333},
                          {4, 10, 10}, {8, 99, 10}, {6, 0, 0}};
    for (const Case& c : cases) {
        f.view.Scroll(false, c.code, c.track);
        EXPECT_EQ(f.view.Engine().GetScrollX(), c.expected) << "code " << c.code;
    }
    // The furthest scroll shows the last client width of the area. Code 7 goes there, and a line
    // further must not pass it.
    const int maximum = f.view.ScrollArea().width() - 800;
    f.view.Scroll(false, 7, 0);
    EXPECT_EQ(f.view.Engine().GetScrollX(), maximum);
    f.view.Scroll(false, 1, 0);
    EXPECT_EQ(f.view.Engine().GetScrollX(), maximum);
    f.view.Scroll(false, 5, maximum + 500); // a track beyond the end is clamped
    EXPECT_EQ(f.view.Engine().GetScrollX(), maximum);
    // Vertically the client height counts: (600 - 60) / 8 = 67.
    f.view.Scroll(true, 1, 0);
    EXPECT_EQ(f.view.Engine().GetScrollY(), 67);
}

TEST(VecView, ScrollAreaIsPageWithMarginsAtLeastClient) {
    Fixture f(QSize(200, 150));
    TDGraphicEngineScreen& e = f.view.Engine();
    // Taken as the difference of two converted edges instead of scaling 120000 directly, so that
    // the expected size carries the same rounding to whole pixels.
    const int width = e.WorldToDeviceXi(110000) - e.WorldToDeviceXi(-10000);
    EXPECT_EQ(f.view.ScrollArea(),
              QSize(width, e.WorldToDeviceYi(90000) - e.WorldToDeviceYi(-10000)));
    Fixture wide(QSize(2000, 1500));
    EXPECT_EQ(wide.view.ScrollArea(), QSize(2000, 1500));
    // With no page to measure, the area falls back to the client size.
    wide.view.SetModel(nullptr);
    EXPECT_EQ(wide.view.ScrollArea(), QSize(2000, 1500));
}

TEST(VecView, ZoomOutClampsTheScrollPosition) {
    Fixture f;
    f.view.Scroll(false, 7, 0);
    f.view.Scroll(true, 7, 0);
    ASSERT_GT(f.view.Engine().GetScrollX(), 0);
    // At a quarter of the size the area is about 113 by 94 pixels, smaller than the client, so the
    // largest valid scroll position is 0.
    f.view.SetZoom(nullptr, 0.25); // the page now fits: everything scrolls back to 0
    EXPECT_EQ(f.view.Engine().GetScrollX(), 0);
    EXPECT_EQ(f.view.Engine().GetScrollY(), 0);
    // A negative scroll becomes 0.
    f.view.Engine().SetScrollX(-40);
    // The position was set on the engine directly, past the view's own scrolling, so the clamp has
    // to be called for here.
    f.view.ClampScroll();
    EXPECT_EQ(f.view.Engine().GetScrollX(), 0);
}

TEST(VecView, GrowingClientClampsScroll) {
    Fixture f;
    f.view.Scroll(false, 7, 0);
    const QSize old = f.surface.Size();
    f.surface.Resize(QSize(400, 150));
    // The surface already has its new size at this point; the view is told the old one. The end
    // position for 200 pixels lies 200 beyond the one for 400, so it has to move back.
    f.view.ClientResized(old);
    EXPECT_EQ(f.view.Engine().GetScrollX(), f.view.ScrollArea().width() - 400);
}

TEST(VecView, ZoomKeepsTheWorldPointUnderTheMouse) {
    // The page is far larger than the client and scrolled away from its edges. Near an edge,
    // clamping the scroll could take the point away from the mouse.
    Fixture f(QSize(200, 150), 500000, 400000);
    f.view.Scroll(false, 5, 300);
    f.view.Scroll(true, 5, 200);
    const QPoint mouse(120, 70);
    const double wx = f.view.Engine().DeviceToWorldX(mouse.x());
    const double wy = f.view.Engine().DeviceToWorldY(mouse.y());
    for (double zoom : {2.0, 3.5, 1.5}) {
        f.view.SetZoom(&mouse, zoom);
        TDGraphicEngineScreen& e = f.view.Engine();
        // Scroll positions are whole pixels, so the point may land a pixel off. The world point is
        // taken once before the loop, so drift adding up over the three zooms would show as well.
        EXPECT_LE(std::abs(e.WorldToDeviceX(wx) - mouse.x()), 1) << zoom;
        EXPECT_LE(std::abs(e.WorldToDeviceY(wy) - mouse.y()), 1) << zoom;
    }
    EXPECT_EQ(f.zoomChanged, 3);
}

TEST(VecView, ZoomWithCurrentOrBadValueDoesNothing) {
    Fixture f;
    f.view.Scroll(false, 1, 0);
    const int invalidated = f.invalidated;
    f.view.SetZoom(nullptr, 1.0);
    f.view.SetZoom(nullptr, 0.0);
    f.view.SetZoom(nullptr, -2.0);
    // NaN fails every ordered comparison, so it needs its own case beside zero and the negative
    // value.
    f.view.SetZoom(nullptr, std::nan(""));
    EXPECT_EQ(f.zoomChanged, 0);
    EXPECT_EQ(f.invalidated, invalidated);
    EXPECT_DOUBLE_EQ(f.view.GetZoom(), 1.0);
}

TEST(VecView, ScrollToPageOriginPutsCornerFiveMillimetresIn) {
    Fixture f(QSize(200, 150), 500000, 400000);
    f.view.ScrollToPageOrigin();
    TDGraphicEngineScreen& e = f.view.Engine();
    EXPECT_EQ(e.WorldToDeviceXi(-5000), 0);
    EXPECT_EQ(e.WorldToDeviceYi(-5000), 0);
    // 5000 micrometres are about 18.9 pixels at zoom 1; the tolerance covers the rounding.
    EXPECT_NEAR(e.WorldToDeviceX(0), 5000 / 264.5833, 1);
}

TEST(VecView, CursorSlotsOutsideTheTableAreIgnored) {
    Fixture f;
    f.view.SetCursorShape(3, 7);
    // Slots run from 0 to 26, so 27 is the first one outside. Writing there is dropped, reading
    // gives 0, and selecting it keeps the current slot.
    f.view.SetCursorShape(27, 9);
    f.view.SetCursorShape(-1, 9);
    EXPECT_EQ(f.view.GetCursorShape(3), 7);
    EXPECT_EQ(f.view.GetCursorShape(26), 0);
    EXPECT_EQ(f.view.GetCursorShape(27), 0);
    f.view.SetCursor(27);
    EXPECT_EQ(f.view.GetCursorSlot(), 0);
}

TEST(VecView, CursorMarkFollowsAndLeavesWithSlot) {
    Fixture f;
    f.view.Paint();
    const QImage clean = f.surface.Image();
    f.view.MouseMove(QPoint(60, 60));
    f.view.MouseMove(QPoint(80, 70));
    EXPECT_TRUE(f.view.IsCursorMarkShown());
    // Exactly one mark, at the last position.
    DrawingSurface expected(f.surface.Size());
    expected.DrawImage(0, 0, clean, clean.rect());
    TDGraphicEngineScreen engine(&expected);
    engine.SetMarginX(10000);
    engine.SetMarginY(10000);
    // Drawn once on a copy of the clean picture, by an engine with the same margins and no scroll.
    // Anything left of the earlier mark at (60, 60) would make the images differ.
    engine.DrawCursorMark(f.view.Engine().DeviceToWorldX(80), f.view.Engine().DeviceToWorldY(70));
    EXPECT_EQ(f.surface.Image(), expected.Image());
    // Slot 3 removes it; moves with slot 3 draw none.
    f.view.SetCursor(3);
    EXPECT_FALSE(f.view.IsCursorMarkShown());
    EXPECT_EQ(f.surface.Image(), clean);
    f.view.MouseMove(QPoint(90, 90));
    EXPECT_EQ(f.surface.Image(), clean);
    // Slot 0 brings it back at the next move.
    f.view.SetCursor(0);
    EXPECT_EQ(f.surface.Image(), clean);
    f.view.MouseMove(QPoint(80, 70));
    EXPECT_EQ(f.surface.Image(), expected.Image());
    // Paint keeps the mark.
    f.view.Paint();
    EXPECT_EQ(f.surface.Image(), expected.Image());
}

TEST(VecView, TimerHidesTheMarkOnlyWhenThePointerLeft) {
    Fixture f;
    f.view.Paint();
    const QImage clean = f.surface.Image();
    f.view.MouseMove(QPoint(60, 60));
    // While the pointer source answers true, a tick leaves the mark alone.
    f.view.TimerTick();
    EXPECT_TRUE(f.view.IsCursorMarkShown());
    f.pointerOver = false;
    f.view.TimerTick();
    EXPECT_FALSE(f.view.IsCursorMarkShown());
    EXPECT_EQ(f.surface.Image(), clean);
    f.view.TimerTick(); // nothing to erase twice
    EXPECT_EQ(f.surface.Image(), clean);
}

TEST(VecView, NodeImagesReachTheEngineAndRepaint) {
    Fixture f;
    const TDNodeImageList list = TDNodeImageList::Standard();
    f.view.Paint();
    const QImage clean = f.surface.Image();
    // Drawing straight through the engine shows whether the list set on the view arrives there:
    // the same call draws nothing before and something after.
    f.view.Engine().DrawNodeImage(20000, 20000, 1, false); // no list: nothing
    EXPECT_EQ(f.surface.Image(), clean);
    const int invalidated = f.invalidated;
    f.view.SetNodeImages(&list);
    EXPECT_EQ(f.invalidated, invalidated + 1);
    f.view.Engine().DrawNodeImage(20000, 20000, 1, false);
    EXPECT_NE(f.surface.Image(), clean);
}

// The view's paint against the same steps done directly on a surface and its engine.
TEST(VecView, PaintMatchesDirectDrawingInOrder) {
    for (bool originSet : {false, true}) {
        Fixture f(QSize(240, 180));
        f.AddLine(0, 0, 50000, 30000, RGB(0, 0, 255));
        f.AddLine(10000, 60000, 90000, 5000);
        f.view.SetBackgroundColor(0xDFDFDF);
        f.view.SetPageColor(0xF0FFFF);
        f.view.SetGridSpacing(10000);
        f.view.SetGridDivisions(2);
        f.view.SetGridMinPixels(3);
        f.view.SetShowGrid(true);
        f.view.SetOriginMarkState(originSet);
        f.view.Scroll(false, 5, 10);
        f.view.Scroll(true, 5, 5);
        const SurfaceState before = f.surface.SaveState();
        f.view.Paint();
        EXPECT_EQ(f.surface.SaveState(), before); // pen, brush and current point kept

        DrawingSurface s(QSize(240, 180));
        TDGraphicEngineScreen e(&s);
        e.SetMarginX(10000);
        e.SetMarginY(10000);
        e.SetScrollX(10);
        e.SetScrollY(5);
        const int l = e.WorldToDeviceX(0), t = e.WorldToDeviceY(0);
        // One more than the last page pixel, because right and bottom are exclusive in rectangles.
        // The fill below stays one pixel inside on each side, leaving the border to the outline.
        const int r = e.WorldToDeviceX(100000) + 1, b = e.WorldToDeviceY(80000) + 1;
        s.FillRect(RECT{0, 0, 240, 180}, 0xDFDFDF);
        s.FillRect(RECT{l + 1, t + 1, r - 1, b - 1}, 0xF0FFFF);
        // The hollow brush keeps Rectangle from filling the page again; only its outline is drawn.
        const SurfaceBrush brush = s.SelectBrush(SurfaceBrush{BS_HOLLOW, 0});
        s.Rectangle(l, t, r, b);
        s.SelectBrush(brush);
        e.DrawGridDots(100000, 80000, 10000, 2, 0x7F7F7F, 3);
        for (int i = 0; i < f.model.GetObjectCount(); ++i)
            f.model.GetObject(i)->Draw(&e, false);
        const SurfacePen pen =
            s.SelectPen(SurfacePen{PS_SOLID, 1, originSet ? RGB(0, 127, 0) : RGB(255, 0, 0)});
        s.MoveTo(l - 4, t - 4);
        // LineTo leaves out its end pixel, so ending at +5 gives a stroke from -4 to +4, nine
        // pixels centred on the page corner. The other stroke ends at -5 for the same reason.
        s.LineTo(l + 5, t + 5);
        s.MoveTo(l + 4, t - 4);
        s.LineTo(l - 5, t + 5);
        s.SelectPen(pen);
        EXPECT_EQ(f.surface.Image(), s.Image()) << originSet;
        // The middle of the first line, from (0, 0) to (50000, 30000). Both coordinates are also
        // multiples of the grid step 5000, so objects have to be drawn over the dots for the blue
        // to show.
        EXPECT_TRUE(
            f.surface.Image().pixelColor(e.WorldToDeviceX(25000), e.WorldToDeviceY(15000)) ==
            QColor(0, 0, 255)); // the first line is drawn, in its colour
        // The red or green cross is there.
        EXPECT_EQ(QColor(f.surface.Image().pixel(l + 2, t + 2)),
                  originSet ? QColor(0, 127, 0) : QColor(255, 0, 0));
    }
}

// A drawing's ellipse 2 km long and 10 micrometres high (a pixel at 2000 %), its end on the page,
// repaints at every zoom for no more work than a circle of 1 cm: the walk of its outline does not
// go along its length. Its end shows.
TEST(VecView, AThinEllipseKilometresLongRepaintsForTheWorkOfASmallOne) {
    // Close to the page corner so that the end stays in the client at zoom 20. A pixel is then
    // about 13.2 micrometres, and with the corner 5 mm in, the end lies near pixel (529, 453) of
    // 640 by 480.
    const double endX = 2000, endY = 1000;
    auto repaint = [&](const TDMatEllipse& geometry, int* endsShown) {
        Fixture f(QSize(640, 480));
        auto* ellipse = new TDVecEllipse;
        ellipse->SetGeometry(geometry);
        f.model.AddObject(ellipse);
        f.view.SetPageColor(0xFFFFFF);
        // The counter keeps running across repaints, so the work of this run is the difference
        // from here.
        const uint64_t before = ellipse_walk::stepsTaken;
        for (const double zoom : {1.0, 4.0, 20.0}) {
            f.view.SetZoom(nullptr, zoom);
            f.view.ScrollToPageOrigin();
            f.view.Paint();
            // Ink at the end, or a pixel beside it (where the circle's rounding puts it).
            TDGraphicEngineScreen& e = f.view.Engine();
            const int x = e.WorldToDeviceX(endX), y = e.WorldToDeviceY(endY);
            bool ink = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx)
                    ink = ink || QColor(f.surface.Image().pixel(x + dx, y + dy)) == Qt::black;
            }
            *endsShown += ink ? 1 : 0;
        }
        return ellipse_walk::stepsTaken - before;
    };
    int shown = 0;
    // The circle's centre is one radius left of the end point, so its rightmost point is the one
    // looked at. Its step count is the limit for the long ellipses, whose centres are moved left
    // by 1e9 in the same way.
    const uint64_t small = repaint(TDMatEllipse{endX - 10000, endY, 10000, 10000, 0}, &shown);
    EXPECT_EQ(shown, 3);
    for (const double height : {10.0, 20.0}) {
        SCOPED_TRACE(height);
        shown = 0;
        EXPECT_LE(repaint(TDMatEllipse{endX - 1e9, endY, 1e9, height, 0}, &shown), small);
        EXPECT_EQ(shown, 3);
    }
}

// A page partly scrolled out of the client leaves no background stripe at the top edge.
TEST(VecView, PageAboveTheClientFillsNoStray) {
    Fixture f(QSize(120, 90), 200000, 200000);
    f.view.SetBackgroundColor(0x202020);
    f.view.SetPageColor(0xFFFFFF);
    f.view.Scroll(false, 5, 200);
    f.view.Scroll(true, 5, 200);
    f.view.Paint();
    // The page corner is about 162 pixels outside the client to the left and above, so both the
    // top row and the left column must show page colour.
    EXPECT_EQ(QColor(f.surface.Image().pixel(60, 0)), QColor(255, 255, 255));
    EXPECT_EQ(QColor(f.surface.Image().pixel(0, 45)), QColor(255, 255, 255));
}

// A damaged file's page far beyond what the view can scroll to is held at the ends of its range:
// the view paints it as a page reaching beyond every edge, at any zoom, with the grid shown.
TEST(VecView, APageBeyondTheViewsRangeIsPaintedAsReachingPastTheEdges) {
    // These lengths in micrometres do not fit a 32-bit integer. The negative one puts the top left
    // corner far out as well, so the page reaches past the client on all sides.
    for (const double edge : {4e199, 3e9, -3e9}) {
        SCOPED_TRACE(edge);
        Fixture f(QSize(120, 90), std::fabs(edge), std::fabs(edge));
        f.model.SetTopLeft(TDMatPoint(std::min(edge, 0.0), std::min(edge, 0.0)));
        f.view.SetShowGrid(true);
        f.view.SetPageColor(0xFFFFFF);
        for (const double zoom : {1.0, 20.0}) {
            f.view.SetZoom(nullptr, zoom);
            f.view.ScrollToPageOrigin();
            // A width that overflowed or collapsed would fall back to the client's 120 pixels.
            EXPECT_GT(f.view.ScrollArea().width(), 120);
            f.view.Paint();
        }
    }
}

} // namespace
