#pragma once

// Line types: the element table of dashes and gaps that the geometry engine steps through.

#include <array>
#include <cstdint>

namespace penwork {

struct LineTypeElement {
    int32_t on = 0;
    int32_t off = 0;
    int16_t repeats = 0; // 0 ends the table
};

constexpr int16_t kSolidLineType = 1;
constexpr int16_t kVertexDotLineType = 256;
constexpr int32_t kDotLength = 512; // 0.02 mm

// Up to four elements and the terminator.
using LineTypeTable = std::array<LineTypeElement, 5>;

// Rebuilds the table for a line type from the element length a and the pattern length p in fine
// units. Answers the type the table stands for: kSolidLineType for type 1, for any unknown type
// and for a pattern without length; the type itself otherwise. Type 256 leaves the table alone.
int16_t BuildLineType(LineTypeTable& table, int type, int32_t a, int32_t p);

} // namespace penwork
