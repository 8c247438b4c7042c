/*
 * Draws vector shapes, previews, node images and a dotted grid on a DrawingSurface, turning world
 * micrometres into device pixels. A scale and an origin per axis serve both directions, and the
 * zoom, margin and scroll setters rebuild them. Methods that change pen, brush or raster mode take
 * a DeviceStateGuard first, so the caller's settings come back. Previews invert pixels, so an
 * identical second call erases the first. Outline and DevicePolyline leave the surface check to
 * their callers.
 */
#include "view/screen_engine.h"

#include "vector/geometry/ellipse_runs.h"
#include "vector/geometry/geometry_helpers.h"
#include "vector/geometry/point_arrays.h"
#include "view/node_image_list.h"
#include "view/rounded_quad.h"

#include <algorithm>
#include <cmath>

using namespace platform;

namespace {

constexpr double kInchesPerMicrometre = 1.0 / 25400.0;

// Puts the pen, brush, raster operation and background mode back as they were.
class DeviceStateGuard {
public:
    // Construct it before the first Select or Set call, since it copies the settings in force at
    // that moment; the destructor then covers early returns as well.
    explicit DeviceStateGuard(DrawingSurface& s)
        : s_(s), pen_(s.Pen()), brush_(s.Brush()), rop_(s.GetROP2()), bkMode_(s.GetBkMode()) {}
    ~DeviceStateGuard() {
        s_.SelectPen(pen_);
        s_.SelectBrush(brush_);
        s_.SetROP2(rop_);
        s_.SetBkMode(bkMode_);
    }
    DeviceStateGuard(const DeviceStateGuard&) = delete;
    DeviceStateGuard& operator=(const DeviceStateGuard&) = delete;

private:
    DrawingSurface& s_;
    SurfacePen pen_;
    SurfaceBrush brush_;
    int rop_;
    int bkMode_;
};

// The preview style: inverting, gaps of the dotted pen left alone.
void SelectPreview(DrawingSurface& s, int rop, const SurfacePen& pen) {
    s.SetROP2(rop);
    s.SetBkMode(TRANSPARENT);
    s.SelectPen(pen);
}

constexpr SurfaceBrush kHollowBrush{BS_HOLLOW, RGB(255, 255, 255)};

} // namespace

TDGraphicEngineScreen::TDGraphicEngineScreen(DrawingSurface* surface, int resolutionX,
                                             int resolutionY)
    : surface_(surface), resolutionX_(resolutionX), resolutionY_(resolutionY) {
    Recompute();
}

void TDGraphicEngineScreen::Recompute() {
    cornerX_ = 0 - marginX_;
    cornerY_ = 0 - marginY_;
    // Micrometres per pixel: 96 dots per inch at zoom 1 gives 25400 / 96, about 264.58, and zoom 2
    // half that.
    scaleX_ = 1 / (resolutionX_ * kInchesPerMicrometre * zoom_);
    scaleY_ = 1 / (resolutionY_ * kInchesPerMicrometre * zoom_);
    // Scroll counts pixels, so the new scales must come first. With a margin of 1000, a scroll of
    // 96 and 264.58 micrometres per pixel, the origin is -1000 + 25400 = 24400, the world x shown
    // at device 0.
    originX_ = cornerX_ + scrollX_ * scaleX_;
    originY_ = cornerY_ + scrollY_ * scaleY_;
}

