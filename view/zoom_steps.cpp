#include "view/zoom_steps.h"

#include <algorithm>

int32_t GetZoomStep(int32_t current, int32_t direction) {
    // Index of the last step not above current; 0 below the first step.
    const auto above = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), current);
    const int64_t from = above == kZoomSteps.begin() ? 0 : (above - kZoomSteps.begin()) - 1;
    const int64_t to = std::clamp<int64_t>(from + direction, 0, int64_t(kZoomSteps.size()) - 1);
    return kZoomSteps[size_t(to)];
}
