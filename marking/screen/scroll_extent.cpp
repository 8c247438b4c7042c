/*
 * Scales the document rectangle to pixels, then sizes width and height separately with one shared
 * lambda.
 */
#include "marking/screen/scroll_extent.h"

#include "marking/screen/view_transform.h"

#include <algorithm>

void GetScrollExtent(const TDScrollWindowMetrics* window, const RECT* document, RECT* out,
                     int32_t margin, int32_t zoom) {
    if (!out)
        return;
    if (!window) {
        *out = RECT{};
        return;
    }
    if (!document) {
        *out = window->Client;
        return;
    }
    const RECT pixels = UmToPixelsRect(*document, zoom, window->DpiX, window->DpiY);
    auto extent = [margin](LONG low, LONG high, LONG clientLow, LONG clientHigh) {
        // Computed in 64 bits, so large edges cannot overflow before the clamp. A document 300
        // pixels wide with margin 10 grows to 320; in a client area 400 wide the result is 400.
        const int64_t grown = int64_t(high) - low + 2 * int64_t(margin);
        const int64_t client = int64_t(clientHigh) - clientLow;
        return LONG(std::clamp<int64_t>(std::max(grown, client), INT32_MIN, INT32_MAX));
    };
    *out = RECT{0, 0, extent(pixels.left, pixels.right, window->Client.left, window->Client.right),
                extent(pixels.top, pixels.bottom, window->Client.top, window->Client.bottom)};
}
