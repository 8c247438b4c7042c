#pragma once

// Units of the plotter driver library. Positions and device vectors are signed 32-bit integers in
// fine units of 1/25600 mm (256 fine units to the 0.01 mm output unit); angles are signed 32-bit
// integers in 1/65536 degree.

#include <cmath>
#include <cstdint>

namespace penwork {

constexpr int32_t kFinePerOutput = 256;
constexpr double kFinePerMm = 25600.0;

constexpr int32_t kAngleUnit = 65536; // one degree
constexpr int32_t kFullTurn = 0x1680000;
constexpr int32_t kHalfTurn = 0xB40000;
constexpr int32_t kQuarterTurn = 0x5A0000;
constexpr int32_t kThreeQuarterTurn = 0x10E0000;

constexpr double kPi = 3.141592653589793;

// The largest magnitude a position may take: a multiple of 256, so that rounding a position to
// whole output units stays inside the int32 range.
constexpr int64_t kMaxFine = 0x7FFFFF00;

// The library's bad-argument result.
constexpr int kBadArgument = -1;

inline double AngleToRadians(double angle) {
    return angle * kPi / (180.0 * kAngleUnit);
}

inline bool FineInRange(int64_t v) {
    return v >= -kMaxFine && v <= kMaxFine;
}

// Truncates toward zero into a fine value; false when the value is not a number or lies beyond
// the fine range.
inline bool TruncateFine(double v, int32_t& out) {
    if (!(v > -static_cast<double>(kMaxFine) - 1.0 && v < static_cast<double>(kMaxFine) + 1.0))
        return false;
    out = static_cast<int32_t>(v);
    return true;
}

// Truncation toward zero for values that are known to be finite; out-of-range values saturate
// instead of being undefined.
inline int32_t TruncateSaturated(double v) {
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

struct PlotPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const PlotPoint&) const = default;
};

struct PlotRect {
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;
    bool operator==(const PlotRect&) const = default;
};

struct UserVector {
    double x = 0.0;
    double y = 0.0;
};

} // namespace penwork
