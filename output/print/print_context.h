#pragma once

// What every print routine builds for the renderers of contents: the painter of the page, the
// device's kind and physical size, the job's switches, and the job's engine.
// Document micrometres become pixels by the device's physical size:
//   x pixels = x * HorzRes / HorzSize, y likewise with the vertical values,
// with 64-bit products; the sizes are kept in micrometres, so that pages of any length scale
// exactly.

#include "platform/types/win_types.h"

#include <cstdint>

class QPainter;
class TDGraphicEnginePrinter;

// Device kinds (the TECHNOLOGY capability).
enum : int {
    kTechPlotter = 0,
    kTechRasterDisplay = 1,
    kTechRasterPrinter = 2,
    kTechRasterCamera = 3,
    kTechCharStream = 4,
    kTechMetafile = 5,
};

struct PrintContext {
    QPainter* Painter = nullptr;
    bool EmulateTrueType = false;
    int Technology = kTechRasterPrinter;
    int32_t HorzSize = 0; // micrometres
    int32_t HorzRes = 0;  // pixels
    int32_t VertSize = 0;
    int32_t VertRes = 0;
    int32_t VectorFontLineWidth = 200; // micrometres
    // The job's engine: vector-font text draws through it.
    TDGraphicEnginePrinter* Engine = nullptr;
};

int32_t ScaleToDeviceX(const PrintContext& context, int32_t micrometres);
int32_t ScaleToDeviceY(const PrintContext& context, int32_t micrometres);
// Left and right by the horizontal, top and bottom by the vertical scale.
RECT ScaleRectToDevice(const RECT& micrometres, const PrintContext& context);
