#pragma once

// The drawing calls of the document editors on a drawing surface (the window's device context)
// and the window calls around them. Each leaves the surface's pen, brush, raster operation,
// background mode and clip as it found them; a line moves the current point to its end, as
// line drawing does. A null surface or window draws and answers nothing.

#include "foundation/geometry/editor_gdi_resources.h"
#include "platform/types/win_types.h"

#include <cstdint>

namespace platform {
class DrawingSurface;
struct SurfacePen;
} // namespace platform
class TDDrawingWindow;

// The shared pen as the surface draws it.
platform::SurfacePen ToSurfacePen(const TDEditorPen& pen);

// The window's logical pixels an inch; 0 without a window.
int32_t GetLogPixelsX(const TDDrawingWindow* window);
int32_t GetLogPixelsY(const TDDrawingWindow* window);
// Both scroll bars to range, page and position 0.
void ResetScrollBars(TDDrawingWindow* window);

// A rectangle with the current pen and brush.
void DrawRect(platform::DrawingSurface* surface, const RECT& rect);
// Moves to (x1, y1) and draws a line with the current pen to (x2, y2).
void DrawLineDC(platform::DrawingSurface* surface, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Fills the rectangle with the current brush, copied whatever the raster operation; nothing for
// a null rectangle or a hollow brush.
void PatFillRect(platform::DrawingSurface* surface, const RECT* rect);
// A raised or sunken frame: pen 1 up the left edge from bottom - 2 and along the top to
// right - 1, pen 2 down the right edge to bottom - 1 and back along the bottom to left - 1;
// nothing inside. A null pen keeps the current one for its part.
void DrawEdgeFrame(platform::DrawingSurface* surface, const RECT& rect, const TDEditorPen* pen1,
                   const TDEditorPen* pen2);
// A focus rectangle: every other pixel of the rectangle's outline (a checkerboard on the
// surface) inverted, each pixel once, so drawing it again removes it.
void DrawFocusRect(platform::DrawingSurface* surface, const RECT& rect);
// Focus rectangles 1 and 2 pixels inside the rectangle.
void DrawDoubleFocusRect(platform::DrawingSurface* surface, const RECT& rect);
// Focus rectangles on the rectangle with its corners put in order and 1 pixel inside it.
void DrawDoubleFocusRectNormalized(platform::DrawingSurface* surface, const RECT& rect);
// The selection rectangle (foundation/geometry/selection_rect.h), its pen fetched for this
// drawing.
void DrawSelectionRect(platform::DrawingSurface* surface, const RECT& rect);
