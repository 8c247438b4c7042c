#pragma once

// number * numerator / denominator with a 64-bit intermediate, rounded to the nearest integer
// with halves away from zero. -1 when the denominator is 0 or the result does not fit 32 bits.

#include <cstdint>

namespace platform {

constexpr int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator) {
    if (denominator == 0)
        return -1;
    const int64_t product = int64_t(number) * numerator;
    int64_t quotient = product / denominator;
    const int64_t remainder = product % denominator;
    const int64_t absRemainder = remainder < 0 ? -remainder : remainder;
    const int64_t absDenominator = denominator < 0 ? -int64_t(denominator) : denominator;
    if (2 * absRemainder >= absDenominator)
        quotient += (product < 0) == (denominator < 0) ? 1 : -1;
    if (quotient > INT32_MAX || quotient < INT32_MIN)
        return -1;
    return int32_t(quotient);
}

} // namespace platform
