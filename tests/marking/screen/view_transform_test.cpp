/*
 * Checks the conversions between micrometres and pixels, first as free functions and then through
 * a TDViewTransform that adds zoom, margin and scroll. Lengths are scaled by zoom in thousandths
 * and by dots per inch, with a separate resolution for each axis. A view then subtracts its
 * origin, which is scroll minus margin, to get a window position. Init has to run before the
 * setters, because it puts zoom, margin and scroll back to their starting values.
 */
#include "marking/screen/view_transform.h"

#include <gtest/gtest.h>

#include <tuple>

// An inch is 25400 micrometres, so pixels are value * zoom * dpi / (1000 * 25400). For example,
// -25400 at zoom 250 and 300 dpi gives -75.
TEST(ViewTransformLengths, MicrometresAndPixelsConvertWithZoomAndResolution) {
    constexpr auto toPixels = UmToPixels;
    constexpr auto toUm = PixelsToUm;
    struct Case {
        // Both directions share one signature, so a single table can drive them; the order of the
        // arguments is value, zoom, dpi.
        int32_t (*convert)(int32_t, int32_t, int32_t);
        int32_t value, zoom, dpi, expected;
    } cases[] = {
        {toPixels, 25400, 1000, 96, 96},
        {toPixels, 25400, 2000, 96, 192},
        {toPixels, 0, 1000, 96, 0},
        // Halves round away from zero.
        {toPixels, 132, 1000, 96, 0}, // 0.4989
        {toPixels, 133, 1000, 96, 1}, // 0.5027
        {toPixels, -133, 1000, 96, -1},
        {toPixels, -25400, 250, 300, -75},
        // A strip 30 m long: the length times the resolution exceeds 32 bits.
        {toPixels, 30000000, 1000, 96, 113386},
        {toPixels, -30000000, 1000, 96, -113386},
        {toPixels, INT32_MAX, 1000, 96, 8116474},
        {toPixels, INT32_MAX, 20000, 600, 1014559203},
        // A result beyond 32 bits is held to the range.
        {toPixels, INT32_MAX, 20000, 6000, INT32_MAX},
        {toPixels, INT32_MIN, 20000, 6000, INT32_MIN},

        {toUm, 96, 1000, 96, 25400},
        {toUm, 192, 2000, 96, 25400},
        {toUm, 1, 1000, 96, 265}, // 264.58
        {toUm, -1, 1000, 96, -265},
        {toUm, 1, 3000, 96, 88}, // 88.19
        // 200 000 pixels at 10 %: the product exceeds 32 bits.
        {toUm, 200000, 100, 96, 529166667},
        {toUm, INT32_MAX, 100, 96, INT32_MAX},
        // No zoom or resolution: nothing to divide by.
        {toUm, 96, 0, 96, 0},
        {toUm, 96, 1000, 0, 0},
    };
    for (const Case& c : cases) {
        // The function pointer tells which direction a failing row belongs to.
        SCOPED_TRACE(testing::Message() << (c.convert == toPixels ? "to pixels " : "to um ")
                                        << c.value << ", zoom " << c.zoom << ", dpi " << c.dpi);
        EXPECT_EQ(c.convert(c.value, c.zoom, c.dpi), c.expected);
    }
}

