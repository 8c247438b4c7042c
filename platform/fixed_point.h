#pragma once

// The 16.16 fixed-point values of native glyph outlines.

#include <cmath>
#include <cstdint>

namespace platform {

// A value already multiplied by 65536, rounded to the nearest integer with halves away from zero
// (as std::lround rounds) and kept to its low 32 bits, as a 16.16 field holds it. Within 2^62 it
// takes no library call and no branch on the direction of the rounding.
inline int32_t RoundToFixed(double scaled) {
    if (!(std::fabs(scaled) < 0x1p62))
        return int32_t(uint32_t(std::lround(scaled)));
    const int64_t whole = int64_t(scaled); // toward zero
    const double rest = scaled - double(whole); // exact
    return int32_t(uint32_t(whole + int64_t(rest >= 0.5) - int64_t(rest <= -0.5)));
}

} // namespace platform
