/*
 * Draws lines, fills, frames, focus rectangles and selection rectangles on a surface, and passes
 * resolution and scroll bar calls on to the window. The plain calls use the pen and brush already
 * selected. Those that select their own first make a StateGuard, which puts the surface's state
 * back on leaving. Focus rectangles are built from FocusRun's dotted lines, whose starting pixels
 * all follow one checkerboard.
 */
#include "marking/screen/editor_drawing.h"

#include "foundation/geometry/rect_helpers.h"
#include "foundation/geometry/selection_rect.h"
#include "marking/screen/drawing_window.h"
#include "platform/surface/drawing_surface.h"

namespace {

using platform::DrawingSurface;

// Puts back the state the surface had when the guard was made; a drawing of lines keeps the
// current point where its last line ended.
class StateGuard {
public:
    // The state is saved here, so a guard must be made before the first change of pen, brush or
    // mode.
    explicit StateGuard(DrawingSurface& surface, bool keepLineEnd = false)
        : surface_(surface), saved_(surface.SaveState()), keepLineEnd_(keepLineEnd) {}
    ~StateGuard() {
        platform::SurfaceState state = saved_;
        // The present line end and dot phase replace the saved ones, so a later LineTo goes on
        // from where the drawing stopped although everything else is put back.
        if (keepLineEnd_) {
            const platform::SurfaceState now = surface_.SaveState();
            state.current = now.current;
            state.dotPhase = now.dotPhase;
        }
        surface_.RestoreState(state);
    }
    StateGuard(const StateGuard&) = delete;
    StateGuard& operator=(const StateGuard&) = delete;

private:
    DrawingSurface& surface_;
    platform::SurfaceState saved_;
    bool keepLineEnd_;
};

// The replaced pen is not handed back; the caller's StateGuard restores it.
void SelectPen(DrawingSurface& surface, const TDEditorPen* pen) {
    if (pen)
        surface.SelectPen(ToSurfacePen(*pen));
}

// Every other pixel from (x, y) to (x, y + length - 1) down, or across, whose coordinates add up
// to an even number.
void FocusRun(DrawingSurface& surface, int32_t x, int32_t y, int32_t length, bool across) {
    // The lowest bit is 0 or 1 for negative sums too. From (3, 4) the sum is odd, so a run across
    // starts at (4, 4).
    const int32_t skip = (x + y) & 1;
    // Covers the side runs of rectangles 1 or 2 pixels high, whose length is -1 or 0, and a single
    // pixel that is off the checkerboard.
    if (length - skip <= 0)
        return;
    if (across) {
        surface.MoveTo(x + skip, y);
        surface.LineTo(x + length, y);
    } else {
        surface.MoveTo(x, y + skip);
        surface.LineTo(x, y + length);
    }
}

} // namespace

platform::SurfacePen ToSurfacePen(const TDEditorPen& pen) {
    return platform::SurfacePen{pen.Style, pen.Width, pen.Color};
}

int32_t GetLogPixelsX(const TDDrawingWindow* window) {
    return window ? window->GetLogPixelsX() : 0;
}

int32_t GetLogPixelsY(const TDDrawingWindow* window) {
    return window ? window->GetLogPixelsY() : 0;
}

void ResetScrollBars(TDDrawingWindow* window) {
    if (!window)
        return;
    window->SetScrollBar(TDScrollBarKind::Horizontal, TDScrollBarSetting{});
    window->SetScrollBar(TDScrollBarKind::Vertical, TDScrollBarSetting{});
}

void DrawRect(DrawingSurface* surface, const RECT& rect) {
    if (surface)
        surface->Rectangle(rect.left, rect.top, rect.right, rect.bottom);
}

void DrawLineDC(DrawingSurface* surface, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (!surface)
        return;
    surface->MoveTo(x1, y1);
    surface->LineTo(x2, y2);
}

