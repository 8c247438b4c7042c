#pragma once

// Small drawing steps the frame and stencil editors paint with: the shared pens and brushes
// selected by index, the hollow brush, and rectangles grown by whole pixels.

#include "foundation/geometry/rect.h"

namespace platform {
class DrawingSurface;
}

void SelectSharedPen(platform::DrawingSurface* surface, int index);
void SelectSharedBrush(platform::DrawingSurface* surface, int index);
void SelectHollowBrush(platform::DrawingSurface* surface);
TDRect InflatedBy(TDRect rect, int32_t pixels);
