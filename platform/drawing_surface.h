#pragma once

// A drawing surface: a persistent RGB32 image at a window's logical size (device-pixel ratio 1)
// with the device state the drawing code sets, drawn into at any time like a window's own device
// context. Every drawing call reports the rectangle it drew into to the update handler (the
// widget schedules its repaint from it).
//
// Pixel rules: a line leaves out its end pixel; a rectangle, ellipse or rounded rectangle from
// (left, top) to (right, bottom) covers left..right-1 and top..bottom-1. One-pixel lines and
// rectangle outlines are set pixel by pixel (platform/thin_line.h), a dotted pen setting every
// other pixel from each line's start (the pattern runs on through a polyline and through LineTo
// calls after one MoveTo). Wider pens, fills, ellipses, rounded rectangles and polygons are
// rasterised without antialiasing into a coverage mask and applied the same way, each pixel once
// per outline and once per fill, so NOT, XOR and NOT-XOR-pen shapes drawn twice leave the image
// as it was. A pen wider than one pixel is solid whatever its style.
//
// Colours are Windows COLORREF values (red in the low byte). The raster operation applies to
// pens and brushes; SetPixel, FillRect, InvertRect and DrawImage ignore it, as their Windows
// counterparts do.

#include "platform/raster_ops.h"
#include "platform/region.h"
#include "platform/win_types.h"

#include <QImage>
#include <QRect>
#include <QRegion>

#include <functional>
#include <vector>

namespace platform {

// Pen styles.
enum : int { PS_SOLID = 0, PS_DOT = 2, PS_NULL = 5 };
// Brush styles.
enum : int { BS_SOLID = 0, BS_HOLLOW = 1 };
// Background modes: the gaps of a dotted pen are left alone or drawn in the background colour.
enum : int { TRANSPARENT = 1, OPAQUE = 2 };

struct SurfacePen {
    int style = PS_SOLID;
    int width = 1; // pixels; 0 and 1 are the one-pixel pen
    COLORREF color = RGB(0, 0, 0);
    bool operator==(const SurfacePen&) const = default;
};

struct SurfaceBrush {
    int style = BS_SOLID;
    COLORREF color = RGB(255, 255, 255);
    bool operator==(const SurfaceBrush&) const = default;
};

// Everything a drawing call may change and must leave as it found it.
struct SurfaceState {
    SurfacePen pen;
    SurfaceBrush brush;
    int rop = R2_COPYPEN;
    int bkMode = OPAQUE;
    COLORREF bkColor = RGB(255, 255, 255);
    POINT brushOrigin{0, 0};
    bool clipped = false; // false: the whole image
    QRegion clip;
    POINT current{0, 0};
    int dotPhase = 0; // where a dotted pen's pattern stands after the last LineTo
    bool operator==(const SurfaceState& other) const;
};

class DrawingSurface {
public:
    // A white image of the size (empty for a non-positive one).
    explicit DrawingSurface(QSize size = QSize());

    const QImage& Image() const { return image_; }
    QSize Size() const { return image_.size(); }
    // Keeps the pixels that fit; new pixels are white. Reports the whole image.
    void Resize(QSize size);
    // Called with the rectangle of every drawing call that may have changed pixels.
    void SetUpdateHandler(std::function<void(const QRect&)> handler);

    // State; each setter answers the previous value.
    SurfacePen SelectPen(const SurfacePen& pen);
    SurfacePen Pen() const { return state_.pen; }
    SurfaceBrush SelectBrush(const SurfaceBrush& brush);
    SurfaceBrush Brush() const { return state_.brush; }
    // 0 (and no change) for an operation other than R2_NOT, R2_XORPEN, R2_NOTXORPEN and
    // R2_COPYPEN.
    int SetROP2(int rop);
    int GetROP2() const { return state_.rop; }
    // 0 (and no change) for a mode other than TRANSPARENT or OPAQUE.
    int SetBkMode(int mode);
    int GetBkMode() const { return state_.bkMode; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return state_.bkColor; }
    POINT SetBrushOrg(POINT origin);
    POINT GetBrushOrg() const { return state_.brushOrigin; }
    // A copy of the region becomes the clip; null removes the clip.
    void SelectClipRgn(HRGN region);
    void SetClipArea(const QRegion& area);
    void RemoveClip();
    // The pixels drawing may change: the clip within the image.
    QRegion ClipArea() const;
    // Whether any pixel of the rectangle (corners in any order) may be drawn.
    bool RectVisible(const RECT& rect) const;
    // Moves the current point and restarts the dotted pattern; answers the previous point.
    POINT MoveTo(int x, int y);
    POINT CurrentPoint() const { return state_.current; }
    SurfaceState SaveState() const { return state_; }
    void RestoreState(const SurfaceState& state);

    // Drawing with the pen (and brush for the closed shapes) through the raster operation.
    void LineTo(int x, int y);
    void Polyline(const POINT* points, int count);
    void Rectangle(int left, int top, int right, int bottom);
    void Ellipse(int left, int top, int right, int bottom);
    // Corners are quarter ellipses of the given width and height.
    void RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
    // Closed, filled by the alternate (even-odd) rule.
    void Polygon(const POINT* points, int count);

    // Plain pixel writes.
    void SetPixel(int x, int y, COLORREF color);
    void SetPixels(const POINT* points, int count, COLORREF color); // one report for all
    void FillRect(const RECT& rect, COLORREF color);
    void InvertRect(const RECT& rect);
    // Copies part of an image with its top-left at (x, y); in an image with an alpha channel the
    // pixels less than half opaque are left out (masked), the others copied opaque.
    void DrawImage(int x, int y, const QImage& source, const QRect& part);

private:
    struct Ink;
    void UpdateClip();
    void Report(const QRect& rect) const;
    Ink InkFor(COLORREF color) const; // through the raster operation
    bool ThinPen() const;
    // One-pixel pen along the points; closes back to the first when asked.
    void ThinPath(const POINT* points, int count, bool close, int& phase);
    // Calls row(pixels, y, left, right) for every row of the area within the clip (right
    // inclusive), each pixel once.
    template <class Row> void EachClippedRow(const QRect& area, Row&& row);
    void FillSpan(int left, int top, int right, int bottom, const Ink& ink);
    // Paints a shape into a coverage mask (paint), then marks more of it by hand (mark), then
    // applies it to the image.
    template <class Paint, class Mark> void MaskShape(QRect box, Paint&& paint, Mark&& mark);
    // A one-pixel outline set into a mask of the box.
    void MaskThinPath(QImage& mask, const QRect& box, const POINT* points, int count) const;

    QImage image_;
    SurfaceState state_;
    std::vector<QRect> clipRects_; // clip within the image, disjoint
    QRect clipBox_;                // their bounding rectangle
    std::function<void(const QRect&)> onUpdate_;
};

} // namespace platform
