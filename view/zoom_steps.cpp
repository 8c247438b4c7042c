#include "view/zoom_steps.h"

#include <algorithm>

int32_t GetZoomStep(int32_t current, int32_t direction) {
    // Index of the last step not above current: -1 below the first step, one past the last step
    // from the bound 99999 on.
    constexpr int32_t kBound = 99999;
    const auto above = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), current);
    const int64_t from =
        current >= kBound ? int64_t(kZoomSteps.size()) : int64_t(above - kZoomSteps.begin()) - 1;
    const int64_t to = std::clamp<int64_t>(from + direction, 0, int64_t(kZoomSteps.size()) - 1);
    return kZoomSteps[size_t(to)];
}
