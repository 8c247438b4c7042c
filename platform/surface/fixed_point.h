#pragma once

// The 16.16 fixed-point values of native glyph outlines.

#include <cmath>
#include <cstdint>

namespace platform {

// A value already multiplied by 65536, rounded to the nearest integer with halves away from zero
// (as std::lround rounds) and kept to its low 32 bits, as a 16.16 field holds it. Within 2^62 it
// takes no library call and no branch: adding the largest double below one half, with the
// value's sign, and truncating rounds every double as std::lround does (a half lifts the sum to
// the next integer, anything less stays below it).
inline int32_t RoundToFixed(double scaled) {
    if (!(std::fabs(scaled) < 0x1p62))
        return int32_t(uint32_t(std::lround(scaled)));
    return int32_t(uint32_t(int64_t(scaled + std::copysign(0.49999999999999994, scaled))));
}

} // namespace platform
