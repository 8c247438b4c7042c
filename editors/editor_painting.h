#pragma once

// Small drawing steps the frame and stencil editors paint with: the shared pens and brushes
// selected by index, the hollow brush, rectangles grown by whole pixels, and a content's
// rectangle less its margins.

#include "foundation/geometry/rect.h"

class TDContent;

namespace platform {
class DrawingSurface;
}

void SelectSharedPen(platform::DrawingSurface* surface, int index);
void SelectSharedBrush(platform::DrawingSurface* surface, int index);
void SelectHollowBrush(platform::DrawingSurface* surface);
TDRect InflatedBy(TDRect rect, int32_t pixels);
// The rectangle with each side moved inwards by the content's margin on that side; margins read
// from a file may be anything, so the arithmetic wraps as the rectangle's does.
TDRect InsideMargins(TDRect rect, const TDContent& content);
