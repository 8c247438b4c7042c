#pragma once

// The graphic engine of a window: draws vector geometry on the window's drawing surface and
// holds the window's world-to-pixel transform (zoom, resolution, margins around the page, scroll
// position), its pens and the pixel sizes of interactive editing (node marks, cursor mark, pick
// distance). The surface and the node image list are not owned; the surface lives as long as
// the engine.
//
// Transform: the scroll-area corner is the page corner minus the margins; scale = 25400 /
// (resolution * zoom) micrometres per pixel; the origin (world point at pixel 0) is the corner
// plus scroll * scale. x runs right, y down.
//
// Every drawing call leaves the surface's pen, brush, raster operation and background mode as it
// found them. Previews (xor, rubber bands, cursor mark, selection frame) invert, so drawing one
// twice removes it again.

#include "foundation/containers/array.h"
#include "platform/surface/drawing_surface.h"
#include "vector/geometry/graphic_engine.h"

class TDNodeImageList;

class TDGraphicEngineScreen : public TDGraphicEngine {
public:
    // Resolution in pixels per inch of the surface's window; zoom 1, margins 4,000,000 um (x)
    // and 3,000,000 um (y), scroll 0.
    explicit TDGraphicEngineScreen(platform::DrawingSurface* surface, int resolutionX = 96,
                                   int resolutionY = 96);

    void DrawEllipse(const TDMatEllipse& ellipse, bool xorMode) override;
    void DrawLine(const TDMatLine& line, bool xorMode, bool glyphStroke, double penWidth) override;
    // A rounded rectangle follows the quad: axis-parallel between P1 and P3 when the quad is,
    // turned with it when it is turned.
    void DrawRectangle(const TDMatQuad& quad, bool xorMode, double cornerRadius,
                       bool textFrame) override;
    void DrawPolyline(const TDMatPointArray* points, bool xorMode) override;
    void DrawXorLine(const TDMatLine& deviceLine) override;
    void DrawXorPolyline(const TDMatPointArray* points) override;
    void DrawXorRectangle(double x1, double y1, double x2, double y2) override;
    void DrawNodeImage(double x, double y, int8_t kind, bool locked) override;
    void DrawXorFrame(const TDMatQuad& quad) override;

    int32_t WorldToDeviceX(double x) override;
    int32_t WorldToDeviceY(double y) override;
    int32_t WorldToDeviceXi(int32_t x) override;
    int32_t WorldToDeviceYi(int32_t y) override;
    int32_t WorldLengthToDeviceX(double length) override;
    int32_t WorldLengthToDeviceY(double length) override;
    int32_t WorldLengthToDeviceXi(int32_t length) override;
    int32_t WorldLengthToDeviceYi(int32_t length) override;
    double DeviceToWorldX(int32_t x) override;
    double DeviceToWorldY(int32_t y) override;
    double DeviceLengthToWorldX(int32_t length) override;
    double DeviceLengthToWorldY(int32_t length) override;

    // Rebuilds the normal pen; the preview pen keeps the black it was made with.
    void SetColor(int32_t color) override;
    int32_t GetColor() override { return color_; }
    int32_t GetNodeSize() override { return nodeSize_; }
    void SetNodeSize(int32_t size) override { nodeSize_ = size; }

    void SetZoom(double zoom);
    double GetZoom() const { return zoom_; }
    void SetMarginX(double margin);
    void SetMarginY(double margin);
    double GetMarginX() const { return marginX_; }
    double GetMarginY() const { return marginY_; }
    // Pixel offset of the window's top-left from the scroll-area corner; may be negative.
    void SetScrollX(int32_t scroll);
    void SetScrollY(int32_t scroll);
    void ScrollByX(int32_t delta);
    void ScrollByY(int32_t delta);
    int32_t GetScrollX() const { return scrollX_; }
    int32_t GetScrollY() const { return scrollY_; }
    // Radius of the cursor mark and pick tolerance of hit tests, in pixels.
    int32_t GetHitTolerance() const { return hitTolerance_; }
    // A negative distance is ignored.
    void SetPickDistance(int32_t pixels);
    // The pick distance in micrometres: the mean of its length along x and along y. Creation
    // tools take a shorter drag for none.
    double GetPickDistanceWorld();
    // Whether the quad's device rectangle meets the surface's clip.
    bool IsQuadVisible(const TDMatQuad& quad);
    // An inverted circle of the hit tolerance about the point.
    void DrawCursorMark(double x, double y);
    // Dots every spacing / divisions along grid lines every spacing, inside the page (the lines
    // at 0 and on the page edges left out); nothing when the dot step is below minPixels.
    void DrawGridDots(int32_t pageWidth, int32_t pageHeight, int32_t spacing, int32_t divisions,
                      COLORREF color, int32_t minPixels);
    // The surface is a 32-bit image and shows every colour as it is.
    COLORREF NearestColor(COLORREF color) const { return color; }
    void SetNodeImageList(const TDNodeImageList* list) { nodeImages_ = list; }

private:
    void Recompute();
    POINT ToDevice(const TDMatPoint& world); // rounded, then the integer transforms
    void Outline(const TDMatQuad& quad);     // P1..P4 and back through the integer transforms
    void DevicePolyline(const TDMatPointArray* points); // double transforms, 2 points at least

    platform::DrawingSurface* surface_;
    TDObjArray<POINT> points_{1000}; // device points, reused by every outline
    double originX_ = 0, originY_ = 0;
    double cornerX_ = 0, cornerY_ = 0;
    double scaleX_ = 1, scaleY_ = 1;
    double zoom_ = 1.0;
    int resolutionX_, resolutionY_;
    int32_t nodeSize_ = 3;
    int32_t hitTolerance_ = 5;
    int32_t pickDistance_ = 2;
    double marginX_ = 4000000.0, marginY_ = 3000000.0;
    int32_t scrollX_ = 0, scrollY_ = 0;
    int32_t color_ = 0;
    platform::SurfacePen normalPen_{platform::PS_SOLID, 1, RGB(0, 0, 0)};
    const platform::SurfacePen previewPen_{platform::PS_DOT, 1, RGB(0, 0, 0)};
    const platform::SurfacePen framePen_{platform::PS_SOLID, 3, RGB(191, 191, 191)};
    const TDNodeImageList* nodeImages_ = nullptr;
    int32_t dotSize_ = 6; // an ellipse narrower than this is drawn as a filled dot
};
