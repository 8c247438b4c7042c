#pragma once

// One calibration record: which marking space, stencil and group it belongs to, the nominal
// position and the measured offsets (micrometres), and whether it was measured. Records travel
// by value in a TDArray<TDMeasure> between the documents and the measuring dialogs.

#include <cstdint>

struct TDMeasure {
    int32_t SpaceIndex = 0;
    int32_t StencilIndex = 0;
    int32_t GroupIndex = 0;
    int32_t NominalX = 0;
    int32_t NominalY = 0;
    int32_t OffsetX = 0;
    int32_t OffsetY = 0;
    bool Measured = false;
};
