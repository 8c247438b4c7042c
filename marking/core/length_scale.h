#pragma once

// Lengths between micrometres and device pixels: a * b / c without overflow, rounded half away
// from zero (as MulDiv rounds) and held to the 32-bit range; 0 for c = 0.

#include <cstdint>

inline int32_t ScaleLength(int64_t a, int64_t b, int64_t c) {
    if (c == 0)
        return 0;
    __int128 product = __int128(a) * b;
    const bool negative = (product < 0) != (c < 0);
    if (product < 0)
        product = -product;
    const __int128 divisor = c < 0 ? -__int128(c) : __int128(c);
    __int128 quotient = (product + divisor / 2) / divisor;
    if (negative)
        quotient = -quotient;
    if (quotient > INT32_MAX)
        return INT32_MAX;
    if (quotient < INT32_MIN)
        return INT32_MIN;
    return int32_t(quotient);
}
