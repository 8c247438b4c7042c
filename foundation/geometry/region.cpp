/*
 * Keeps one platform region and changes it in place: each operation writes its result back into
 * the region's own handle, so a handle from GetHandle stays the same until destruction.
 */
#include "foundation/geometry/region.h"

using namespace platform;

TDRegion::TDRegion() : handle_(CreateRectRgn(0, 0, 0, 0)) {}

TDRegion::TDRegion(const TDRect& r)
    : handle_(CreateRectRgn(r.X, r.Y, r.GetRight(), r.GetBottom())) {}

TDRegion::~TDRegion() {
    if (handle_)
        DeleteRgn(handle_);
}

void TDRegion::SetRect(const TDRect& r) {
    SetRectRgn(handle_, r.X, r.Y, r.GetRight(), r.GetBottom());
}

void TDRegion::Subtract(const TDRegion& other) {
    CombineRgn(handle_, handle_, other.handle_, RGN_DIFF);
}

void TDRegion::SubtractRect(const TDRect& rect) {
    // A temporary region; its destructor deletes the handle on return.
    TDRegion part(rect);
    Subtract(part);
}

void TDRegion::SubtractRects(const std::vector<TDRect>& rects) {
    if (rects.empty())
        return;
    std::vector<RECT> corners;
    corners.reserve(rects.size());
    for (const TDRect& r : rects)
        corners.push_back(RECT{r.X, r.Y, r.GetRight(), r.GetBottom()});
    // One region covers all the rectangles, so a single combine suffices; this function owns it
    // and must delete it.
    const HRGN all = CreateRectsRgn(corners.data(), corners.size());
    CombineRgn(handle_, handle_, all, RGN_DIFF);
    DeleteRgn(all);
}

void TDRegion::Add(const TDRegion& other) {
    CombineRgn(handle_, handle_, other.handle_, RGN_OR);
}
