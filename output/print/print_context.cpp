/*
 * Turns micrometres into page pixels edge by edge, so rectangles sharing an edge also share its
 * pixel; on a page 6000 pixels and 254000 micrometres wide, 12700 micrometres become 300 pixels.
 */
#include "output/print/print_context.h"

#include "platform/types/mul_div.h"

int32_t ScaleToDeviceX(const PrintContext& context, int32_t micrometres) {
    return platform::MulDiv64(micrometres, context.HorzRes, context.HorzSize);
}

int32_t ScaleToDeviceY(const PrintContext& context, int32_t micrometres) {
    return platform::MulDiv64(micrometres, context.VertRes, context.VertSize);
}

RECT ScaleRectToDevice(const RECT& micrometres, const PrintContext& context) {
    return RECT{ScaleToDeviceX(context, micrometres.left), ScaleToDeviceY(context, micrometres.top),
                ScaleToDeviceX(context, micrometres.right),
                ScaleToDeviceY(context, micrometres.bottom)};
}
