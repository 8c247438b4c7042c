/*
 * Compares the per-mille scale factors of both axes and lets the smaller one decide.
 */
#include "foundation/geometry/size_fit.h"

#include "platform/types/mul_div.h"

void ScaleSizeToFit(TDSize& result, const TDSize& size, const TDSize& bounds) {
    using platform::MulDiv;
    if (size.Width == 0 || size.Height == 0) {
        result = TDSize(size.Width == 0 ? 0 : bounds.Width, size.Height == 0 ? 0 : bounds.Height);
        return;
    }
    // Size 200 x 100 into 100 x 100: fx = 500, fy = 1000, so the result is 100 x 50.
    const int32_t fx = MulDiv(bounds.Width, 1000, size.Width);
    const int32_t fy = MulDiv(bounds.Height, 1000, size.Height);
    if (fx == fy)
        result = bounds;
    else if (fx < fy)
        result = TDSize(bounds.Width, MulDiv(size.Height, fx, 1000));
    else
        result = TDSize(MulDiv(size.Width, fy, 1000), bounds.Height);
}