int32_t TDGraphicEngineScreen::WorldToDeviceX(double x) {
    return RoundToInt((x - originX_) / scaleX_);
}
int32_t TDGraphicEngineScreen::WorldToDeviceY(double y) {
    return RoundToInt((y - originY_) / scaleY_);
}
int32_t TDGraphicEngineScreen::WorldToDeviceXi(int32_t x) {
    return WorldToDeviceX(double(x));
}
int32_t TDGraphicEngineScreen::WorldToDeviceYi(int32_t y) {
    return WorldToDeviceY(double(y));
}
int32_t TDGraphicEngineScreen::WorldLengthToDeviceX(double length) {
    return RoundToInt(length / std::fabs(scaleX_));
}
int32_t TDGraphicEngineScreen::WorldLengthToDeviceY(double length) {
    return RoundToInt(length / std::fabs(scaleY_));
}
int32_t TDGraphicEngineScreen::WorldLengthToDeviceXi(int32_t length) {
    return WorldLengthToDeviceX(double(length));
}
int32_t TDGraphicEngineScreen::WorldLengthToDeviceYi(int32_t length) {
    return WorldLengthToDeviceY(double(length));
}
double TDGraphicEngineScreen::DeviceToWorldX(int32_t x) {
    return x * scaleX_ + originX_;
}
double TDGraphicEngineScreen::DeviceToWorldY(int32_t y) {
    return y * scaleY_ + originY_;
}
double TDGraphicEngineScreen::DeviceLengthToWorldX(int32_t length) {
    return std::fabs(scaleX_) * length;
}
double TDGraphicEngineScreen::DeviceLengthToWorldY(int32_t length) {
    return std::fabs(scaleY_) * length;
}

// Rounds to whole micrometres before the pixel rounding, unlike DevicePolyline, so the two can
// differ by a pixel for the same point.
POINT TDGraphicEngineScreen::ToDevice(const TDMatPoint& world) {
    return POINT{WorldToDeviceXi(RoundToInt(world.X)), WorldToDeviceYi(RoundToInt(world.Y))};
}

void TDGraphicEngineScreen::SetColor(int32_t color) {
    if (color == color_)
        return;
    color_ = color;
    normalPen_ = SurfacePen{PS_SOLID, 1, COLORREF(color)};
}

// Moves the transform at once. An inverted preview already on the surface has to be erased before
// this or a margin or scroll change, because the second drawing would land on other pixels.
void TDGraphicEngineScreen::SetZoom(double zoom) {
    zoom_ = zoom;
    Recompute();
}
void TDGraphicEngineScreen::SetMarginX(double margin) {
    marginX_ = margin;
    Recompute();
}
void TDGraphicEngineScreen::SetMarginY(double margin) {
    marginY_ = margin;
    Recompute();
}
void TDGraphicEngineScreen::SetScrollX(int32_t scroll) {
    scrollX_ = scroll;
    Recompute();
}
void TDGraphicEngineScreen::SetScrollY(int32_t scroll) {
    scrollY_ = scroll;
    Recompute();
}
void TDGraphicEngineScreen::ScrollByX(int32_t delta) {
    SetScrollX(scrollX_ + delta);
}
void TDGraphicEngineScreen::ScrollByY(int32_t delta) {
    SetScrollY(scrollY_ + delta);
}

void TDGraphicEngineScreen::SetPickDistance(int32_t pixels) {
    if (pixels >= 0)
        pickDistance_ = pixels;
}

double TDGraphicEngineScreen::GetPickDistanceWorld() {
    // Averages the axes to get one radius: 4 pixels at 96 by 48 dots per inch and zoom 1 are
    // 1058.3 and 2116.7 micrometres, giving 1587.5.
    return (DeviceLengthToWorldX(pickDistance_) + DeviceLengthToWorldY(pickDistance_)) * 0.5;
}

void TDGraphicEngineScreen::DrawEllipse(const TDMatEllipse& ellipse, bool xorMode) {
    if (!surface_)
        return;
    DrawingSurface& s = *surface_;
    DeviceStateGuard guard(s);
    const int cx = WorldToDeviceXi(RoundToInt(ellipse.CenterX));
    const int cy = WorldToDeviceYi(RoundToInt(ellipse.CenterY));
    const int rx = WorldLengthToDeviceXi(RoundToInt(ellipse.RadiusX));
    const int ry = WorldLengthToDeviceYi(RoundToInt(ellipse.RadiusY));
    if (xorMode)
        SelectPreview(s, R2_NOT, previewPen_);
    else
        s.SelectPen(normalPen_);
    // Half the dot size, rounded up. With dotSize_ 5, t is 3: radii 2 and 2 give a filled dot in a
    // 6-pixel box, while radii 2 and 40 are still outlined, because both must be below t.
    const int t = (dotSize_ + 1) / 2;
    if (rx < t && ry < t) {
        s.SelectBrush(SurfaceBrush{BS_SOLID, COLORREF(color_)});
        s.Ellipse(cx - t, cy - t, cx + t, cy + t);
        return;
    }
    // Only the runs of the outline that can show in the clip: an ellipse far larger than the
    // window costs what the window shows.
    const QRect clip = s.ClipArea().boundingRect();
    if (clip.isEmpty())
        return;
    // QRect's right and bottom are the last pixels inside, while RECT's lie one past them, hence
    // the + 1. The width is that of the pen selected above.
    EllipseRunsNearRect(TDMatEllipse{double(cx), double(cy), double(rx), double(ry), ellipse.Angle},
                        RECT{clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1},
                        s.Pen().width,
                        [&s](const POINT* points, int count) { s.Polyline(points, count); });
}

