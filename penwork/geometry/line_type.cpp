/*
 * Builds the on and off lengths of a dash pattern from an element length a and a pattern length p.
 * The table is filled in a local copy, with negative lengths set to zero, and handed over only if
 * the pattern has some length. Otherwise the caller gets a solid type and one endless element. The
 * vertex-dot type returns before the table is touched.
 */
#include "penwork/geometry/line_type.h"

#include <climits>

namespace penwork {

namespace {

int32_t Part(double factor, int32_t length) {
    return static_cast<int32_t>(factor * length);
}

// A negative length would step the pen backwards along the line; it counts as no length.
int32_t Length(int64_t v) {
    if (v < 0)
        return 0;
    return v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}

} // namespace

int16_t BuildLineType(LineTypeTable& table, int type, int32_t a, int32_t p) {
    if (type == kVertexDotLineType)
        return kVertexDotLineType;
    LineTypeTable t{};
    auto set = [&t](int i, int64_t on, int64_t off, int repeats) {
        t[i] = {Length(on), Length(off), static_cast<int16_t>(repeats)};
    };
    int64_t a3 = Part(0.3, a);
    int64_t p1 = Part(0.1, p);
    // Type 4 with a = 1000 and p = 2000 gives a dash of 2800 and a gap of 300, then two dots. For
    // types 257 to 262 the last gap takes what remains of p, so the truncated parts still add up
    // to p unless that rest is negative.
    if (type == 2) {
        set(0, Part(0.9, p), a3, 1);
    } else if (type >= 3 && type <= 16) {
        set(0, Part(1.4, p), a3, 1);
        set(1, kDotLength, a3 - kDotLength, type - 2);
    } else if (type == 257) {
        set(0, kDotLength, int64_t(p) - kDotLength, 1);
    } else if (type == 258) {
        set(0, p >> 1, int64_t(p) - (p >> 1), 1);
    } else if (type == 259) {
        set(0, Part(0.7, p), int64_t(p) - Part(0.7, p), 1);
    } else if (type == 260) {
        set(0, Part(0.8, p), p1, 1);
        set(1, kDotLength, int64_t(p) - Part(0.8, p) - p1 - kDotLength, 1);
    } else if (type == 261) {
        set(0, Part(0.7, p), p1, 1);
        set(1, p1, int64_t(p) - Part(0.7, p) - p1 - p1, 1);
    } else if (type == 262) {
        set(0, Part(0.5, p), p1, 1);
        set(1, p1, p1, 1);
        set(2, p1, int64_t(p) - Part(0.5, p) - 4 * p1, 1);
    } else {
        table = LineTypeTable{};
        table[0] = {0, INT32_MAX, 1};
        return kSolidLineType;
    }
    // Summed in 64 bits, since single lengths may reach INT32_MAX; repeats need no multiplying
    // because only zero matters.
    int64_t total = 0;
    for (const LineTypeElement& e : t)
        if (e.repeats > 0)
            total += int64_t(e.on) + e.off;
    if (total == 0) {
        // A pattern without length would never advance along a line.
        table = LineTypeTable{};
        table[0] = {0, INT32_MAX, 1};
        return kSolidLineType;
    }
    table = t;
    return static_cast<int16_t>(type);
}

} // namespace penwork
