/*
 * Converts between micrometres in the document and pixels in the window. Lengths go through zoom
 * and resolution alone, by way of ScaleLength; positions also get the margin added and the scroll
 * position taken off in ToPixels. Position sums are formed in 64 bits and then clamped to 32, so
 * that far-off edges stop at the limit instead of wrapping round.
 */
#include "marking/text/view_transform.h"

#include "marking/core/length_scale.h"

#include <algorithm>

namespace {

constexpr int64_t kMicrometresPerInchPerMille = 25400 * 1000;

int32_t Clamp32(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// An inch, 25400, at zoom 1000 and 96 pixels an inch gives 96; with margin 10 and scroll 30 the
// result is 76.
int32_t ToPixels(int64_t length, int32_t zoom, int32_t resolution, int32_t margin, int32_t scroll) {
    return Clamp32(int64_t(UmToPixels(Clamp32(length), zoom, resolution)) + margin -
                   int64_t(scroll));
}

} // namespace

int32_t UmToPixels(int32_t v, int32_t zoom, int32_t dpi) {
    return ScaleLength(int64_t(v) * dpi, zoom, kMicrometresPerInchPerMille);
}

// Zoom and dpi form the divisor here. Rounding makes the way back inexact: 100 micrometres are 0
// pixels at true size and 96 dpi.
int32_t PixelsToUm(int32_t v, int32_t zoom, int32_t dpi) {
    return ScaleLength(v, kMicrometresPerInchPerMille, int64_t(zoom) * dpi);
}

POINT UmToPixelsPoint(const POINT& point, int32_t zoom, int32_t dpiX, int32_t dpiY) {
    return POINT{UmToPixels(point.x, zoom, dpiX), UmToPixels(point.y, zoom, dpiY)};
}

RECT UmToPixelsRect(const RECT& rect, int32_t zoom, int32_t dpiX, int32_t dpiY) {
    return RECT{UmToPixels(rect.left, zoom, dpiX), UmToPixels(rect.top, zoom, dpiY),
                UmToPixels(rect.right, zoom, dpiX), UmToPixels(rect.bottom, zoom, dpiY)};
}

POINT PixelsToUmPoint(const POINT& point, int32_t zoom, int32_t dpiX, int32_t dpiY) {
    return POINT{PixelsToUm(point.x, zoom, dpiX), PixelsToUm(point.y, zoom, dpiY)};
}

RECT PixelsToUmRect(const RECT& rect, int32_t zoom, int32_t dpiX, int32_t dpiY) {
    return RECT{PixelsToUm(rect.left, zoom, dpiX), PixelsToUm(rect.top, zoom, dpiY),
                PixelsToUm(rect.right, zoom, dpiX), PixelsToUm(rect.bottom, zoom, dpiY)};
}

void TDViewTransform::Init(platform::WindowHandle window, TDTextMeasuringDevice* device,
                           int32_t dpiX, int32_t dpiY) {
    *this = TDViewTransform();
    Window = window;
    DeviceContext = device;
    ResolutionX = dpiX;
    ResolutionY = dpiY;
}

void TDViewTransform::CopyFrom(const TDViewTransform& source, bool resetScroll, int32_t zoom) {
    *this = source;
    // Comes after the assignment, which would otherwise bring back the source's zoom.
    SetZoom(zoom);
    if (resetScroll) {
        Margin = TDPoint();
        Scroll = TDPoint();
    }
}

int32_t TDViewTransform::DocToDeviceX(int32_t v) const {
    return ToPixels(v, Zoom, ResolutionX, Margin.X, Scroll.X);
}

int32_t TDViewTransform::DocToDeviceY(int32_t v) const {
    return ToPixels(v, Zoom, ResolutionY, Margin.Y, Scroll.Y);
}

RECT TDViewTransform::DocToDeviceRect(const TDViewTransform* view, const TDRect& rect) {
    if (!view)
        return rect.GetRECT();
    // The edges are scaled, not the width: at true size and 96 dpi, 100 to 200 becomes 0 to 1,
    // while a width of 100 alone would round to 0. Rectangles that share an edge thus also share
    // its pixel.
    const int64_t right = int64_t(rect.X) + rect.Width;
    const int64_t bottom = int64_t(rect.Y) + rect.Height;
    auto x = [view](int64_t edge) {
        return ToPixels(edge, view->Zoom, view->ResolutionX, view->Margin.X, view->Scroll.X);
    };
    auto y = [view](int64_t edge) {
        return ToPixels(edge, view->Zoom, view->ResolutionY, view->Margin.Y, view->Scroll.Y);
    };
    return RECT{x(rect.X), y(rect.Y), x(right), y(bottom)};
}