void TDGraphicEngineScreen::DrawLine(const TDMatLine& line, bool xorMode, bool, double penWidth) {
    if (!surface_)
        return;
    DrawingSurface& s = *surface_;
    DeviceStateGuard guard(s);
    // The preview ignores penWidth. Otherwise 0 picks the normal pen, and a world width is held to
    // at least 1 pixel: 100 micrometres at 264.58 per pixel is 0.38 and would round away.
    if (xorMode)
        SelectPreview(s, R2_NOT, previewPen_);
    else if (penWidth == 0)
        s.SelectPen(normalPen_);
    else
        s.SelectPen(
            SurfacePen{PS_SOLID, std::max(WorldLengthToDeviceX(penWidth), 1), COLORREF(color_)});
    const POINT a = ToDevice(line.P1), b = ToDevice(line.P2);
    s.MoveTo(a.x, a.y);
    s.LineTo(b.x, b.y);
}

void TDGraphicEngineScreen::Outline(const TDMatQuad& quad) {
    const POINT p1 = ToDevice(quad.P1);
    surface_->MoveTo(p1.x, p1.y);
    for (const TDMatPoint* p : {&quad.P2, &quad.P3, &quad.P4}) {
        const POINT d = ToDevice(*p);
        surface_->LineTo(d.x, d.y);
    }
    surface_->LineTo(p1.x, p1.y);
}

void TDGraphicEngineScreen::DrawRectangle(const TDMatQuad& quad, bool xorMode, double cornerRadius,
                                          bool) {
    if (!surface_)
        return;
    DrawingSurface& s = *surface_;
    DeviceStateGuard guard(s);
    // The hollow brush keeps the preview from inverting the inside of the rounded shapes. The
    // normal branch keeps the brush already selected on the surface.
    if (xorMode) {
        SelectPreview(s, R2_NOT, previewPen_);
        s.SelectBrush(kHollowBrush);
    } else {
        s.SelectPen(normalPen_);
    }
    if (cornerRadius == 0) {
        Outline(quad);
        return;
    }
    // RoundRect takes the full width and height of the corner ellipse, so the radius is doubled.
    const int32_t diameter = 2 * RoundToInt(cornerRadius);
    TDMatQuad box = quad;
    if (box.NormalizeRect()) {
        const POINT p1 = ToDevice(quad.P1), p3 = ToDevice(quad.P3);
        s.RoundRect(p1.x, p1.y, p3.x, p3.y, WorldLengthToDeviceXi(diameter),
                    WorldLengthToDeviceYi(diameter));
        return;
    }
    // A turned quad keeps its turn: its rounded outline as a polygon, about one piece per pixel
    // of the corner's radius.
    const int radiusPixels =
        std::max(WorldLengthToDeviceXi(diameter), WorldLengthToDeviceYi(diameter)) / 2;
    std::vector<TDMatPoint> outline;
    // A radius of 5000 micrometres at 264.58 per pixel has a diameter of 38 pixels, so 19 pieces
    // per corner and 4 * 20 + 1 = 81 points; the cap of 64 bounds large corners.
    AppendRoundedQuadOutline(quad, RoundToInt(cornerRadius), std::clamp(radiusPixels, 1, 64),
                             outline);
    points_.Clear();
    for (const TDMatPoint& p : outline)
        AppendOutlinePoint(&points_, ToDevice(p).x, ToDevice(p).y);
    s.Polygon(points_.GetItem(0), points_.GetCount());
}

