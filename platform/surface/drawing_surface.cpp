/*
 * Draws GDI-style shapes into a 32-bit QImage. The drawing calls take pen, brush, raster operation
 * and background from one state value and turn colours into an Ink. Thin lines and plain fills
 * write straight to the image rows; wide pens, curves and polygons are first painted into a
 * coverage mask, so that overlapping parts ink a pixel once. The clip rectangles are derived from
 * the image size and the state's clip, and have to be rebuilt when either changes, because the
 * pixel writers rely on them to stay inside the image. Changed boxes, cut to the clip, go to the
 * update handler.
 */
#include "platform/surface/drawing_surface.h"

#include "platform/surface/thin_line.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace platform {

// A pixel becomes (pixel & keep) ^ flip: copying sets it, the inverting operations flip colour
// bits and never the opaque alpha byte, so applying one twice restores the pixel.
struct DrawingSurface::Ink {
    // Zero for copying, all ones for the inverting operations; FillSpan tells the two apart by
    // this field.
    uint32_t keep;
    uint32_t flip;
    void Apply(uint32_t& pixel) const { pixel = (pixel & keep) ^ flip; }
};

namespace {

constexpr uint32_t kOpaque = 0xff000000u;
constexpr uint32_t kColourBits = 0x00ffffffu;

// A COLORREF has red in its low byte, an RGB32 pixel has blue there, so the two change places:
// 0x000000ff (red) becomes 0x00ff0000.
uint32_t ToRgb(COLORREF color) {
    return (uint32_t(GetRValue(color)) << 16) | (uint32_t(GetGValue(color)) << 8) |
           GetBValue(color);
}

// Ordered(10, 0, 4, 3) gives columns 4..9 and rows 0..2, a box 6 wide and 3 high.
QRect Ordered(int left, int top, int right, int bottom) {
    // left..right-1, top..bottom-1 after putting the corners in order; empty when flat. Far-off
    // sides are brought in to a range a rectangle's size can hold, far outside any image.
    constexpr int kFar = (1 << 30) - 1;
    // Clamping has to come before the subtraction below: the widest result is then 2^31 - 2, which
    // still fits an int.
    left = std::clamp(left, -kFar, kFar);
    right = std::clamp(right, -kFar, kFar);
    top = std::clamp(top, -kFar, kFar);
    bottom = std::clamp(bottom, -kFar, kFar);
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    if (right == left || bottom == top)
        return QRect();
    return QRect(left, top, right - left, bottom - top);
}

// Pens are held to a width the coordinates' range leaves room for.
constexpr int kWidestPen = 1 << 29;

// Mask values of the shapes rasterised through the painter.
constexpr uchar kMaskFill = 1;
constexpr uchar kMaskPen = 2;
constexpr uchar kMaskGap = 3; // the gaps of a dotted pen on an opaque background

// For shapes that the painter draws completely, so that MaskShape has nothing to add to the mask
// afterwards.
void NoMark(QImage&, const QRect&) {}

// Where the alternate-pixel pattern stands after a line: one step per pixel of the major axis.
int NextDotPhase(int phase, POINT from, POINT to) {
    // The difference of two 32-bit coordinates can overflow an int, so it is taken in 64 bits.
    const int64_t steps =
        std::max(std::abs(int64_t(to.x) - from.x), std::abs(int64_t(to.y) - from.y));
    // Only the parity counts: a line from (0,0) to (5,2) takes 5 steps, so phase 0 becomes 1 and
    // the next segment starts on a gap.
    return int((phase + steps) & 1);
}

} // namespace

// A field added to SurfaceState has to be compared here too, or states that differ in it count as
// equal.
bool SurfaceState::operator==(const SurfaceState& other) const {
    return pen == other.pen && brush == other.brush && rop == other.rop && bkMode == other.bkMode &&
           bkColor == other.bkColor && brushOrigin.x == other.brushOrigin.x &&
           brushOrigin.y == other.brushOrigin.y && clipped == other.clipped && clip == other.clip &&
           current.x == other.current.x && current.y == other.current.y &&
           dotPhase == other.dotPhase;
}

// An empty size leaves a null image; UpdateClip then yields no rectangles, and the drawing calls
// find nothing to write.
DrawingSurface::DrawingSurface(QSize size) {
    if (size.width() > 0 && size.height() > 0) {
        image_ = QImage(size, QImage::Format_RGB32);
        image_.fill(Qt::white);
    }
    UpdateClip();
}

