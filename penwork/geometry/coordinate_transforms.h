#pragma once

// Builds the four transform records and the line-type setting of the geometry engine from the
// interpreter's coordinate record, text attributes and line-type record.

#include "penwork/geometry/plot_geometry.h"
#include "penwork/geometry/transform_record.h"

#include <cstdint>

namespace penwork {

struct CoordinateRecord {
    double angle = 0.0; // degrees, counterclockwise
    double scale = 1.0;
    double factorX = 1.0;
    double factorY = 1.0;
    uint8_t mirror = 0; // non-zero: x mirrored before the rotation
};

struct TextAttributes {
    double glyphUnitX = 0.1;
    double glyphUnitY = 0.1;
    double height = 3.5; // mm
    double widthFactor = 1.0;
    uint16_t slant = 9000; // 1/100 degree, 9000 upright
};

struct LineTypeRecord {
    double elementFactor = 1.0;
    double patternFactor = 1.0;
    int16_t type = 1;
};

struct MachineFactors {
    double x = 1.0;
    double y = 1.0;
};

int SetupTransforms(TransformSet& records, PlotEngine& engine, const CoordinateRecord& coordinate,
                    const TextAttributes& text, const LineTypeRecord& lineType,
                    const MachineFactors& machine);

} // namespace penwork