void TDGraphicEngineScreen::DevicePolyline(const TDMatPointArray* points) {
    if (!points || points->GetCount() < 2)
        return;
    points_.Clear();
    for (int i = 0; i < points->GetCount(); ++i) {
        const TDMatPoint* p = points->GetItem(i);
        points_.Add(POINT{WorldToDeviceX(p->X), WorldToDeviceY(p->Y)});
    }
    surface_->Polyline(points_.GetItem(0), points_.GetCount());
}

void TDGraphicEngineScreen::DrawPolyline(const TDMatPointArray* points, bool xorMode) {
    if (!surface_ || !points || points->GetCount() < 2)
        return;
    DeviceStateGuard guard(*surface_);
    // R2_NOTXORPEN gives not (pixel xor pen), so the pen colour matters, unlike R2_NOT. A pixel
    // byte F0 under a black pen turns 0F and the second drawing returns it to F0; a white pen
    // changes nothing.
    if (xorMode)
        SelectPreview(*surface_, R2_NOTXORPEN, previewPen_);
    else
        surface_->SelectPen(normalPen_);
    DevicePolyline(points);
}

// Takes device pixels, not world coordinates, so zoom, margin and scroll have no effect.
void TDGraphicEngineScreen::DrawXorLine(const TDMatLine& deviceLine) {
    if (!surface_)
        return;
    DeviceStateGuard guard(*surface_);
    surface_->SetROP2(R2_NOT);
    surface_->SelectPen(normalPen_);
    surface_->MoveTo(RoundToInt(deviceLine.P1.X), RoundToInt(deviceLine.P1.Y));
    surface_->LineTo(RoundToInt(deviceLine.P2.X), RoundToInt(deviceLine.P2.Y));
}

void TDGraphicEngineScreen::DrawXorPolyline(const TDMatPointArray* points) {
    if (!surface_ || !points || points->GetCount() < 2)
        return;
    DeviceStateGuard guard(*surface_);
    SelectPreview(*surface_, R2_NOTXORPEN, previewPen_);
    DevicePolyline(points);
}

void TDGraphicEngineScreen::DrawXorRectangle(double x1, double y1, double x2, double y2) {
    if (!surface_)
        return;
    DeviceStateGuard guard(*surface_);
    SelectPreview(*surface_, R2_NOT, previewPen_);
    surface_->SelectBrush(kHollowBrush);
    const POINT a = ToDevice(TDMatPoint(x1, y1)), b = ToDevice(TDMatPoint(x2, y2));
    surface_->Rectangle(a.x, a.y, b.x, b.y);
}

void TDGraphicEngineScreen::DrawNodeImage(double x, double y, int8_t kind, bool locked) {
    if (!surface_ || !nodeImages_ || kind == 0)
        return;
    // A locked node uses the image right after the unlocked one: kind 3 draws image 3, or 4 when
    // locked.
    const QImage* image = nodeImages_->Image(locked ? kind + 1 : kind);
    if (!image)
        return;
    surface_->DrawImage(WorldToDeviceX(x) - nodeSize_, WorldToDeviceY(y) - nodeSize_, *image,
                        QRect(0, 0, TDNodeImageList::kImageSize, TDNodeImageList::kImageSize));
}

void TDGraphicEngineScreen::DrawXorFrame(const TDMatQuad& quad) {
    if (!surface_)
        return;
    DeviceStateGuard guard(*surface_);
    SelectPreview(*surface_, R2_NOTXORPEN, framePen_);
    Outline(quad);
}

void TDGraphicEngineScreen::DrawCursorMark(double x, double y) {
    if (!surface_)
        return;
    DeviceStateGuard guard(*surface_);
    surface_->SetROP2(R2_NOT);
    surface_->SetBkMode(TRANSPARENT);
    surface_->SelectPen(normalPen_);
    surface_->SelectBrush(kHollowBrush);
    const int dx = WorldToDeviceX(x), dy = WorldToDeviceY(y), r = hitTolerance_;
    // Corner ellipses as large as the box turn the rounded rectangle into a circle: r = 4 gives an
    // 8 by 8 box with 8 by 8 corners.
    surface_->RoundRect(dx - r, dy - r, dx + r, dy + r, 2 * r, 2 * r);
}