void PatFillRect(DrawingSurface* surface, const RECT* rect) {
    if (!surface || !rect)
        return;
    const platform::SurfaceBrush brush = surface->Brush();
    // Any other brush style fills nothing. The colour goes to FillRect directly, so the current
    // pen draws no outline.
    if (brush.style == platform::BS_SOLID)
        surface->FillRect(*rect, brush.color);
}

void DrawEdgeFrame(DrawingSurface* surface, const RECT& rect, const TDEditorPen* pen1,
                   const TDEditorPen* pen2) {
    if (!surface)
        return;
    StateGuard guard(*surface, true);
    surface->SelectBrush(platform::SurfaceBrush{platform::BS_HOLLOW, 0});
    SelectPen(*surface, pen1);
    // A line leaves out its end pixel, so each corner falls to the line that starts there. For (0,
    // 0, 10, 10) pen 1 covers (0, 8) up to (0, 0) and on to (8, 0); pen 2 covers (9, 0) down to
    // (9, 9) and back to (0, 9).
    surface->MoveTo(rect.left, rect.bottom - 2);
    surface->LineTo(rect.left, rect.top);
    surface->LineTo(rect.right - 1, rect.top);
    SelectPen(*surface, pen2);
    surface->LineTo(rect.right - 1, rect.bottom - 1);
    surface->LineTo(rect.left - 1, rect.bottom - 1);
}

void DrawFocusRect(DrawingSurface* surface, const RECT& rect) {
    if (!surface || rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    StateGuard guard(*surface);
    surface->SelectPen(platform::SurfacePen{platform::PS_DOT, 1, 0});
    // With an opaque background the gaps between the dots would be drawn as well, and R2_NOT would
    // invert them too.
    surface->SetBkMode(platform::TRANSPARENT);
    surface->SetROP2(platform::R2_NOT);
    const int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
    FocusRun(*surface, rect.left, rect.top, width, true);
    // In a rectangle 1 pixel high the bottom row is the top row, and a second inversion would wipe
    // out the first.
    if (height > 1)
        FocusRun(*surface, rect.left, rect.bottom - 1, width, true);
    // The sides leave out the top and bottom rows, whose runs already cover the corners.
    FocusRun(*surface, rect.left, rect.top + 1, height - 2, false);
    if (width > 1)
        FocusRun(*surface, rect.right - 1, rect.top + 1, height - 2, false);
}

void DrawDoubleFocusRect(DrawingSurface* surface, const RECT& rect) {
    // Small rectangles need no check here: at a width of 4 the second inset leaves 0, and
    // DrawFocusRect draws nothing.
    for (int32_t inset = 1; inset <= 2; ++inset)
        DrawFocusRect(surface, RECT{rect.left + inset, rect.top + inset, rect.right - inset,
                                    rect.bottom - inset});
}

void DrawDoubleFocusRectNormalized(DrawingSurface* surface, const RECT& rect) {
    RECT ordered = rect;
    // DrawFocusRect ignores a rectangle with swapped corners, so they are put in order before the
    // inner one is derived.
    NormalizeRect(&ordered);
    DrawFocusRect(surface, ordered);
    DrawFocusRect(surface,
                  RECT{ordered.left + 1, ordered.top + 1, ordered.right - 1, ordered.bottom - 1});
}

void DrawSelectionRect(DrawingSurface* surface, const RECT& rect) {
    if (!surface)
        return;
    const TDSelectionRectDrawing drawing = GetSelectionRectDrawing(rect);
    // No pen means there is nothing to draw; the pen is dereferenced below.
    if (!drawing.Pen)
        return;
    StateGuard guard(*surface);
    surface->SelectPen(ToSurfacePen(*drawing.Pen));
    surface->SelectBrush(platform::SurfaceBrush{drawing.Brush.Style, drawing.Brush.Color});
    for (const RECT& outline : drawing.Outlines)
        DrawRect(surface, outline);
}
