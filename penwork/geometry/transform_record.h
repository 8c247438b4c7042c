#pragma once

// The transform records through which millimetre vectors and glyph coordinates become device
// vectors in fine units, and the four records the library keeps.

#include <cstdint>

namespace penwork {

enum TransformFlags : uint16_t {
    kTransformQuarterTurns = 0x03, // rotation in quarter turns when it is a multiple of 90 degrees
    kTransformMirrored = 0x04,
    kTransformFreeRotation = 0x08, // rotation not a multiple of 90 degrees
    kTransformUnequalScale = 0x10,
    kTransformSlanted = 0x20,
    kTransformDashed = 0x40,
};

struct TransformRecord {
    double m[4] = {0, 0, 0, 0};       // (m0 x + m1 y, m2 x + m3 y) for a vector in mm
    double r[4] = {0, 0, 0, 0};       // the same for a vector in fine units, no machine factors
    double mirrorSign = 1.0;          // +1, or -1 when mirrored
    double inverse[4] = {0, 0, 0, 0}; // device vector to mm
    double sizeX = 0.0;
    double sizeY = 0.0;
    double sizeMin = 0.0;
    uint16_t flags = 0;
};

struct TransformSet {
    TransformRecord plot;
    TransformRecord size;
    TransformRecord character;
    TransformRecord fineCharacter;
};

} // namespace penwork