bool TDGraphicEngineScreen::IsQuadVisible(const TDMatQuad& quad) {
    if (!surface_)
        return false;
    TDMatQuad box = quad;
    box.NormalizeRect();
    // The right and bottom edges are exclusive, so the + 1 keeps a quad flattened to a line or a
    // point from giving an empty rectangle.
    const RECT rect{WorldToDeviceX(box.P1.X), WorldToDeviceY(box.P1.Y),
                    WorldToDeviceX(box.P3.X) + 1, WorldToDeviceY(box.P3.Y) + 1};
    return surface_->RectVisible(rect);
}

void TDGraphicEngineScreen::DrawGridDots(int32_t pageWidth, int32_t pageHeight, int32_t spacing,
                                         int32_t divisions, COLORREF color, int32_t minPixels) {
    if (!surface_ || pageWidth < 1 || pageHeight < 1 || spacing < 1 || divisions < 1)
        return;
    // Whole micrometres: a spacing of 10000 in 4 divisions steps by 2500, about 9 pixels at 264.58
    // per pixel, and is dropped if minPixels is 10. More divisions than spacing gives 0 and draws
    // nothing.
    const int32_t step = spacing / divisions;
    if (step < 1 || WorldLengthToDeviceXi(step) < minPixels ||
        WorldLengthToDeviceYi(step) < minPixels)
        return;
    // Device positions inside the image, once per axis: the dots every step and the lines every
    // spacing. Only the multiples whose world position the image can show are visited.
    const QSize size = surface_->Size();
    auto positions = [](int32_t every, int32_t below, int limit, double world0, double world1,
                        auto&& toDevice) {
        std::vector<int> out;
        // Multiples k * every from 1 to the page edge, cut to the image's world range (the bounds
        // held to what an int64 takes, whatever the scale).
        const double lo = std::min(world0, world1) / every, hi = std::max(world0, world1) / every;
        // Written as a negated test because NaN bounds fail every comparison, so lo > hi would let
        // them through.
        if (!(lo <= hi)) // a transform without a scale shows nothing
            return out;
        // Starting at 1 leaves out the page edge at 0. Rounding outwards may admit a multiple just
        // outside the image, which the range test on d removes.
        const int64_t first = int64_t(std::floor(std::clamp(lo, 1.0, 4e9)));
        // The far edge is excluded: a page of 210000 with every 10000 gives 209999 / 10000 = 20,
        // so 200000 is the last. This bound also keeps k * every within int32_t for the cast
        // below.
        const int64_t last = std::min<int64_t>((int64_t(below) - 1) / every,
                                               int64_t(std::ceil(std::clamp(hi, 0.0, 4e9))));
        for (int64_t k = first; k <= last; ++k) {
            const int d = toDevice(int32_t(k * every));
            // The positions run one way, so a pixel reached again follows itself (below one
            // pixel per step): each pixel once.
            if (d >= 0 && d < limit && (out.empty() || out.back() != d))
                out.push_back(d);
        }
        return out;
    };
    auto toX = [this](int32_t w) { return WorldToDeviceXi(w); };
    auto toY = [this](int32_t w) { return WorldToDeviceYi(w); };
    // One pixel beyond the image on both sides, so a multiple that rounds onto an edge pixel is
    // still visited.
    const double x0 = DeviceToWorldX(-1), x1 = DeviceToWorldX(size.width() + 1);
    const double y0 = DeviceToWorldY(-1), y1 = DeviceToWorldY(size.height() + 1);
    const std::vector<int> dotX = positions(step, pageWidth, size.width(), x0, x1, toX);
    const std::vector<int> dotY = positions(step, pageHeight, size.height(), y0, y1, toY);
    const std::vector<int> lineX = positions(spacing, pageWidth, size.width(), x0, x1, toX);
    const std::vector<int> lineY = positions(spacing, pageHeight, size.height(), y0, y1, toY);
    std::vector<POINT> dots;
    dots.reserve(lineY.size() * dotX.size() + lineX.size() * dotY.size());
    for (int y : lineY)
        for (int x : dotX)
            dots.push_back(POINT{x, y});
    for (int x : lineX)
        for (int y : dotY)
            dots.push_back(POINT{x, y});
    surface_->SetPixels(dots.data(), int(dots.size()), color);
}
