#pragma once

// The selection rectangle of the document editors: two outlines 1 and 2 pixels inside the
// rectangle, drawn with a hollow brush and shared pen 1 (foundation/geometry/
// editor_gdi_resources.h). The pen is fetched for every drawing, so a rectangle drawn after the
// last user released the shared pens gets a new pen, never the deleted one.

#include "foundation/geometry/editor_gdi_resources.h"
#include "platform/types/win_types.h"

struct TDSelectionRectDrawing {
    const TDEditorPen* Pen = nullptr;
    TDEditorBrush Brush{kBrushStyleHollow, 0};
    // Rectangle outlines, right and bottom edges outside as a drawn rectangle has them.
    RECT Outlines[2] = {};
};

// What drawing the selection rectangle of rect draws; the drawing surface draws the outlines
// with the pen and brush and then restores its own.
TDSelectionRectDrawing GetSelectionRectDrawing(const RECT& rect);