// Keeps the top left part that old and new size share and makes the rest white. The update is
// reported even when the size stays the same.
void DrawingSurface::Resize(QSize size) {
    if (size.width() <= 0 || size.height() <= 0) {
        image_ = QImage();
    } else if (size != image_.size()) {
        QImage next(size, QImage::Format_RGB32);
        next.fill(Qt::white);
        // A null image has height 0, so nothing is copied when the surface was empty before.
        const int rows = std::min(size.height(), image_.height());
        const int bytes = std::min(size.width(), image_.width()) * 4;
        for (int y = 0; y < rows; ++y)
            std::copy_n(image_.constScanLine(y), bytes, next.scanLine(y));
        image_ = std::move(next);
    }
    // Has to run before Report, which cuts to clipBox_; until here that box still describes the
    // old size.
    UpdateClip();
    Report(image_.rect());
}

void DrawingSurface::SetUpdateHandler(std::function<void(const QRect&)> handler) {
    onUpdate_ = std::move(handler);
}

SurfacePen DrawingSurface::SelectPen(const SurfacePen& pen) {
    return std::exchange(state_.pen, pen);
}

SurfaceBrush DrawingSurface::SelectBrush(const SurfaceBrush& brush) {
    return std::exchange(state_.brush, brush);
}

// Returns the previous operation, or 0 with nothing changed for an operation that InkFor has no
// case for.
int DrawingSurface::SetROP2(int rop) {
    if (rop != R2_NOT && rop != R2_XORPEN && rop != R2_NOTXORPEN && rop != R2_COPYPEN)
        return 0;
    return std::exchange(state_.rop, rop);
}

int DrawingSurface::SetBkMode(int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return std::exchange(state_.bkMode, mode);
}

COLORREF DrawingSurface::SetBkColor(COLORREF color) {
    return std::exchange(state_.bkColor, color);
}

POINT DrawingSurface::SetBrushOrg(POINT origin) {
    return std::exchange(state_.brushOrigin, origin);
}

// A null region takes the clip away; an empty one hides everything.
void DrawingSurface::SelectClipRgn(HRGN region) {
    if (region)
        SetClipArea(RegionArea(region));
    else
        RemoveClip();
}

// An empty area is a valid clip, which is why clipped is a flag of its own and is not derived from
// clip.
void DrawingSurface::SetClipArea(const QRegion& area) {
    state_.clipped = true;
    state_.clip = area;
    UpdateClip();
}

void DrawingSurface::RemoveClip() {
    state_.clipped = false;
    state_.clip = QRegion();
    UpdateClip();
}

// setRects needs disjoint rectangles in a region's own order. UpdateClip takes them from a QRegion
// unchanged, or stores just one, so both hold.
QRegion DrawingSurface::ClipArea() const {
    QRegion area;
    area.setRects(clipRects_.data(), int(clipRects_.size()));
    return area;
}

// A flat rectangle becomes a null QRect in Ordered, which intersects nothing, so the answer is
// false.
bool DrawingSurface::RectVisible(const RECT& rect) const {
    const QRect r = Ordered(rect.left, rect.top, rect.right, rect.bottom);
    return std::any_of(clipRects_.begin(), clipRects_.end(),
                       [&](const QRect& c) { return c.intersects(r); });
}

// Resetting the phase makes the next dotted LineTo begin with a dot; without a move, LineTo
// carries on the pattern of the line before.
POINT DrawingSurface::MoveTo(int x, int y) {
    state_.dotPhase = 0;
    return std::exchange(state_.current, POINT{x, y});
}

void DrawingSurface::RestoreState(const SurfaceState& state) {
    // Compared before the assignment below overwrites the old clip; UpdateClip in turn needs the
    // new one.
    const bool clipChanged = state.clipped != state_.clipped || state.clip != state_.clip;
    state_ = state;
    if (clipChanged)
        UpdateClip();
}

