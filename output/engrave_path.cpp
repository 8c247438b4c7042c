/*
 * Builds and transforms engraving paths with the helpers that the path builders share. Micrometre
 * rectangles become step rectangles through a context copied from the scale, borders are appended
 * as travel and stroke points, and a finished path can be flipped along x in place.
 */
#include "output/engrave_path.h"

#include "platform/types/mul_div.h"

#include <algorithm>

EngraveContext MakeEngraveContext(const EngraveScale& scale) {
    EngraveContext context;
    context.LengthX = scale.LengthX;
    context.StepsX = scale.StepsX;
    context.LengthY = scale.LengthY;
    context.StepsY = scale.StepsY;
    return context;
}

void AppendPathPoint(TDEngravePath* path, int32_t x, int32_t y, uint8_t draw) {
    if (!path)
        return;
    if (TDEngravePathSeg* slot = path->AppendSlots(1))
        *slot = TDEngravePathSeg{x, y, draw};
}

void AppendRectBorder(const RECT& rect, TDEngravePath* path, uint8_t edges) {
    AppendPathPoint(path, rect.left, rect.top, 0);
    AppendPathPoint(path, rect.right, rect.top, (edges & kEdgeTop) ? 1 : 0);
    AppendPathPoint(path, rect.right, rect.bottom, (edges & kEdgeRight) ? 1 : 0);
    AppendPathPoint(path, rect.left, rect.bottom, (edges & kEdgeBottom) ? 1 : 0);
    AppendPathPoint(path, rect.left, rect.top, (edges & kEdgeLeft) ? 1 : 0);
}

RECT ScaleRectToSteps(const RECT& um, const EngraveContext& context) {
    using platform::MulDiv;
    const int32_t dx = TravelMicrometres(context.LengthX);
    const int32_t dy = TravelMicrometres(context.LengthY);
    // With 300 mm of travel over 48000 steps the denominator is 300000, so 150000 µm becomes 24000
    // steps.
    return RECT{MulDiv(um.left, context.StepsX, dx), MulDiv(um.top, context.StepsY, dy),
                MulDiv(um.right, context.StepsX, dx), MulDiv(um.bottom, context.StepsY, dy)};
}

int32_t AlignOffset(int32_t size, int32_t space, int alignment) {
    // Negative when the text is larger than its space: size 105 in 100 gives -2 centred and -5 for
    // the far side.
    const int64_t free = int64_t(space) - size;
    const int64_t offset = alignment == 2 ? free / 2 : alignment == 3 ? free : 0;
    return int32_t(std::clamp<int64_t>(offset, INT32_MIN, INT32_MAX));
}

void MirrorPathX(TDEngravePath* path, int32_t width) {
    if (!path)
        return;
    const int n = path->GetCount();
    for (int i = 0; i < n; ++i) {
        TDEngravePathSeg* seg = path->GetItem(i);
        // Unsigned subtraction wraps instead of overflowing a signed integer.
        seg->X = int32_t(uint32_t(width) - uint32_t(seg->X));
    }
}
