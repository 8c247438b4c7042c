#pragma once

// The view transform a document editor keeps for its drawing window: the window (which holds the
// caret), the device its text is measured on, the zoom and resolutions that turn micrometres into
// pixels, and the margin and scroll position of the picture in the window.
//
// Lengths and pixels convert with 64-bit intermediates, rounded half away from zero (as MulDiv
// rounds) and held to the 32-bit range, so a strip many metres long converts without wrapping.

#include "foundation/geometry/editor_gdi_resources.h"
#include "foundation/geometry/rect.h"
#include "platform/process/window_messages.h"
#include "platform/types/win_types.h"

#include <cstdint>

class TDDrawingWindow;
class TDRegion;
class TDTextMeasuringDevice;
namespace platform {
class DrawingSurface;
}

// Micrometres to pixels: v × dpi × zoom / 25 400 000 (zoom per mille).
int32_t UmToPixels(int32_t v, int32_t zoom, int32_t dpi);
// Pixels to micrometres: v × 25 400 000 / (zoom × dpi); 0 when zoom × dpi is 0.
int32_t PixelsToUm(int32_t v, int32_t zoom, int32_t dpi);
// The same per coordinate: x with dpiX, y with dpiY. A rectangle's x sides take dpiX, its y sides
// dpiY.
POINT UmToPixelsPoint(const POINT& point, int32_t zoom, int32_t dpiX, int32_t dpiY);
RECT UmToPixelsRect(const RECT& rect, int32_t zoom, int32_t dpiX, int32_t dpiY);
POINT PixelsToUmPoint(const POINT& point, int32_t zoom, int32_t dpiX, int32_t dpiY);
RECT PixelsToUmRect(const RECT& rect, int32_t zoom, int32_t dpiX, int32_t dpiY);

struct TDViewTransform {
    platform::WindowHandle Window = 0;
    // Borrowed; set by the owning editor before editing begins.
    TDTextMeasuringDevice* DeviceContext = nullptr;
    // Per mille: 1000 is true size.
    int32_t Zoom = 1000;
    // Pixels an inch, horizontally and vertically.
    int32_t ResolutionX = 96;
    int32_t ResolutionY = 96;
    // Window pixels between the window's corner and the picture's origin.
    TDPoint Margin;
    // Window pixels the picture is scrolled by.
    TDPoint Scroll;
    // Borrowed: the window the editor draws in and its drawing surface (the window's device
    // context); the drawing operations do nothing without them.
    TDDrawingWindow* DrawingWindow = nullptr;
    platform::DrawingSurface* Surface = nullptr;

    // The window, its device and its resolution (the window's logical dots an inch); zoom 1000,
    // scroll and margins 0.
    void Init(platform::WindowHandle window, TDTextMeasuringDevice* device, int32_t dpiX,
              int32_t dpiY);
    // A copy of source; a zoom of 0 or less keeps the source's; resetScroll clears the scroll
    // and the margins.
    void CopyFrom(const TDViewTransform& source, bool resetScroll, int32_t zoom);
    void CopyResetScroll(const TDViewTransform& source) { CopyFrom(source, true, 0); }
    void CopyWithZoom(const TDViewTransform& source, int32_t zoom) {
        CopyFrom(source, false, zoom);
    }

    int32_t GetZoom() const { return Zoom; }
    // A zoom of 0 or less is ignored.
    void SetZoom(int32_t zoom) {
        if (zoom > 0)
            Zoom = zoom;
    }
    int32_t GetDpiX() const { return ResolutionX; }
    int32_t GetDpiY() const { return ResolutionY; }
    void SetMarginX(int32_t margin) { Margin.X = margin; }
    void SetMarginY(int32_t margin) { Margin.Y = margin; }
    int32_t GetScrollX() const { return Scroll.X; }
    int32_t GetScrollY() const { return Scroll.Y; }
    void SetScrollX(int32_t scroll) { Scroll.X = scroll; }
    void SetScrollY(int32_t scroll) { Scroll.Y = scroll; }
    void ScrollByX(int32_t delta) { Scroll.X = rect_detail::Add(Scroll.X, delta); }
    void ScrollByY(int32_t delta) { Scroll.Y = rect_detail::Add(Scroll.Y, delta); }
    // Scroll minus margin: the picture pixel at the window's left or top edge.
    int32_t GetOriginX() const { return rect_detail::Sub(Scroll.X, Margin.X); }
    int32_t GetOriginY() const { return rect_detail::Sub(Scroll.Y, Margin.Y); }

    int32_t LengthToPixelsX(int32_t length) const { return UmToPixels(length, Zoom, ResolutionX); }
    int32_t LengthToPixelsY(int32_t length) const { return UmToPixels(length, Zoom, ResolutionY); }
    int32_t PixelsToLengthX(int32_t pixels) const { return PixelsToUm(pixels, Zoom, ResolutionX); }
    int32_t PixelsToLengthY(int32_t pixels) const { return PixelsToUm(pixels, Zoom, ResolutionY); }
    // The picture coordinate (micrometres) in window pixels: scaled, then moved by the margin
    // minus the scroll position (held to the 32-bit range).
    int32_t DocToDeviceX(int32_t v) const;
    int32_t DocToDeviceY(int32_t v) const;
    // The rectangle (micrometres) in window pixels, each edge as DocToDeviceX or DocToDeviceY
    // moves it.
    TDRect DocToDeviceRect(const TDRect& rect) const { return TDRect(DocToDeviceRect(this, rect)); }

    // As the member, as platform edges; a null view gives the unscaled edges.
    static RECT DocToDeviceRect(const TDViewTransform* view, const TDRect& rect);

    TDDrawingWindow* GetDrawingWindow() const { return DrawingWindow; }
    platform::DrawingSurface* GetDC() const { return Surface; }
    // The drawing window and its surface.
    void AttachDrawing(TDDrawingWindow* window, platform::DrawingSurface* surface) {
        DrawingWindow = window;
        Surface = surface;
    }

    // Schedules a repaint of the rectangle (micrometres), its corners put in order, in window
    // pixels grown by 2 on every side, without erasing; nothing for an empty rectangle.
    void InvalidateDocRect(const TDRect& rect) const;
    // The drawing operations take window pixels and use the surface's pen and brush
    // (marking/screen/editor_drawing.h). The rectangles draw nothing when empty and have their
    // corners put in order first.
    void DrawRect(const TDRect& rect) const;
    void DrawEdgeFrameRect(const TDRect& rect, const TDEditorPen* pen1,
                           const TDEditorPen* pen2) const;
    // Whether any pixel of the rectangle lies in the clip region.
    bool IsRectVisible(const TDRect& rect) const;
    // Moves to (x1, y1) and draws to (x2, y2).
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void DrawEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) const;
    // Fills with the current brush whatever the raster operation.
    void PatFillRect(const TDRect& rect) const;
    // Fills the region with the current brush through the raster operation, each pixel once.
    void PaintRegion(const TDRegion& region) const;
    // A copy of the region becomes the clip; Reset draws on the whole surface again.
    void SelectClipRegion(const TDRegion& region) const;
    void ResetClipRegion() const;
};