// Establishes what the pixel writers rely on: clipRects_ are disjoint and inside the image, and
// clipBox_ is their bounding box, null when there are none.
void DrawingSurface::UpdateClip() {
    clipRects_.clear();
    const QRect bounds = image_.rect();
    if (!state_.clipped) {
        if (!bounds.isEmpty())
            clipRects_.push_back(bounds);
    } else {
        // The state keeps the clip uncut, so a part beyond the image comes into force when a later
        // Resize makes room for it.
        for (const QRect& r : state_.clip.intersected(bounds))
            clipRects_.push_back(r);
    }
    clipBox_ = QRect();
    for (const QRect& r : clipRects_)
        clipBox_ |= r;
}

// Callers pass the box of the whole shape, so the reported area may include pixels that did not
// change. Nothing is reported when the shape misses the clip box.
void DrawingSurface::Report(const QRect& rect) const {
    const QRect changed = rect & clipBox_;
    if (onUpdate_ && !changed.isEmpty())
        onUpdate_(changed);
}

// R2_NOT ignores the colour. R2_NOTXORPEN shows the pen's own colour on white: red 0xff0000 gives
// flip 0x0000ffff, and 0xffffffff becomes 0xffff0000. R2_XORPEN does so on black.
DrawingSurface::Ink DrawingSurface::InkFor(COLORREF color) const {
    const uint32_t rgb = ToRgb(color);
    switch (state_.rop) {
    case R2_NOT:
        return {~0u, kColourBits};
    case R2_XORPEN:
        return {~0u, rgb};
    case R2_NOTXORPEN:
        return {~0u, ~rgb & kColourBits};
    default:
        return {0u, kOpaque | rgb};
    }
}

bool DrawingSurface::ThinPen() const {
    return state_.pen.width <= 1;
}

// Calls row with a pointer to column 0 of the image line, so that it is indexed by image column,
// and with an inclusive column range. Since the clip rectangles are disjoint, no pixel is visited
// twice, which the inverting inks depend on. Where the area misses a rectangle, the intersection
// is null, with its bottom above its top, and the loop does not run.
template <class Row> void DrawingSurface::EachClippedRow(const QRect& area, Row&& row) {
    // Taken once for all rows: bits() makes a copy first when the image data is shared.
    uchar* const bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    for (const QRect& c : clipRects_) {
        const QRect r = area & c;
        for (int y = r.top(); y <= r.bottom(); ++y)
            row(reinterpret_cast<uint32_t*>(bits + y * stride), y, r.left(), r.right());
    }
}

void DrawingSurface::FillSpan(int left, int top, int right, int bottom, const Ink& ink) {
    // left..right-1 by top..bottom-1.
    const QRect area(QPoint(left, top), QPoint(right - 1, bottom - 1));
    // With keep 0 the old pixel drops out, as (pixel & 0) ^ flip is flip.
    if (ink.keep == 0) {
        // Copying the ink: each row's span is set at once.
        EachClippedRow(area, [&](uint32_t* row, int, int from, int to) {
            if (from <= to)
                std::fill(row + from, row + to + 1, ink.flip);
        });
        return;
    }
    EachClippedRow(area, [&](uint32_t* row, int, int from, int to) {
        for (int x = from; x <= to; ++x)
            ink.Apply(row[x]);
    });
}

// Inks the segments one after the other and carries phase across them, so that dots run on around
// corners. Under an inverting operation, a pixel that two segments cross is inverted twice and
// gets its old colour back. Reporting is left to the caller.
void DrawingSurface::ThinPath(const POINT* points, int count, bool close, int& phase) {
    if (state_.pen.style == PS_NULL || clipRects_.empty())
        return;
    const bool dotted = state_.pen.style == PS_DOT;
    // In OPAQUE mode the gaps take the background colour through the same raster operation; in
    // TRANSPARENT mode they stay untouched.
    const bool gaps = dotted && state_.bkMode == OPAQUE;
    const Ink pen = InkFor(state_.pen.color);
    const Ink gap = InkFor(state_.bkColor);
    const bool oneRect = clipRects_.size() == 1;
    uchar* const bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    auto pixel = [&](int x, int y) -> uint32_t& {
        return reinterpret_cast<uint32_t*>(bits + y * stride)[x];
    };
    auto inClip = [&](int x, int y) {
        return std::any_of(clipRects_.begin(), clipRects_.end(),
                           [&](const QRect& c) { return c.contains(x, y); });
    };
    // Closing adds the segment back to the first point: four corners make four segments closed and
    // three open. The modulo below wraps only on that extra one.
    const int segments = close ? count : count - 1;
    for (int s = 0; s < segments; ++s) {
        const POINT from = points[s];
        const POINT to = points[(s + 1) % count];
        const int base = phase;
        // A lone clip rectangle equals clipBox_, which already bounds the walk, so a solid pen
        // needs no test per pixel.
        if (!dotted && oneRect) {
            WalkThinLine(from, to, clipBox_,
                         [&](int x, int y, int64_t) { pen.Apply(pixel(x, y)); });
        } else {
            WalkThinLine(from, to, clipBox_, [&](int x, int y, int64_t i) {
                if (!oneRect && !inClip(x, y))
                    return;
                // An even sum is a dot, an odd one a gap: with base 1, index 0 falls on a gap.
                if (!dotted || ((base + i) & 1) == 0)
                    pen.Apply(pixel(x, y));
                else if (gaps)
                    gap.Apply(pixel(x, y));
            });
        }
        phase = NextDotPhase(phase, from, to);
    }
}

