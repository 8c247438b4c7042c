/*
 * Computes the outlines and looks up the pen on each call; the drawing itself is left to the
 * caller.
 */
#include "foundation/geometry/selection_rect.h"

#include "foundation/geometry/rect.h"

TDSelectionRectDrawing GetSelectionRectDrawing(const RECT& rect) {
    TDSelectionRectDrawing drawing;
    drawing.Pen = GetSharedPen(1);
    for (int inset = 1; inset <= 2; ++inset) {
        TDRect outline(rect);
        outline.Inflate(-inset, -inset);
        drawing.Outlines[inset - 1] = outline.GetRECT();
    }
    return drawing;
}
