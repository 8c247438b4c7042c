/*
 * Selects shared or hollow drawing tools into a surface and works out grown or shrunk rectangles.
 */
#include "editors/editor_painting.h"

#include "foundation/geometry/editor_gdi_resources.h"
#include "marking/contents/content.h"
#include "marking/screen/editor_drawing.h"
#include "platform/surface/drawing_surface.h"

void SelectSharedPen(platform::DrawingSurface* surface, int index) {
    // An index without a shared pen leaves the surface's present pen selected.
    if (const TDEditorPen* pen = GetSharedPen(index))
        surface->SelectPen(ToSurfacePen(*pen));
}

void SelectSharedBrush(platform::DrawingSurface* surface, int index) {
    if (const TDEditorBrush* brush = GetSharedBrush(index))
        surface->SelectBrush(platform::SurfaceBrush{brush->Style, brush->Color});
}

void SelectHollowBrush(platform::DrawingSurface* surface) {
    surface->SelectBrush(platform::SurfaceBrush{platform::BS_HOLLOW, 0});
}

TDRect InflatedBy(TDRect rect, int32_t pixels) {
    rect.Inflate(pixels, pixels);
    return rect;
}

TDRect InsideMargins(TDRect rect, const TDContent& content) {
    using rect_detail::Sub;
    // InflateSides grows each side, so the margins go in negated: a left margin of 500 becomes
    // -500 and moves the left side inwards by 500.
    rect.InflateSides(Sub(0, content.GetLeftMargin()), Sub(0, content.GetRightMargin()),
                      Sub(0, content.GetTopMargin()), Sub(0, content.GetBottomMargin()));
    return rect;
}
