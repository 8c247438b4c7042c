#pragma once

// The pixels of a one-pixel line as the drawing calls set them: from the start point towards the
// end point, one pixel per step along the major axis (x when |dx| >= |dy|), the end pixel left
// out. On the minor axis a step lands on the nearest pixel, halves away from the start. Only the
// steps inside a box are visited, found without walking the ones before, so a line with far-off
// ends costs what its visible part costs. The visitor gets (x, y, step), step counting from 0 at
// the start point, which dotted pens use for their pattern.

#include "platform/types/win_types.h"

#include <QRect>

#include <algorithm>
#include <cstdint>

namespace platform {

namespace thin_line_detail {

__extension__ typedef __int128 Wide;

// Smallest i >= 0 with a*i >= b (a > 0).
inline Wide CeilDiv(Wide b, Wide a) {
    if (b <= 0)
        return -((-b) / a);
    return (b + a - 1) / a;
}

} // namespace thin_line_detail

template <class Visit> void WalkThinLine(POINT from, POINT to, const QRect& box, Visit&& visit) {
    using thin_line_detail::CeilDiv;
    using thin_line_detail::Wide;
    if (box.isEmpty())
        return;
    const int64_t dx = int64_t(to.x) - from.x;
    const int64_t dy = int64_t(to.y) - from.y;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    // Major and minor axis: start, signed direction, length, and the box along each.
    const int64_t major0 = xMajor ? from.x : from.y;
    const int64_t minor0 = xMajor ? from.y : from.x;
    const int64_t dMajor = xMajor ? dx : dy;
    const int64_t dMinor = xMajor ? dy : dx;
    const int sMajor = dMajor < 0 ? -1 : 1;
    const int sMinor = dMinor < 0 ? -1 : 1;
    const int64_t n = dMajor < 0 ? -dMajor : dMajor; // steps, the end pixel left out
    const int64_t m = dMinor < 0 ? -dMinor : dMinor;
    if (n == 0)
        return;
    const int64_t majorLo = xMajor ? box.left() : box.top();
    const int64_t majorHi = xMajor ? box.right() : box.bottom();
    const int64_t minorLo = xMajor ? box.top() : box.left();
    const int64_t minorHi = xMajor ? box.bottom() : box.right();

    // Every step when both ends are inside the box (it is convex); else the steps whose major
    // coordinate is inside it, and of those the steps whose minor coordinate minor0 + sMinor*k(i)
    // is, where k(i) = floor((2*i*m + n) / (2*n)) is the minor offset at step i.
    Wide first = 0;
    Wide last = n - 1;
    if (!box.contains(from.x, from.y) || !box.contains(to.x, to.y)) {
        if (sMajor > 0) {
            first = std::max<Wide>(first, majorLo - major0);
            last = std::min<Wide>(last, majorHi - major0);
        } else {
            first = std::max<Wide>(first, major0 - majorHi);
            last = std::min<Wide>(last, major0 - majorLo);
        }
        const int64_t kLo = sMinor > 0 ? minorLo - minor0 : minor0 - minorHi;
        const int64_t kHi = sMinor > 0 ? minorHi - minor0 : minor0 - minorLo;
        if (kHi < 0 || (m == 0 && kLo > 0))
            return;
        if (m > 0) {
            // k(i) >= kLo <=> 2*i*m >= 2*n*kLo - n;  k(i) <= kHi <=> 2*i*m < 2*n*(kHi + 1) - n.
            if (kLo > 0)
                first = std::max<Wide>(first, CeilDiv(Wide(2) * n * kLo - n, Wide(2) * m));
            last = std::min<Wide>(last, CeilDiv(Wide(2) * n * (kHi + 1) - n, Wide(2) * m) - 1);
        }
    }
    if (first > last)
        return;

    // Incremental walk from the first visible step.
    const int64_t twoN = 2 * n;
    int64_t k = 0;
    int64_t rest = n;
    if (first > 0) {
        const Wide start = Wide(2) * first * m + n;
        k = int64_t(start / twoN);
        rest = int64_t(start % twoN);
    }
    int64_t major = major0 + sMajor * int64_t(first);
    for (int64_t i = int64_t(first); i <= int64_t(last); ++i) {
        const int64_t minor = minor0 + sMinor * k;
        if (xMajor)
            visit(int(major), int(minor), i);
        else
            visit(int(minor), int(major), i);
        major += sMajor;
        rest += 2 * m;
        if (rest >= twoN) {
            rest -= twoN;
            ++k;
        }
    }
}

} // namespace platform
