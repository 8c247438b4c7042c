/*
 * Two independent, stateless calculations that treat overflow differently: the alignment offset is
 * worked out in 64 bits, the oriented frame wraps in 32.
 */
#include "foundation/geometry/oriented_frame.h"

#include <algorithm>

int32_t GetAlignOffset(int32_t itemSize, int32_t frameSize, int32_t alignment) {
    const int64_t free = int64_t(frameSize) - itemSize;
    switch (alignment) {
    case kAlignCentre:
        // Half of a difference of two 32-bit values fits 32 bits, so only the end case clamps.
        // Item 10 in frame 5 gives -2.
        return int32_t(free / 2);
    case kAlignEnd:
        return int32_t(std::clamp<int64_t>(free, INT32_MIN, INT32_MAX));
    default:
        return 0;
    }
}

void ComputeOrientedFrame(const RECT& rect, TDOrientedFrame& frame) {
    using rect_detail::Add;
    using rect_detail::Sub;
    const TDRect r(rect);
    const int32_t a = frame.OffsetA;
    const int32_t b = frame.OffsetB;
    switch (frame.Orientation) {
    case 0:
        frame.Frame = TDRect(Add(rect.left, a), Add(rect.top, b), r.Width, r.Height);
        break;
    // For (10, 20, 110, 70) with a = 5, b = 3: origin (13, 65), extent 50 by 100.
    case 1:
        frame.Frame = TDRect(Add(rect.left, b), Sub(rect.bottom, a), r.Height, r.Width);
        break;
    case 2:
        frame.Frame = TDRect(Sub(rect.right, a), Sub(rect.bottom, b), r.Width, r.Height);
        break;
    case 3:
        frame.Frame = TDRect(Sub(rect.right, b), Add(rect.top, a), r.Height, r.Width);
        break;
    default:
        break;
    }
}
