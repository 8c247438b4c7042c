#pragma once

// number * numerator / denominator with a wide intermediate, rounded to the nearest integer
// with halves away from zero. -1 when the denominator is 0 or the result does not fit 32 bits.

#include <cstdint>

namespace platform {

// The same for 64-bit factors (a 128-bit product), for coordinates whose product with a device
// resolution passes 32 bits.
constexpr int32_t MulDiv64(int64_t number, int64_t numerator, int64_t denominator) {
    if (denominator == 0)
        return -1;
    const __int128 product = __int128(number) * numerator;
    __int128 quotient = product / denominator;
    const __int128 remainder = product % denominator;
    const __int128 absRemainder = remainder < 0 ? -remainder : remainder;
    const __int128 absDenominator = denominator < 0 ? -__int128(denominator) : denominator;
    if (2 * absRemainder >= absDenominator)
        quotient += (product < 0) == (denominator < 0) ? 1 : -1;
    if (quotient > INT32_MAX || quotient < INT32_MIN)
        return -1;
    return int32_t(quotient);
}

constexpr int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator) {
    return MulDiv64(number, numerator, denominator);
}

} // namespace platform
