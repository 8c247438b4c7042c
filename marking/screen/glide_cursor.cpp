#include "marking/screen/glide_cursor.h"

#include "foundation/geometry/rect.h"
#include "marking/screen/editor_sleep.h"
#include "marking/screen/screen_pointer.h"
#include "platform/types/mul_div.h"

int32_t GlideCursor(TDScreenPointer& pointer, TDEditorSleep& sleep, const POINT& start,
                    const POINT& end, int32_t steps, int32_t milliseconds) {
    using rect_detail::Add;
    const int32_t dx = rect_detail::Sub(end.x, start.x);
    const int32_t dy = rect_detail::Sub(end.y, start.y);
    // Leaves at n == steps, so that n never passes the largest steps. Without steps the one
    // position is the end point (the division by no steps would land one pixel before the start).
    for (int32_t n = 0; n <= steps; ++n) {
        if (n > 0)
            sleep.Sleep(milliseconds);
        pointer.SetCursorPos(steps == 0 ? end
                                        : POINT{Add(start.x, platform::MulDiv(dx, n, steps)),
                                                Add(start.y, platform::MulDiv(dy, n, steps))});
        if (n == steps)
            break;
    }
    return Add(steps, 1);
}