namespace {

// RECT has no equality operator of its own; a tuple gives the test framework something it can
// compare and print.
std::tuple<LONG, LONG, LONG, LONG> Edges(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// A view through the setters the editors call.
TDViewTransform MakeView(int32_t dpiX, int32_t dpiY, int32_t zoom, TDPoint margin, TDPoint scroll) {
    TDViewTransform view;
    // Init must come first: called after the setters, it would discard the zoom, margin and scroll
    // they stored.
    view.Init(7, nullptr, dpiX, dpiY);
    view.SetZoom(zoom);
    view.SetMarginX(margin.X);
    view.SetMarginY(margin.Y);
    view.SetScrollX(scroll.X);
    view.SetScrollY(scroll.Y);
    return view;
}

} // namespace

TEST(ViewTransformLengths, PointsAndRectanglesTakeEachAxisResolution) {
    const POINT p = UmToPixelsPoint(POINT{25400, 25400}, 1000, 96, 300);
    EXPECT_EQ(p.x, 96);
    EXPECT_EQ(p.y, 300);
    // At half size, x uses 96 dpi and y uses 600. The left edge -25400 becomes -48, and the bottom
    // edge 30000000 becomes 354330.7, rounded to 354331.
    EXPECT_EQ(Edges(UmToPixelsRect(RECT{-25400, 2540, 50800, 30000000}, 500, 96, 600)),
              Edges(RECT{-48, 30, 96, 354331}));
    const POINT q = PixelsToUmPoint(POINT{96, 300}, 1000, 96, 300);
    EXPECT_EQ(q.x, 25400);
    EXPECT_EQ(q.y, 25400);
    EXPECT_EQ(Edges(PixelsToUmRect(RECT{-48, 30, 96, 300}, 500, 96, 600)),
              Edges(RECT{-25400, 2540, 50800, 25400}));
}

TEST(ViewTransform, InitStartsAtTrueSizeWithTheGivenResolution) {
    TDViewTransform view;
    // Values other than the defaults are stored beforehand, so the checks below show that Init
    // itself resets them.
    view.Zoom = 3000;
    view.Margin = {4, 5};
    view.Scroll = {6, 7};
    view.Init(42, nullptr, 120, 144);
    EXPECT_EQ(view.Window, 42u);
    EXPECT_EQ(view.GetZoom(), 1000);
    EXPECT_EQ(view.GetDpiX(), 120);
    EXPECT_EQ(view.GetDpiY(), 144);
    EXPECT_EQ(view.GetScrollX(), 0);
    EXPECT_EQ(view.GetScrollY(), 0);
    // With scroll at 0, an origin of 0 also shows that the margin was cleared.
    EXPECT_EQ(view.GetOriginX(), 0);
    EXPECT_EQ(view.GetOriginY(), 0);
}

// A positive zoom replaces the source's zoom, while zero or a negative value keeps it. Resetting
// the scroll clears the margin too, so the picture's corner lands at window pixel (0, 0).
TEST(ViewTransform, CopiesKeepOrResetScrollAndZoom) {
    const TDViewTransform source = MakeView(96, 192, 2500, {10, 20}, {300, 400});

    struct Case {
        bool resetScroll;
        int32_t zoom;
        int32_t expectedZoom;
        TDPoint margin, scroll;
    } cases[] = {
        {false, 0, 2500, {10, 20}, {300, 400}},
        {false, 750, 750, {10, 20}, {300, 400}},
        {false, -5, 2500, {10, 20}, {300, 400}},
        {true, 0, 2500, {}, {}},
        {true, 4000, 4000, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.resetScroll << " " << c.zoom);
        TDViewTransform copy;
        copy.CopyFrom(source, c.resetScroll, c.zoom);
        EXPECT_EQ(copy.Window, 7u);
        EXPECT_EQ(copy.GetDpiY(), 192);
        EXPECT_EQ(copy.GetZoom(), c.expectedZoom);
        EXPECT_EQ(copy.Margin.X, c.margin.X);
        EXPECT_EQ(copy.Margin.Y, c.margin.Y);
        EXPECT_EQ(copy.Scroll.X, c.scroll.X);
        EXPECT_EQ(copy.Scroll.Y, c.scroll.Y);
    }

    // CopyResetScroll and CopyWithZoom each vary one thing: the first keeps the source's zoom of
    // 2500, the second keeps its scroll.
    TDViewTransform reset;
    reset.CopyResetScroll(source);
    EXPECT_EQ(reset.GetZoom(), 2500);
    EXPECT_EQ(reset.GetOriginX(), 0);
    TDViewTransform zoomed;
    zoomed.CopyWithZoom(source, 500);
    EXPECT_EQ(zoomed.GetZoom(), 500);
    EXPECT_EQ(zoomed.GetScrollY(), 400);
}

TEST(ViewTransform, ZoomOfZeroOrLessIsIgnored) {
    TDViewTransform view;
    // The view has not been through Init here, so this also relies on a new view starting at 1000.
    for (int32_t zoom : {0, -1000, INT32_MIN})
        view.SetZoom(zoom);
    EXPECT_EQ(view.GetZoom(), 1000);
    // 1 is the smallest zoom accepted, one thousandth of true size.
    view.SetZoom(1);
    EXPECT_EQ(view.GetZoom(), 1);
}

TEST(ViewTransform, PicturePointsMoveByMarginMinusScroll) {
    TDViewTransform view = MakeView(96, 300, 2000, {15, -4}, {100, 7});
    view.ScrollByX(20);
    view.ScrollByY(-2);
    EXPECT_EQ(view.GetScrollX(), 120);
    EXPECT_EQ(view.GetScrollY(), 5);
    // The origin is scroll minus margin: 120 - 15 = 105 across and 5 - (-4) = 9 down.
    EXPECT_EQ(view.GetOriginX(), 105);
    EXPECT_EQ(view.GetOriginY(), 9);

    EXPECT_EQ(view.LengthToPixelsX(25400), 192);
    EXPECT_EQ(view.LengthToPixelsY(25400), 600);
    EXPECT_EQ(view.PixelsToLengthX(192), 25400);
    EXPECT_EQ(view.PixelsToLengthY(600), 25400);
    EXPECT_EQ(view.DocToDeviceX(25400), 192 + 15 - 120);
    EXPECT_EQ(view.DocToDeviceY(25400), 600 - 4 - 5);
    // The window pixel at the left edge is the picture's origin pixel.
    EXPECT_EQ(view.DocToDeviceX(view.PixelsToLengthX(view.GetOriginX())), 0);

    // A negative height is kept as it is, not normalised: at double size and 300 dpi, -25400
    // becomes -600, so the bottom lies above the top.
    const TDRect r = view.DocToDeviceRect(TDRect(0, 0, 12700, -25400));
    EXPECT_EQ(r.X, -105);
    EXPECT_EQ(r.Y, -9);
    EXPECT_EQ(r.GetRight(), -105 + 96);
    EXPECT_EQ(r.GetBottom(), -9 - 600);

    // Far out, the move is held to the 32-bit range instead of wrapping.
    view.SetScrollX(INT32_MIN);
    // INT32_MAX micrometres are about 16.2 million pixels at this zoom; subtracting a scroll of
    // INT32_MIN adds 2^31 to that, past the top of the range.
    EXPECT_EQ(view.DocToDeviceX(INT32_MAX), INT32_MAX);
}
