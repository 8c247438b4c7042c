/*
 * Shows a model's page on a surface through the screen engine, which holds the zoom, the scroll
 * position and the margins. Setters and scrolling change state and then call the invalidate
 * handler; page, grid and objects are drawn later, in Paint. The cursor mark is the exception: it
 * goes directly onto the surface, and drawing it again at the same place removes it, so mark_ and
 * markShown_ have to match what is on the surface.
 */
#include "view/vector_view.h"

#include "platform/input/input_codes.h"
#include "vector/geometry/geometry_helpers.h"
#include "vector/model/vec_model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace platform;

namespace {

constexpr int32_t kOriginOffset = -5000; // page corner 5 mm from the client's top-left

} // namespace

TDVecView::TDVecView(DrawingSurface* surface, int resolutionX, int resolutionY)
    : surface_(surface), engine_(surface, resolutionX, resolutionY) {
    engine_.SetPickDistance(2);
    backgroundBrush_ = engine_.NearestColor(backgroundColor_);
    pageBrush_ = engine_.NearestColor(pageColor_);
}

void TDVecView::SetModel(const TDVecModel* model) {
    model_ = model;
    Invalidate();
}

void TDVecView::Invalidate() {
    if (invalidate_)
        invalidate_();
}

void TDVecView::SetNodeImages(const TDNodeImageList* list) {
    engine_.SetNodeImageList(list);
    Invalidate();
}

void TDVecView::SetMarginX(int32_t margin) {
    engine_.SetMarginX(margin);
    Invalidate();
}

void TDVecView::SetMarginY(int32_t margin) {
    engine_.SetMarginY(margin);
    Invalidate();
}

void TDVecView::SetGridSpacing(int32_t spacing) {
    if (spacing < 0 || spacing == gridSpacing_)
        return;
    gridSpacing_ = spacing;
    Invalidate();
}

// Zero is refused because Snap divides by this value. It starts at 0, which leaves positions
// unsnapped until a count is set.
void TDVecView::SetGridDivisions(int32_t divisions) {
    if (divisions <= 0 || divisions == gridDivisions_)
        return;
    gridDivisions_ = divisions;
    Invalidate();
}

void TDVecView::SetGridMinPixels(int32_t pixels) {
    if (pixels < 0 || pixels == gridMinPixels_)
        return;
    gridMinPixels_ = pixels;
    Invalidate();
}

void TDVecView::SetShowGrid(bool show) {
    if (show == showGrid_)
        return;
    showGrid_ = show;
    Invalidate();
}

// The border brush is kept but reaches no pixel: the outline is drawn with the current pen.
void TDVecView::SetBorderColor(COLORREF color) {
    if (color == borderColor_)
        return;
    borderColor_ = color;
    Invalidate();
}

void TDVecView::SetBackgroundColor(COLORREF color) {
    if (color == backgroundColor_)
        return;
    backgroundColor_ = color;
    backgroundBrush_ = engine_.NearestColor(color);
    Invalidate();
}

void TDVecView::SetPageColor(COLORREF color) {
    if (color == pageColor_)
        return;
    pageColor_ = color;
    pageBrush_ = engine_.NearestColor(color);
    Invalidate();
}

void TDVecView::SetOriginMarkState(bool set) {
    originMarkState_ = set;
    Invalidate();
}

void TDVecView::SetCursorShape(int slot, uint16_t id) {
    if (slot >= 0 && slot < kCursorSlots)
        cursors_[size_t(slot)] = id;
}

uint16_t TDVecView::GetCursorShape(int slot) const {
    return slot >= 0 && slot < kCursorSlots ? cursors_[size_t(slot)] : 0;
}

void TDVecView::SetCursor(int slot) {
    if (slot < 0 || slot >= kCursorSlots)
        return;
    cursorSlot_ = slot;
    if (slot != 0 && markShown_) {
        engine_.DrawCursorMark(mark_.X, mark_.Y);
        markShown_ = false;
    }
}

