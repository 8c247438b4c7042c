#pragma once

// Small drawing steps the frame and stencil editors paint with: the shared pens and brushes
// selected by index, the hollow brush, rectangles grown by whole pixels, a content's rectangle
// less its margins, and a marking frame with its spaces.

#include "foundation/geometry/rect.h"

class TDContent;
class TDMarkingFrame;
class TDRegion;
struct TDViewTransform;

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

// An area in the shared brush with a raised edge (light pen above and left, dark pen below and
// right) one pixel outside the rectangle and an outline two pixels outside it.
void PaintRaisedArea(const TDViewTransform& view, platform::DrawingSurface* surface,
                     const TDRegion& area, const TDRect& rect, int brush, int lightPen, int darkPen,
                     int outlinePen);
// The cross of a measuring point at the device point, in the pen selected.
void DrawMeasuringCross(const TDViewTransform& view, int32_t x, int32_t y);
// The frame of a marking in the view: the frame's area in the frame brush, less each space grown
// by spaceMargin pixels, with its raised edge and its outline, and each space's outline and
// sunken edge. What the frame's outline encloses is taken out of outside.
void PaintMarkingFrame(const TDViewTransform& view, platform::DrawingSurface* surface,
                       const TDMarkingFrame& frame, int32_t spaceMargin, TDRegion& outside);
