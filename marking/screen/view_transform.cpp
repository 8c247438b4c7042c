/*
 * Converts between document micrometres and window pixels, and draws through the view's surface.
 * The free functions only scale by zoom and resolution; the view's own conversions also add its
 * margin and subtract its scroll position. InvalidateDocRect takes document coordinates and
 * converts them, whereas the drawing methods pass their coordinates to the surface unconverted.
 * Init or CopyFrom sets up the state that the conversions read.
 */
#include "marking/screen/view_transform.h"

#include "foundation/geometry/region.h"
#include "marking/core/length_scale.h"
#include "marking/screen/drawing_window.h"
#include "marking/screen/editor_drawing.h"
#include "platform/surface/drawing_surface.h"

#include <QRegion>

#include <algorithm>

namespace {

// Zoom counts in thousandths, so 1000 is full size: 25400 micrometres at 96 pixels an inch give
// 25400 * 96 * 1000 / 25400000 = 96 pixels.
constexpr int64_t kMicrometresPerInchPerMille = 25400 * 1000;

int32_t Clamp32(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

int32_t ToPixels(int64_t length, int32_t zoom, int32_t resolution, int32_t margin, int32_t scroll) {
    // The length is held to 32 bits first because UmToPixels takes no more, and the sum is held
    // again afterwards. A length of 96 pixels with margin 10 and scroll 30 lands at 76.
    return Clamp32(int64_t(UmToPixels(Clamp32(length), zoom, resolution)) + margin -
                   int64_t(scroll));
}

// The rectangle with its corners in order; false when it is empty.
bool OrderedRect(const TDRect& rect, RECT& out) {
    // The output is left unset here, so callers must test the result before using it.
    if (rect.IsEmpty())
        return false;
    TDRect ordered = rect;
    ordered.Normalize();
    out = ordered.GetRECT();
    return true;
}

} // namespace

int32_t UmToPixels(int32_t v, int32_t zoom, int32_t dpi) {
    // The product needs 64 bits: 100000000 micrometres times 96 is already 9600000000.
    return ScaleLength(int64_t(v) * dpi, zoom, kMicrometresPerInchPerMille);
}

int32_t PixelsToUm(int32_t v, int32_t zoom, int32_t dpi) {
    // The inverse scaling: 96 pixels at zoom 1000 and 96 pixels an inch give 25400 micrometres.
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

// Assigning a default view first drops everything set earlier, including the surface and the
// drawing window, so those must be set after this call.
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
    // Must follow the assignment, which would otherwise overwrite the new zoom with the source's.
    SetZoom(zoom);
    // The margin is cleared along with the scroll position, so document position 0 falls on pixel
    // 0.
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
    // Without a view the rectangle comes back unscaled.
    if (!view)
        return rect.GetRECT();
    // The far edges are added in 64 bits and converted as positions, not as a scaled width and
    // height. Rectangles that share an edge in the document therefore share it in pixels too,
    // whatever the rounding.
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

void TDViewTransform::InvalidateDocRect(const TDRect& rect) const {
    if (!DrawingWindow || rect.IsEmpty())
        return;
    TDRect ordered = rect;
    ordered.Normalize();
    TDRect pixels(DocToDeviceRect(this, ordered));
    // Takes in 2 more pixels on every side, so drawing that reaches slightly past the converted
    // edges is repainted too: 10 to 20 becomes 8 to 22.
    pixels.Inflate(2, 2);
    DrawingWindow->InvalidateRect(pixels.GetRECT());
}

void TDViewTransform::DrawRect(const TDRect& rect) const {
    RECT ordered;
    if (OrderedRect(rect, ordered))
        ::DrawRect(Surface, ordered);
}

void TDViewTransform::DrawEdgeFrameRect(const TDRect& rect, const TDEditorPen* pen1,
                                        const TDEditorPen* pen2) const {
    RECT ordered;
    // The corners must be in order, since the frame's offsets such as right - 1 count inwards from
    // them.
    if (OrderedRect(rect, ordered))
        DrawEdgeFrame(Surface, ordered, pen1, pen2);
}

bool TDViewTransform::IsRectVisible(const TDRect& rect) const {
    // The rectangle is tested in the surface's coordinates; without a surface nothing counts as
    // visible.
    return Surface && Surface->RectVisible(rect.GetRECT());
}

void TDViewTransform::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    DrawLineDC(Surface, x1, y1, x2, y2);
}

void TDViewTransform::DrawEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
    if (Surface)
        Surface->Ellipse(left, top, right, bottom);
}

void TDViewTransform::PatFillRect(const TDRect& rect) const {
    const RECT edges = rect.GetRECT();
    ::PatFillRect(Surface, &edges);
}

void TDViewTransform::PaintRegion(const TDRegion& region) const {
    if (!Surface)
        return;
    // Only the current brush paints. QRect's right() is the last pixel inside, so of the 2 added
    // below one reaches the outer edge and one makes up for the missing pen: a part over 0 to 9 is
    // passed as 0 to 11.
    const platform::SurfacePen pen = Surface->SelectPen(platform::SurfacePen{platform::PS_NULL});
    // Without a pen a rectangle's fill covers one pixel less across and down.
    for (const QRect& part : platform::RegionArea(region.GetHandle()))
        Surface->Rectangle(part.left(), part.top(), part.right() + 2, part.bottom() + 2);
    Surface->SelectPen(pen);
}

// The clip stays on the surface after this call, limiting later drawing until ResetClipRegion
// removes it or another is selected.
void TDViewTransform::SelectClipRegion(const TDRegion& region) const {
    if (Surface)
        Surface->SelectClipRgn(region.GetHandle());
}

void TDViewTransform::ResetClipRegion() const {
    if (Surface)
        Surface->RemoveClip();
}
