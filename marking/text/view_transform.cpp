#include "marking/text/view_transform.h"

#include "marking/core/length_scale.h"

#include <algorithm>

namespace {

constexpr int64_t kMicrometresPerInchPerMille = 25400 * 1000;

int32_t ToPixels(int32_t length, int32_t zoom, int32_t resolution, int32_t margin, int32_t scroll) {
    const int64_t pixels =
        int64_t(ScaleLength(int64_t(length) * resolution, zoom, kMicrometresPerInchPerMille)) +
        margin - scroll;
    return int32_t(std::clamp<int64_t>(pixels, INT32_MIN, INT32_MAX));
}

} // namespace

RECT TDViewTransform::DocToDeviceRect(const TDViewTransform* view, const TDRect& rect) {
    if (!view)
        return rect.GetRECT();
    const int64_t right = int64_t(rect.X) + rect.Width;
    const int64_t bottom = int64_t(rect.Y) + rect.Height;
    auto x = [view](int64_t edge) {
        return ToPixels(int32_t(std::clamp<int64_t>(edge, INT32_MIN, INT32_MAX)), view->Zoom,
                        view->ResolutionX, view->Margin.X, view->Scroll.X);
    };
    auto y = [view](int64_t edge) {
        return ToPixels(int32_t(std::clamp<int64_t>(edge, INT32_MIN, INT32_MAX)), view->Zoom,
                        view->ResolutionY, view->Margin.Y, view->Scroll.Y);
    };
    return RECT{x(rect.X), y(rect.Y), x(right), y(bottom)};
}
