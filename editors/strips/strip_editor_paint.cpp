// The strip editor's geometry and painting: the cells with their lines, fills and contents, the
// gaps between them, the strip's outline and the selection band.

#include "editors/contents/editor_painting.h"
#include "editors/strips/strip_editor.h"
#include "editors/strips/strip_layout.h"

#include "foundation/geometry/editor_gdi_resources.h"
#include "foundation/geometry/region.h"
#include "marking/contents/content.h"
#include "marking/screen/editor_drawing.h"
#include "platform/surface/drawing_surface.h"

namespace {

enum : int { kPenCellLine = 10, kPenBand = 11 };
enum : int {
    kBrushWindow = 7,
    kBrushGap = 8,
    kBrushCell = 9,
    kBrushMarked = 10,
    kBrushHot = 11,
    kBrushHotMarked = 12,
};
// Cells this small in pixels are drawn without their contents.
constexpr int32_t kSmallestContentPixels = 6;

} // namespace

TDRect TDPtlStripEditor::GetDocumentExtent() const {
    if (!Strip)
        return TDRect();
    return TDRect(TDPoint(0, 0), Strip->GetExtent());
}

TDRect TDPtlStripEditor::GetCurrentObjectRect() const {
    const TDConstStripDescriptor single = GetSingleMarkedCell();
    if (!Strip || !single.IsResolved())
        return TDRect();
    return Strip->GetCellRect(single, false);
}

TDRect TDPtlStripEditor::CellPixels(const TDStripIndices& place) const {
    return View.DocToDeviceRect(Strip->GetCellRect(place, false));
}

void TDPtlStripEditor::RefreshCurrent() {
    // The cell whose text is edited is the one that changes, at the place where its edit began
    // and shows the text: no walk looks for it.
    if (TextEditor.GetEditedContent()) {
        View.InvalidateDocRect(EditedCellArea);
        return;
    }
    const TDConstStripDescriptor single = GetSingleMarkedCell();
    if (single.IsResolved())
        InvalidateCell(single);
}

void TDPtlStripEditor::Paint() {
    platform::DrawingSurface* surface = Draw.Surface;
    if (!surface)
        return;
    const platform::SurfaceState saved = surface->SaveState();
    const TDRect client = GetClientRect();
    if (!Strip) {
        SelectSharedBrush(surface, kBrushWindow);
        View.PatFillRect(client);
        surface->RestoreState(saved);
        return;
    }
    const TDRect extent = GetDocumentExtent();
    const TDRect stripPixels = View.DocToDeviceRect(extent);

    // The window around the strip.
    {
        TDRegion outside(client);
        outside.SubtractRect(InflatedBy(stripPixels, 1));
        SelectSharedBrush(surface, kBrushWindow);
        View.PaintRegion(outside);
    }
    ScreenEngine.SetScrollX(View.GetOriginX());
    ScreenEngine.SetScrollY(View.GetOriginY());
    ScreenEngine.SetZoom(View.GetZoom() / 1000.0);

    // The gaps (offsets, trailing widths, uneven rows) take the gap brush; the cells drawn over
    // them cover the rest.
    SelectSharedBrush(surface, kBrushGap);
    View.PatFillRect(stripPixels);

    const bool hotShown = !Banding;
    const int32_t stripRight = extent.GetRight(), stripBottom = extent.GetBottom();
    int previousBlock = -1;
    int32_t previousTrailing = 0, blockTrailing = 0;
    ForEachCellPlace(*Strip, [&](const TDStripCellPlace& at) {
        if (at.Place.BlockIndex != previousBlock) {
            previousTrailing = previousBlock >= 0 ? blockTrailing : 0;
            blockTrailing = at.Block->GetTrailing();
            previousBlock = at.Place.BlockIndex;
        }
        const TDRect d = View.DocToDeviceRect(at.Inner);
        if (!View.IsRectVisible(d))
            return;
        RECT rest = d.GetRECT();
        SelectSharedPen(surface, kPenCellLine);
        if (at.Row->GetTopOffset() > 0) {
            View.DrawLine(rest.left, rest.top, rest.right, rest.top);
            ++rest.top;
        }
        if (at.Inner.GetBottom() != stripBottom || at.Row->GetBottomOffset() > 0) {
            View.DrawLine(rest.left, rest.bottom - 1, rest.right, rest.bottom - 1);
            --rest.bottom;
        }
        if (at.Inner.GetRight() != stripRight || at.Cell->GetRightOffset() > 0) {
            View.DrawLine(rest.right - 1, rest.top, rest.right - 1, rest.bottom);
            --rest.right;
        }
        if (at.Cell->GetLeftOffset() > 0 ||
            (at.Outer.X == at.BlockOrigin.X && previousTrailing > 0)) {
            View.DrawLine(rest.left, rest.top, rest.left, rest.bottom);
            ++rest.left;
        }
        const bool hot = hotShown && at.Place.IsSameCell(Hot);
        const bool marked = at.Cell->IsMarked();
        int brush = kBrushCell;
        if (hot)
            brush = marked ? kBrushHotMarked : kBrushHot;
        else if (marked && EditMode != kModeTextEdit)
            brush = kBrushMarked;
        SelectSharedBrush(surface, brush);
        const TDRect inside(rest);
        View.PatFillRect(inside);

        // Whether the contents show is judged on the cell's size at the zoom less the one line
        // it shares with its neighbour on each axis, not on its rounded pixel edges nor on the
        // lines it happens to draw: rows of one height get the same answer wherever they lie (a
        // 2 mm row at 100 % spans 7 or 8 pixels by its position, and only an outer row draws a
        // line for its margin).
        const TDContent* content = at.Cell->GetContent();
        if (!content || View.LengthToPixelsX(at.Inner.Width) - 1 <= kSmallestContentPixels ||
            View.LengthToPixelsY(at.Inner.Height) - 1 <= kSmallestContentPixels)
            return;
        const TDRect text = InsideMargins(at.Inner, *content);
        const TDRect textPixels = View.DocToDeviceRect(text);
        DrawContentByType(content, inside, textPixels, textPixels, text);
    });

    surface->SelectBrush(platform::SurfaceBrush{platform::BS_HOLLOW, 0});
    SelectSharedPen(surface, kPenCellLine);
    View.DrawRect(InflatedBy(stripPixels, 1));
    if (!Band.IsEmpty()) {
        TDRect band = View.DocToDeviceRect(Band);
        band.Normalize();
        SelectSharedPen(surface, kPenBand);
        View.DrawRect(band);
    }
    surface->RestoreState(saved);
}