template <class Paint, class Mark>
void DrawingSurface::MaskShape(QRect box, Paint&& paint, Mark&& mark) {
    // The shape is painted into a coverage mask of the part of its box that may be drawn: the
    // fill first, the outline over it; then each covered pixel takes the brush or the pen once.
    box &= clipBox_;
    // The box is cut to the clip before the mask is allocated, so the mask is never larger than
    // the image, however far the shape extends.
    if (box.isEmpty())
        return;
    QImage mask(box.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    {
        // The block ends the painter before mark writes to the mask's rows directly.
        QPainter painter(&mask);
        // No smoothing and no blending: the pixels must hold exact mask values, since an
        // in-between grey would match none of the comparisons below.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // Shapes are painted in image coordinates; this moves the box's corner to the mask's
        // (0,0).
        painter.translate(-box.left(), -box.top());
        paint(painter);
    }
    mark(mask, box);
    const Ink brush = InkFor(state_.brush.color);
    const Ink pen = InkFor(state_.pen.color);
    const Ink gap = InkFor(state_.bkColor);
    EachClippedRow(box, [&](uint32_t* row, int y, int from, int to) {
        // Shifted so that cover takes image columns as row does: with box.left() 40, cover[40] is
        // the first byte of the mask row.
        const uchar* cover = mask.constScanLine(y - box.top()) - box.left();
        for (int x = from; x <= to; ++x) {
            if (cover[x] == kMaskPen)
                pen.Apply(row[x]);
            else if (cover[x] == kMaskFill)
                brush.Apply(row[x]);
            else if (cover[x] == kMaskGap)
                gap.Apply(row[x]);
        }
    });
    Report(box);
}

namespace {

// The mask value is given as a grey with three equal channels, so that it arrives as the same
// number in the 8-bit mask.
QPen WidePen(int width) {
    return QPen(QBrush(QColor(kMaskPen, kMaskPen, kMaskPen)), std::min(width, kWidestPen),
                Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QBrush FillBrush() {
    return QBrush(QColor(kMaskFill, kMaskFill, kMaskFill));
}

QPolygon ToPolygon(const POINT* points, int count) {
    QPolygon polygon(count);
    for (int i = 0; i < count; ++i)
        polygon[i] = QPoint(points[i].x, points[i].y);
    return polygon;
}

// The points' box grown by a pen's reach, within a box (empty when it misses it); in 64 bits so
// that far-off points cannot overflow it.
QRect PathBox(const POINT* points, int count, int reach, const QRect& within) {
    // Reads the first point unasked, so count must be at least 1; the callers turn away less than
    // 2.
    int64_t left = points[0].x, right = left, top = points[0].y, bottom = top;
    for (int i = 1; i < count; ++i) {
        left = std::min<int64_t>(left, points[i].x);
        right = std::max<int64_t>(right, points[i].x);
        top = std::min<int64_t>(top, points[i].y);
        bottom = std::max<int64_t>(bottom, points[i].y);
    }
    // Points (10,5) and (2,9) with reach 3 within 0..99 give columns 0..13, as -1 is cut to 0, and
    // rows 2..12.
    left = std::max<int64_t>(left - reach, within.left());
    top = std::max<int64_t>(top - reach, within.top());
    right = std::min<int64_t>(right + reach, within.right());
    bottom = std::min<int64_t>(bottom + reach, within.bottom());
    if (within.isEmpty() || left > right || top > bottom)
        return QRect();
    return QRect(QPoint(int(left), int(top)), QPoint(int(right), int(bottom)));
}

// How far a wide pen reaches past its path.
int PenReach(int width) {
    // Half the width plus two spare pixels for rounding: a pen of width 5 gives 4.
    return std::min(width, kWidestPen) / 2 + 2;
}

QRect Grown(const QRect& box, int width) {
    // Boxes from Ordered lie within 2^30 and the reach is at most 2^28 + 2, so the grown corners
    // fit an int.
    const int reach = PenReach(width);
    return box.adjusted(-reach, -reach, reach, reach);
}

} // namespace

void DrawingSurface::LineTo(int x, int y) {
    const POINT path[2] = {state_.current, POINT{x, y}};
    // The position moves even when the null pen draws nothing.
    state_.current = path[1];
    if (state_.pen.style == PS_NULL)
        return;
    if (!ThinPen()) {
        Polyline(path, 2);
        return;
    }
    // The state's phase is passed by reference, so the next LineTo continues the dots where this
    // one stops.
    ThinPath(path, 2, false, state_.dotPhase);
    Report(PathBox(path, 2, 0, clipBox_));
}

void DrawingSurface::Polyline(const POINT* points, int count) {
    if (!points || count < 2 || state_.pen.style == PS_NULL)
        return;
    if (ThinPen()) {
        // Starts its own pattern and leaves the current position and its phase alone.
        int phase = 0;
        ThinPath(points, count, false, phase);
        Report(PathBox(points, count, 0, clipBox_));
        return;
    }
    // Wide pens are drawn solid whatever their style. Going through the mask, a line that crosses
    // itself still inks the crossing once.
    const int width = state_.pen.width;
    MaskShape(
        PathBox(points, count, PenReach(width), clipBox_),
        [&](QPainter& p) {
            p.setPen(WidePen(width));
            p.drawPolyline(ToPolygon(points, count));
        },
        NoMark);
}

void DrawingSurface::Rectangle(int left, int top, int right, int bottom) {
    const QRect box = Ordered(left, top, right, bottom);
    if (box.isEmpty())
        return;
    const bool fill = state_.brush.style == BS_SOLID;
    // QRect's right and bottom are inclusive; r and b are again one past the last pixel.
    const int l = box.left(), t = box.top(), r = box.right() + 1, b = box.bottom() + 1;
    if (state_.pen.style == PS_NULL) {
        // Without a pen the fill alone covers one pixel less across and down.
        if (fill && r - l > 1 && b - t > 1) {
            // For 0,0,10,10 this fills columns and rows 0..8.
            FillSpan(l, t, r - 1, b - 1, InkFor(state_.brush.color));
            Report(box);
        }
        return;
    }
    if (!ThinPen()) {
        const int width = state_.pen.width;
        MaskShape(
            Grown(box, width),
            [&](QPainter& p) {
                if (fill)
                    p.fillRect(box, FillBrush());
                QPen pen = WidePen(width);
                // Replaces WidePen's round joins, which would round off the rectangle's corners.
                pen.setJoinStyle(Qt::MiterJoin);
                p.setPen(pen);
                p.setBrush(Qt::NoBrush);
                // The path runs through the centres of the edge pixels: a box over columns 0..9
                // gives a path from 0.5 to 9.5.
                p.drawRect(QRectF(l + 0.5, t + 0.5, box.width() - 1, box.height() - 1));
            },
            NoMark);
        return;
    }
    // Fills just the inside, so that no pixel takes both brush and pen, which would show under an
    // inverting operation. A box two pixels across has no inside.
    if (fill && r - l > 2 && b - t > 2)
        FillSpan(l + 1, t + 1, r - 1, b - 1, InkFor(state_.brush.color));
    int phase = 0;
    // The run ends one past the last pixel, because the end point is not drawn: columns 0..4 in
    // row 0 go from (0,0) to (5,0). Four corners would pass over the same pixels there and back,
    // and an inverting pen would erase itself.
    if (r - l == 1 || b - t == 1) {
        // A flat outline is one run, each pixel once.
        const POINT run[2] = {{l, t}, {r - 1 + (b - t == 1), b - 1 + (b - t > 1)}};
        ThinPath(run, 2, false, phase);
    } else {
        const POINT corners[4] = {{l, t}, {r - 1, t}, {r - 1, b - 1}, {l, b - 1}};
        ThinPath(corners, 4, true, phase);
    }
    Report(box);
}

// The closed-path counterpart of ThinPath, marking the mask and not the image, so that crossing
// edges and the fill below them still ink a pixel once. The box lies inside clipBox_; the single
// clip rectangles are applied later, when MaskShape reads the mask.
void DrawingSurface::MaskThinPath(QImage& mask, const QRect& box, const POINT* points,
                                  int count) const {
    const bool dotted = state_.pen.style == PS_DOT;
    const bool gaps = dotted && state_.bkMode == OPAQUE;
    int phase = 0;
    for (int s = 0; s < count; ++s) {
        const POINT from = points[s];
        const POINT to = points[(s + 1) % count];
        const int base = phase;
        WalkThinLine(from, to, box, [&](int x, int y, int64_t i) {
            uchar& cover = mask.scanLine(y - box.top())[x - box.left()];
            // A gap in TRANSPARENT mode leaves the mask as it is, so the fill shows between the
            // dots.
            if (!dotted || ((base + i) & 1) == 0)
                cover = kMaskPen;
            else if (gaps)
                cover = kMaskGap;
        });
        phase = NextDotPhase(phase, from, to);
    }
}

// RoundRect cuts the huge corner sizes down to half the box, which turns the rounded corners into
// a full ellipse.
void DrawingSurface::Ellipse(int left, int top, int right, int bottom) {
    RoundRect(left, top, right, bottom, INT32_MAX, INT32_MAX);
}

void DrawingSurface::RoundRect(int left, int top, int right, int bottom, int ellipseWidth,
                               int ellipseHeight) {
    const QRect box = Ordered(left, top, right, bottom);
    const bool fill = state_.brush.style == BS_SOLID;
    const bool outline = state_.pen.style != PS_NULL;
    if (box.isEmpty() || (!fill && !outline))
        return;
    // The outline runs through the centres of the box's edge pixels; corner radii are at most
    // half the box.
    const QRectF path(box.left() + 0.5, box.top() + 0.5, box.width() - 1, box.height() - 1);
    // A 20 by 10 box has a 19 by 9 path; corner sizes 8 and 30 then give rx 4 and ry 4.5.
    // Converting to double before abs keeps INT32_MIN from overflowing.
    const double rx = std::min(std::abs(double(ellipseWidth)) / 2, path.width() / 2);
    const double ry = std::min(std::abs(double(ellipseHeight)) / 2, path.height() / 2);
    const int width = ThinPen() ? 1 : state_.pen.width;
    // A thin outline stays inside the box, while a wide pen spreads to both sides of its path.
    const QRect reach = ThinPen() ? box : Grown(box, width);
    MaskShape(
        reach,
        [&](QPainter& p) {
            if (fill) {
                p.setPen(Qt::NoPen);
                p.setBrush(FillBrush());
                // Inside the outline when there is one, else over the whole box.
                p.drawRoundedRect(outline ? path : QRectF(box), rx, ry);
            }
            if (outline) {
                QPen pen = WidePen(width);
                if (ThinPen())
                    pen.setWidth(0); // cosmetic: one pixel
                p.setPen(pen);
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(path, rx, ry);
            }
        },
        NoMark);
}

void DrawingSurface::Polygon(const POINT* points, int count) {
    if (!points || count < 2)
        return;
    // Two points enclose no area, so they get an outline at most.
    const bool fill = state_.brush.style == BS_SOLID && count >= 3;
    const bool outline = state_.pen.style != PS_NULL;
    if (!fill && !outline)
        return;
    const int width = ThinPen() ? 1 : state_.pen.width;
    const QPolygon polygon = ToPolygon(points, count);
    MaskShape(
        PathBox(points, count, PenReach(width), clipBox_),
        [&](QPainter& p) {
            if (fill) {
                p.setPen(Qt::NoPen);
                p.setBrush(FillBrush());
                // Areas that a self-crossing outline encloses twice stay empty, such as the middle
                // of a five-pointed star.
                p.drawPolygon(polygon, Qt::OddEvenFill);
            }
            // A thin outline is left to MaskThinPath, which walks the same lines as ThinPath and
            // knows the dots.
            if (outline && !ThinPen()) {
                p.setPen(WidePen(width));
                p.setBrush(Qt::NoBrush);
                p.drawPolygon(polygon);
            }
        },
        [&](QImage& mask, const QRect& box) {
            if (outline && ThinPen())
                MaskThinPath(mask, box, points, count);
        });
}

// Sets the colour whatever the raster operation is. With no clip rectangles clipBox_ is null and
// contains no point.
void DrawingSurface::SetPixel(int x, int y, COLORREF color) {
    if (!clipBox_.contains(x, y))
        return;
    if (clipRects_.size() > 1 && std::none_of(clipRects_.begin(), clipRects_.end(),
                                              [&](const QRect& c) { return c.contains(x, y); }))
        return;
    reinterpret_cast<uint32_t*>(image_.bits() + y * image_.bytesPerLine())[x] =
        kOpaque | ToRgb(color);
    // The pixel has passed the clip test, so Report's cutting is not needed.
    if (onUpdate_)
        onUpdate_(QRect(x, y, 1, 1));
}

void DrawingSurface::SetPixels(const POINT* points, int count, COLORREF color) {
    if (!points || count <= 0 || clipRects_.empty())
        return;
    const uint32_t value = kOpaque | ToRgb(color);
    uchar* const bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    const bool oneRect = clipRects_.size() == 1;
    const int l = clipBox_.left(), t = clipBox_.top(), r = clipBox_.right(), b = clipBox_.bottom();
    // Starts inside out, so the first pixel set gives all four limits, and minX stays above maxX
    // when no point lands in the clip. The handler is thus called at most once for the whole
    // batch.
    int minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
    for (int i = 0; i < count; ++i) {
        const int x = points[i].x, y = points[i].y;
        if (x < l || x > r || y < t || y > b)
            continue;
        if (!oneRect && std::none_of(clipRects_.begin(), clipRects_.end(),
                                     [&](const QRect& c) { return c.contains(x, y); }))
            continue;
        reinterpret_cast<uint32_t*>(bits + y * stride)[x] = value;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    if (minX <= maxX)
        Report(QRect(QPoint(minX, minY), QPoint(maxX, maxY)));
}

// Copies the given colour, ignoring brush and raster operation. Unlike Rectangle without a pen, it
// covers the full box: 0,0,10,10 fills columns 0..9.
void DrawingSurface::FillRect(const RECT& rect, COLORREF color) {
    const QRect box = Ordered(rect.left, rect.top, rect.right, rect.bottom);
    if (box.isEmpty())
        return;
    FillSpan(box.left(), box.top(), box.right() + 1, box.bottom() + 1,
             {0u, kOpaque | ToRgb(color)});
    Report(box);
}

// A second call with the same rectangle and clip restores the pixels, as the colour bits are
// flipped back.
void DrawingSurface::InvertRect(const RECT& rect) {
    const QRect box = Ordered(rect.left, rect.top, rect.right, rect.bottom);
    if (box.isEmpty())
        return;
    FillSpan(box.left(), box.top(), box.right() + 1, box.bottom() + 1, {~0u, kColourBits});
    Report(box);
}

void DrawingSurface::DrawImage(int x, int y, const QImage& source, const QRect& part) {
    // The piece left after cutting to the source is what is placed at (x, y).
    const QRect from = part & source.rect();
    if (from.isEmpty())
        return;
    // Format_ARGB32 is not premultiplied, so the colour bits of a masked image can be copied as
    // they are.
    const bool masked = source.hasAlphaChannel();
    const QImage::Format format = masked ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    // A whole image of the form wanted is read in place.
    const QImage pixels = from == source.rect() && source.format() == format
                              ? source
                              : source.copy(from).convertToFormat(format);
    const QRect to(QPoint(x, y), from.size());
    // pixels holds its own reference to the data, so if the source shares it with image_, bits()
    // copies before writing and the rows read here stay unchanged.
    EachClippedRow(to, [&](uint32_t* row, int y, int from, int last) {
        const uint32_t* line =
            reinterpret_cast<const uint32_t*>(pixels.constScanLine(y - to.top()));
        for (int col = from; col <= last; ++col) {
            const uint32_t p = line[col - to.left()];
            // Alpha is a threshold and nothing is blended: 127 leaves the pixel below, 128
            // replaces it.
            if (!masked || qAlpha(p) >= 128)
                row[col] = kOpaque | (p & kColourBits);
        }
    });
    Report(to);
}

} // namespace platform
