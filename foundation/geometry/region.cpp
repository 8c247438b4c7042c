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
    TDRegion part(rect);
    Subtract(part);
}

void TDRegion::Add(const TDRegion& other) {
    CombineRgn(handle_, handle_, other.handle_, RGN_OR);
}
