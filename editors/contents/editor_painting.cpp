/*
 * Paints marking frames and raised areas with shared pens and brushes. Pens and brushes are
 * selected on the surface while the shapes are drawn through the view, so the two have to belong
 * together. PaintMarkingFrame converts document rectangles to device pixels, leaves the body to
 * PaintRaisedArea and then adds the edges of the spaces. Whatever was selected last stays selected
 * on return.
 */
#include "editors/contents/editor_painting.h"

#include "foundation/geometry/editor_gdi_resources.h"
#include "foundation/geometry/region.h"
#include "marking/contents/content.h"
#include "marking/screen/editor_drawing.h"
#include "marking/screen/view_transform.h"
#include "marking/template/marking_frame.h"
#include "marking/template/marking_space.h"
#include "platform/surface/drawing_surface.h"

namespace {

// The shared pens and brush the frame is painted with.
enum : int { kPenFrameLight = 6, kPenFrameDark = 7, kPenOutline = 8 };
constexpr int kBrushFrame = 0;

} // namespace

// An index without a pen leaves the previous pen selected; SelectSharedBrush does the same for
// brushes.
void SelectSharedPen(platform::DrawingSurface* surface, int index) {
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
    // InflateSides moves sides outwards, so the margins are negated. Sub does this because a plain
    // minus overflows for the smallest 32-bit value.
    rect.InflateSides(Sub(0, content.GetLeftMargin()), Sub(0, content.GetRightMargin()),
                      Sub(0, content.GetTopMargin()), Sub(0, content.GetBottomMargin()));
    return rect;
}

void PaintRaisedArea(const TDViewTransform& view, platform::DrawingSurface* surface,
                     const TDRegion& area, const TDRect& rect, int brush, int lightPen, int darkPen,
                     int outlinePen) {
    SelectSharedBrush(surface, brush);
    view.PaintRegion(area);
    view.DrawEdgeFrameRect(InflatedBy(rect, 1), GetSharedPen(lightPen), GetSharedPen(darkPen));
    SelectSharedPen(surface, outlinePen);
    // The hollow brush has to be selected before DrawRect, or the outline's rectangle would be
    // filled over the area just painted.
    SelectHollowBrush(surface);
    view.DrawRect(InflatedBy(rect, 2));
}

void DrawMeasuringCross(const TDViewTransform& view, int32_t x, int32_t y) {
    // For the point 10, 10 the strokes run from 7, 7 to 14, 14 and from 7, 13 to 14, 6.
    view.DrawLine(x - 3, y - 3, x + 4, y + 4);
    view.DrawLine(x - 3, y + 3, x + 4, y - 4);
}

void PaintMarkingFrame(const TDViewTransform& view, platform::DrawingSurface* surface,
                       const TDMarkingFrame& frame, int32_t spaceMargin, TDRegion& outside) {
    const TDRect frameRect =
        view.DocToDeviceRect(TDRect(0, 0, frame.GetWidth(), frame.GetHeight()));
    // The spaces are cut out before painting, so the frame brush does not cover them.
    TDRegion frameArea(frameRect);
    for (int s = 0; s < frame.GetSpaceCount(); ++s)
        if (const TDMarkingSpace* space = frame.GetSpace(s))
            frameArea.SubtractRect(InflatedBy(view.DocToDeviceRect(space->GetRect()), spaceMargin));
    PaintRaisedArea(view, surface, frameArea, frameRect, kBrushFrame, kPenFrameLight, kPenFrameDark,
                    kPenOutline);
    // The 2 matches the distance of the outline in PaintRaisedArea; the two must change together.
    outside.SubtractRect(InflatedBy(frameRect, 2));
    for (int s = 0; s < frame.GetSpaceCount(); ++s)
        if (const TDMarkingSpace* space = frame.GetSpace(s)) {
            const TDRect rect = view.DocToDeviceRect(space->GetRect());
            SelectSharedPen(surface, kPenOutline);
            SelectHollowBrush(surface);
            view.DrawRect(InflatedBy(rect, 1));
            // The dark pen comes first here, the reverse of the frame's own edge, which makes the
            // space look sunken. Drawn before the frame's area, these edges would be painted over
            // when spaceMargin is small.
            view.DrawEdgeFrameRect(InflatedBy(rect, 2), GetSharedPen(kPenFrameDark),
                                   GetSharedPen(kPenFrameLight));
        }
}
