/*
 * Integer helpers that stay defined at the ends of the int32 range, by unsigned or 64-bit
 * arithmetic.
 */
#include "foundation/units/int_math.h"

int32_t PowerOfTen(int n) {
    static constexpr int32_t kPowers[10] = {1,      10,      100,      1000,      10000,
                                            100000, 1000000, 10000000, 100000000, 1000000000};
    return n >= 0 && n <= 9 ? kPowers[n] : -1;
}

int32_t IntSign(int32_t value) {
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

int32_t IntAbs(int32_t value) {
    // Negating as unsigned wraps, where negating INT32_MIN as signed would overflow.
    return value < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(value)) : value;
}

int32_t IntMax(int32_t a, int32_t b) {
    return a > b ? a : b;
}

int32_t RoundToPowerOfTen(int32_t value, int n) {
    if (n == 0)
        return value;
    if (n < 0 || n > 9)
        return 0;
    int64_t step = PowerOfTen(n);
    int64_t v = value;
    int64_t magnitude = v < 0 ? -v : v;
    int64_t rounded = (magnitude + step / 2) / step * step;
    // For 2147483647 and n = 1, rounding gives 2147483650, which does not fit, so one step less,
    // 2147483640, is returned.
    if (rounded > INT32_MAX)
        rounded -= step;
    return static_cast<int32_t>(v < 0 ? -rounded : rounded);
}