namespace {

// A value held within the range of int32_t.
int32_t Held(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// A page edge of the model in whole micrometres, moved by the margin; a page beyond the range of
// the view (a damaged file's) is held at its end.
int32_t PageEdge(double edge, int32_t margin) {
    return Held(int64_t(TruncateToInt(edge)) + margin);
}

// Device coordinates held far outside any surface, with room for the frame and the origin cross
// around the page.
constexpr int32_t kFarDevice = 1 << 30;

int32_t HeldFar(int32_t value) {
    return std::clamp(value, -kFarDevice, kFarDevice);
}

} // namespace

TDVecView::PageRect TDVecView::DevicePage() {
    const TDMatPoint tl = model_ ? model_->GetTopLeft() : TDMatPoint();
    const TDMatPoint br = model_ ? model_->GetBottomRight() : TDMatPoint();
    // The 1 added makes right and bottom exclusive: a page whose corners fall on device columns
    // 100 and 500 gets right 501.
    return PageRect{HeldFar(engine_.WorldToDeviceX(tl.X)), HeldFar(engine_.WorldToDeviceY(tl.Y)),
                    HeldFar(engine_.WorldToDeviceX(br.X)) + 1,
                    HeldFar(engine_.WorldToDeviceY(br.Y)) + 1};
}

QSize TDVecView::ScrollArea() {
    double left = 0, top = 0, right = 0, bottom = 0;
    if (model_) {
        left = model_->GetTopLeft().X;
        top = model_->GetTopLeft().Y;
        right = model_->GetBottomRight().X;
        bottom = model_->GetBottomRight().Y;
    }
    const auto mx = int32_t(engine_.GetMarginX()), my = int32_t(engine_.GetMarginY());
    // The page is widened by the margin on both sides: edges 0 and 210000 with a margin of 5000
    // become -5000 and 215000. The subtraction runs in 64 bits, since two ends near opposite
    // limits of int32_t differ by more than it can hold.
    const int width = Held(int64_t(engine_.WorldToDeviceXi(PageEdge(right, mx))) -
                           engine_.WorldToDeviceXi(PageEdge(left, -mx)));
    const int height = Held(int64_t(engine_.WorldToDeviceYi(PageEdge(bottom, my))) -
                            engine_.WorldToDeviceYi(PageEdge(top, -my)));
    const QSize client = surface_->Size();
    return QSize(std::max(width, client.width()), std::max(height, client.height()));
}

void TDVecView::ClampScroll() {
    const QSize area = ScrollArea(), client = surface_->Size();
    auto clamped = [](int32_t scroll, int areaSize, int clientSize) {
        scroll = std::max(scroll, 0);
        // A scroll of 700 with a client of 400 and an area of 1000 reaches 1100, so it is pulled
        // back to 600.
        if (scroll + clientSize > areaSize)
            scroll = std::max(areaSize - clientSize, 0);
        return scroll;
    };
    const int32_t x = clamped(engine_.GetScrollX(), area.width(), client.width());
    const int32_t y = clamped(engine_.GetScrollY(), area.height(), client.height());
    // No repaint is asked for when nothing moved, so SetZoom and ScrollToPageOrigin have to call
    // Invalidate themselves.
    if (x == engine_.GetScrollX() && y == engine_.GetScrollY())
        return;
    engine_.SetScrollX(x);
    engine_.SetScrollY(y);
    Invalidate();
}

void TDVecView::ClientResized(QSize oldSize) {
    const QSize client = surface_->Size();
    // Only a larger client shortens the scroll range; after shrinking, the old position is still
    // inside it.
    if (client.width() > oldSize.width() || client.height() > oldSize.height())
        ClampScroll();
}

void TDVecView::Scroll(bool vertical, int code, int track) {
    const QSize area = ScrollArea(), client = surface_->Size();
    const int n = vertical ? client.height() : client.width();
    const int margin = n * 100 / 1000;
    const int line = std::max((n - margin) / 8, 1), page = n - margin;
    const int maximum = (vertical ? area.height() : area.width()) - n;
    const int32_t old = vertical ? engine_.GetScrollY() : engine_.GetScrollX();
    int32_t pos = old;
    switch (code) {
    case scLineUp:
        pos -= line;
        break;
    case scLineDown:
        pos += line;
        break;
    case scPageUp:
        pos -= page;
        break;
    case scPageDown:
        pos += page;
        break;
    case scTop:
        pos = 0;
        break;
    case scBottom:
        pos = maximum;
        break;
    case scPosition:
    case scTrack:
        pos = track;
        break;
    default:
        return;
    }
    pos = std::max(std::min(pos, maximum), 0);
    if (pos == old)
        return;
    if (vertical)
        engine_.SetScrollY(pos);
    else
        engine_.SetScrollX(pos);
    Invalidate();
}

void TDVecView::SetZoom(const QPoint* point, double zoom) {
    // The negated comparison also turns away NaN, which a test for zoom <= 0 would let through.
    if (zoom == engine_.GetZoom() || !(zoom > 0))
        return;
    const QPoint d = point ? *point : QPoint(0, 0);
    // Finds the world length under the point, then scrolls by how far that length moves under the
    // new zoom. With the point at 100, a scroll of 50 and a doubled zoom, 150 becomes 300
    // (rounding aside), nx is 250 and the scroll grows by 150 to 200, which puts the place back at
    // 100.
    const int32_t sx = d.x() + engine_.GetScrollX(), sy = d.y() + engine_.GetScrollY();
    const auto wx = int32_t(engine_.DeviceLengthToWorldX(sx));
    const auto wy = int32_t(engine_.DeviceLengthToWorldY(sy));
    engine_.SetZoom(zoom);
    const int32_t nx = engine_.WorldLengthToDeviceXi(wx) - engine_.GetScrollX();
    const int32_t ny = engine_.WorldLengthToDeviceYi(wy) - engine_.GetScrollY();
    // Measured after SetZoom, because the area scales with the zoom. An axis on which the page
    // fits is not scrolled here; ClampScroll brings it to 0.
    const QSize area = ScrollArea(), client = surface_->Size();
    if (client.width() < area.width())
        engine_.ScrollByX(nx - d.x());
    if (client.height() < area.height())
        engine_.ScrollByY(ny - d.y());
    ClampScroll();
    Invalidate();
    if (zoomChanged_)
        zoomChanged_();
}

void TDVecView::ScrollToPageOrigin() {
    // The offset's current device position is its distance from the client's edge, so scrolling by
    // that much brings it to 0 unless the clamp holds it back.
    engine_.ScrollByX(engine_.WorldToDeviceXi(kOriginOffset));
    engine_.ScrollByY(engine_.WorldToDeviceYi(kOriginOffset));
    ClampScroll();
    Invalidate();
}

TDMatPoint TDVecView::Snap(TDMatPoint world) const {
    if (!useGrid_ || gridSpacing_ <= 0 || gridDivisions_ <= 0)
        return world;
    // Spacing 10000 with 4 divisions gives a step of 2500: 6300 is 2.52 steps and goes to 7500.
    // Using floor rather than truncation rounds negative positions to the nearest step too, so
    // -6300 goes to -7500.
    const double step = double(gridSpacing_) / gridDivisions_;
    return TDMatPoint(step * std::floor(world.X / step + 0.5),
                      step * std::floor(world.Y / step + 0.5));
}

TDMatPoint TDVecView::ToWorld(QPoint device) {
    return Snap(TDMatPoint(engine_.DeviceToWorldX(device.x()), engine_.DeviceToWorldY(device.y())));
}

TDMatPoint TDVecView::MouseMove(QPoint device) {
    const TDMatPoint world = ToWorld(device);
    if (cursorSlot_ == 0) {
        // The old mark has to be erased before mark_ is overwritten, as the erasing draw needs the
        // old position.
        if (markShown_)
            engine_.DrawCursorMark(mark_.X, mark_.Y);
        mark_ = world;
        engine_.DrawCursorMark(mark_.X, mark_.Y);
        markShown_ = true;
    } else {
        mark_ = world;
    }
    return world;
}

void TDVecView::TimerTick() {
    if (!pointerOver_ || pointerOver_() || cursorSlot_ != 0 || !markShown_)
        return;
    engine_.DrawCursorMark(mark_.X, mark_.Y);
    markShown_ = false;
}

void TDVecView::Paint() {
    if (markShown_)
        engine_.DrawCursorMark(mark_.X, mark_.Y);
    const SurfaceState saved = surface_->SaveState();
    const PageRect page = DevicePage();
    const QSize client = surface_->Size();
    // The surface orders a rectangle's corners; one turned inside out here is empty.
    auto fill = [this](int left, int top, int right, int bottom, COLORREF color) {
        if (left < right && top < bottom)
            surface_->FillRect(RECT{left, top, right, bottom}, color);
    };
    // Background around the page: above, below, left and right of it.
    const int w = client.width(), h = client.height();
    // In a client of 800 by 600 with a page from (100, 50) to (500, 400), these fill rows 0 to 50
    // and 400 to 600 at full width, then columns 0 to 100 and 500 to 800 between them. The min and
    // max calls clip a page scrolled partly out.
    fill(0, 0, w, std::min(page.top, h), backgroundBrush_);
    fill(0, std::max(page.bottom, 0), w, h, backgroundBrush_);
    fill(0, std::max(page.top, 0), std::min(page.left, w), std::min(page.bottom, h),
         backgroundBrush_);
    fill(std::max(page.right, 0), std::max(page.top, 0), w, std::min(page.bottom, h),
         backgroundBrush_);
    fill(page.left + 1, page.top + 1, page.right - 1, page.bottom - 1, pageBrush_);
    surface_->SelectBrush(SurfaceBrush{BS_HOLLOW, 0});
    surface_->Rectangle(page.left, page.top, page.right, page.bottom);
    // Drops the hollow brush before the grid and the objects are drawn; the same saved state is
    // used again below to drop the pen of the cross.
    surface_->RestoreState(saved);
    if (showGrid_ && model_) {
        const TDMatPoint tl = model_->GetTopLeft(), br = model_->GetBottomRight();
        engine_.DrawGridDots(TruncateToInt(br.X - tl.X), TruncateToInt(br.Y - tl.Y), gridSpacing_,
                             gridDivisions_, gridColor_, gridMinPixels_);
    }
    if (objectPainter_)
        objectPainter_();
    else if (model_)
        for (int i = 0; i < model_->GetObjectCount(); ++i)
            model_->GetObject(i)->Draw(&engine_, false);
    surface_->SelectPen(
        SurfacePen{PS_SOLID, 1, originMarkState_ ? RGB(0, 127, 0) : RGB(255, 0, 0)});
    // Two diagonals cross at the page corner: with it at (100, 50) they run from (96, 46) to (105,
    // 55) and from (104, 46) to (95, 55).
    surface_->MoveTo(page.left - 4, page.top - 4);
    surface_->LineTo(page.left + 5, page.top + 5);
    surface_->MoveTo(page.left + 4, page.top - 4);
    surface_->LineTo(page.left - 5, page.top + 5);
    surface_->RestoreState(saved);
    if (markShown_)
        engine_.DrawCursorMark(mark_.X, mark_.Y);
}
