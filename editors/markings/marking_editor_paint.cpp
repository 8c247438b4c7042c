// The marking editor's geometry and painting: the current page with its frame, spaces,
// carriers, elements and contents, the highlights, the measuring points and the rubber band.

#include "editors/markings/marking_editor.h"

#include "editors/contents/editor_painting.h"

#include "foundation/geometry/editor_gdi_resources.h"
#include "foundation/geometry/region.h"
#include "marking/contents/content.h"
#include "marking/pages/marking.h"
#include "marking/pages/marking_carrier.h"
#include "marking/pages/marking_carrier_location.h"
#include "marking/pages/marking_page.h"
#include "marking/screen/editor_drawing.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_frame.h"
#include "marking/template/marking_group.h"
#include "marking/template/marking_space.h"
#include "marking/template/marking_stencil.h"
#include "marking/template/marking_stencil_location.h"
#include "marking/template/marking_template.h"
#include "platform/surface/drawing_surface.h"

#include <vector>

namespace {

// The shared pens and brushes the page is painted with.
enum : int {
    // These values are indices passed to SelectSharedPen and GetSharedPen, so they must agree with
    // the shared pen set.
    kPenUnmeasured = 0,
    kPenMeasured = 2,
    kPenCarrierLight = 3,
    kPenCarrierDark = 4,
    kPenCarrierEdge = 5,
    kPenElement = 9,
};
// Indices for SelectSharedBrush, numbered apart from the pens: 5 is a carrier edge as a pen but
// the window colour as a brush.
enum : int {
    kBrushCarrier = 1,
    kBrushWindow = 5,
    kBrushWholeSpace = 6,
    kBrushElement = 9,
    kBrushMarked = 10,
    kBrushHovered = 11,
    kBrushHoveredMarked = 12,
};
// Elements this small in pixels are drawn without their contents.
constexpr int32_t kSmallestContentPixels = 6;

} // namespace

TDRect TDPtlMarkingEditor::GetDocumentExtent() const {
    if (!Frame)
        return TDRect();
    return TDRect(0, 0, Frame->GetWidth(), Frame->GetHeight());
}

// Carriers are placed relative to their space, so this sum gives the page position used by hit
// testing, painting and scrolling alike. rect_detail::Add is used so that extreme positions from a
// file do not overflow a plain signed sum.
TDPoint TDPtlMarkingEditor::StencilOrigin(const TDMarkingSpace& space,
                                          const TDMarkingStencil& stencil) {
    return TDPoint(rect_detail::Add(stencil.GetX(), space.GetX()),
                   rect_detail::Add(stencil.GetY(), space.GetY()));
}

TDRect TDPtlMarkingEditor::GetCurrentObjectRect() const {
    if (!Template || !Frame)
        return TDRect();
    const TDMarkingSpace* space = Frame->GetSpace(Current.SpaceIndex);
    const TDMarkingStencil* stencil =
        Template->GetStencil(Current.SpaceIndex, Current.StencilIndex);
    const TDMarkingElement* element =
        Template->GetElement(Current.SpaceIndex, Current.StencilIndex, Current.ElementIndex);
    // One missing level gives an empty rectangle, since an element has no page position without
    // its space and carrier.
    if (!space || !stencil || !element)
        return TDRect();
    TDRect rect = element->GetRect();
    const TDPoint origin = StencilOrigin(*space, *stencil);
    rect.Offset(origin.X, origin.Y);
    return rect;
}

void TDPtlMarkingEditor::InvalidateElement(const TDMarkingDescriptor& descriptor) {
    if (!Template || !Frame)
        return;
    const TDMarkingSpace* space = Frame->GetSpace(descriptor.SpaceIndex);
    const TDMarkingStencil* stencil =
        Template->GetStencil(descriptor.SpaceIndex, descriptor.StencilIndex);
    const TDMarkingElement* element = Template->GetElement(
        descriptor.SpaceIndex, descriptor.StencilIndex, descriptor.ElementIndex);
    // Descriptors here may name no element, as MouseMove passes hits on empty ground, so a failed
    // lookup simply ends the call.
    if (!space || !stencil || !element)
        return;
    TDRect rect = element->GetRect();
    const TDPoint origin = StencilOrigin(*space, *stencil);
    rect.Offset(origin.X, origin.Y);
    View.InvalidateDocRect(rect);
}

void TDPtlMarkingEditor::RefreshCurrent() {
    InvalidateElement(Current);
}

void TDPtlMarkingEditor::SetActiveMeasuringPoint(int32_t space, int32_t carrier, int32_t group) {
    ActiveSpace = space;
    ActiveCarrier = carrier;
    ActiveGroup = group;
    // The whole view is repainted because both the ring at the old point and the one at the new
    // point change.
    Invalidate();
}

void TDPtlMarkingEditor::SetDragRect(const TDPoint& start, const TDPoint& end) {
    DragStart = start;
    DragEnd = end;
}

void TDPtlMarkingEditor::DrawRubberBand() {
    if (!Draw.Surface)
        return;
    // The corners are kept in document units and converted at each call. Two calls therefore meet
    // the same pixels only if neither the corners nor the scroll position and zoom changed in
    // between. The corners may come in either order.
    const RECT band{View.DocToDeviceX(DragStart.X), View.DocToDeviceY(DragStart.Y),
                    View.DocToDeviceX(DragEnd.X), View.DocToDeviceY(DragEnd.Y)};
    DrawDoubleFocusRectNormalized(Draw.Surface, band);
}

// Fills the surroundings first and then paints carrier by carrier. The background is laid out as
// regions with the later parts cut out, instead of being filled whole and painted over. The
// surface state is saved at the start and restored on both ways out, so the pens and brushes
// selected on the way do not leak to the caller.
void TDPtlMarkingEditor::Paint() {
    platform::DrawingSurface* surface = Draw.Surface;
    if (!surface)
        return;
    const platform::SurfaceState saved = surface->SaveState();
    const TDRect client = GetClientRect();
    // With nothing to show, the client area is filled with the window colour.
    if (!Document || !Template || !Frame) {
        SelectSharedBrush(surface, kBrushWindow);
        View.PatFillRect(client);
        surface->RestoreState(saved);
        return;
    }
    // The template gives the layout and the page gives the contents. If the page is null, the
    // carriers and elements are still painted, only without contents.
    const TDMarkingPage* page = Document->GetPage(Current.PageIndex);
    // The engine needs the view's current origin and zoom before contents are drawn. The view
    // counts zoom in thousandths, so 1500 becomes 1.5.
    ScreenEngine.SetScrollX(View.GetOriginX());
    ScreenEngine.SetScrollY(View.GetOriginY());
    ScreenEngine.SetZoom(View.GetZoom() / 1000.0);
    PaintFrameAndSpaces(client);
    for (int s = 0; s < Frame->GetSpaceCount(); ++s) {
        const TDMarkingSpace* space = Frame->GetSpace(s);
        const TDMarkingStencilLocation* location = Template->GetStencilLocation(s);
        const TDMarkingCarrierLocation* carriers = page ? page->GetCarrierLocation(s) : nullptr;
        for (int c = 0; space && location && c < location->GetStencilCount(); ++c)
            if (const TDMarkingStencil* stencil = location->GetStencil(c))
                PaintCarrier(s, c, *space, *stencil, carriers ? carriers->GetCarrier(c) : nullptr);
    }
    surface->RestoreState(saved);
}

void TDPtlMarkingEditor::PaintFrameAndSpaces(const TDRect& client) {
    platform::DrawingSurface* surface = Draw.Surface;
    // The frame around the spaces, the spaces around the carriers, the window around the frame.
    TDRegion outside(client), spaces;
    PaintMarkingFrame(View, surface, *Frame, 0, outside);
    for (int s = 0; s < Frame->GetSpaceCount(); ++s)
        if (const TDMarkingSpace* space = Frame->GetSpace(s)) {
            // Spaces are gathered into one region, so overlapping ones are filled once.
            TDRegion piece(View.DocToDeviceRect(space->GetRect()));
            spaces.Add(piece);
        }
    // The carriers are cut out of the spaces at once, and only those reaching into the window:
    // the rest leave the painted part of the spaces as it is.
    std::vector<TDRect> carriers;
    for (int s = 0; s < Frame->GetSpaceCount(); ++s) {
        const TDMarkingSpace* space = Frame->GetSpace(s);
        const TDMarkingStencilLocation* location = Template->GetStencilLocation(s);
        for (int c = 0; space && location && c < location->GetStencilCount(); ++c)
            if (const TDMarkingStencil* stencil = location->GetStencil(c)) {
                const TDPoint origin = StencilOrigin(*space, *stencil);
                TDRect rect = View.DocToDeviceRect(
                    TDRect(origin.X, origin.Y, stencil->GetWidth(), stencil->GetHeight()));
                rect.Normalize(); // a region takes the corners in either order
                // Tested after Normalize, so that swapped corners do not upset the intersection.
                if (rect.Intersects(client))
                    carriers.push_back(rect);
            }
    }
    // PaintCarrier fills these areas itself, so leaving them out here keeps them from being
    // painted twice.
    spaces.SubtractRects(carriers);
    SelectSharedBrush(surface, kBrushWindow);
    View.PaintRegion(outside);
    SelectSharedBrush(surface,
                      Document->IsInkjet() || WholeFrameSpace ? kBrushWholeSpace : kBrushWindow);
    View.PaintRegion(spaces);
}

void TDPtlMarkingEditor::PaintCarrier(int s, int c, const TDMarkingSpace& space,
                                      const TDMarkingStencil& stencil,
                                      const TDMarkingCarrier* carrier) {
    platform::DrawingSurface* surface = Draw.Surface;
    const TDPoint origin = StencilOrigin(space, stencil);
    const TDRect carrierRect =
        View.DocToDeviceRect(TDRect(origin.X, origin.Y, stencil.GetWidth(), stencil.GetHeight()));
    // Carriers outside the visible part are skipped with all their elements and measuring points.
    if (!View.IsRectVisible(carrierRect))
        return;
    // Starts as the whole carrier, and PaintElement cuts out each box it draws. What is left is
    // the ground between the elements, so it can be filled only after the loop.
    TDRegion carrierArea(carrierRect);
    for (int e = 0; e < stencil.GetElementCount(); ++e)
        if (const TDMarkingElement* element = stencil.GetElement(e))
            PaintElement({Current.PageIndex, s, c, e}, *element, origin, carrierRect,
                         carrier ? carrier->GetContent(e) : nullptr, carrierArea);
    SelectSharedBrush(surface, kBrushCarrier);
    View.PaintRegion(carrierArea);
    SelectSharedPen(surface, kPenCarrierEdge);
    SelectHollowBrush(surface);
    // The edge comes after the ground, which would otherwise cover it.
    View.DrawEdgeFrameRect(carrierRect, GetSharedPen(kPenCarrierLight),
                           GetSharedPen(kPenCarrierDark));
    // The measuring points come last, so their crosses lie on top of elements and contents.
    PaintMeasuringPoints(s, c, stencil, origin);
}

void TDPtlMarkingEditor::PaintElement(const TDMarkingDescriptor& at,
                                      const TDMarkingElement& element, const TDPoint& origin,
                                      const TDRect& carrierRect, const TDContent* content,
                                      TDRegion& carrierArea) {
    platform::DrawingSurface* surface = Draw.Surface;
    // This rectangle stays in document units, since the margins are taken from it later, while box
    // is its counterpart in pixels.
    TDRect um = element.GetRect();
    um.Offset(origin.X, origin.Y);
    TDRect box = View.DocToDeviceRect(um);
    // An edge on the carrier's edge moves inside, so the carrier's edge shows.
    RECT m = box.GetRECT();
    const RECT carrierEdges = carrierRect.GetRECT();
    // Only an exact match in pixels is moved: with the carrier's left edge at 100, an element
    // starting at 100 is drawn from 101, while one starting at 103 stays.
    if (m.left == carrierEdges.left)
        ++m.left;
    if (m.top == carrierEdges.top)
        ++m.top;
    if (m.right == carrierEdges.right)
        --m.right;
    if (m.bottom == carrierEdges.bottom)
        --m.bottom;
    box = TDRect(m);
    // Returning before the subtraction matters: the place of an element that is not drawn stays in
    // carrierArea and is filled as carrier ground, leaving no hole.
    if (!View.IsRectVisible(box) || element.IsOutOfBounds())
        return;
    carrierArea.SubtractRect(box);
    const bool hovered = Hovered.IsEqual(at);
    const bool marked = element.IsMarked();
    // Hovering goes before marking. In text-edit mode a marked element looks like any other until
    // the pointer is over it.
    int brush = kBrushElement;
    if (hovered && marked)
        brush = kBrushHoveredMarked;
    else if (hovered)
        brush = kBrushHovered;
    else if (marked && EditMode != kModeTextEdit)
        brush = kBrushMarked;
    SelectSharedPen(surface, kPenElement);
    SelectSharedBrush(surface, brush);
    View.DrawRect(box);
    // The box itself is already drawn, so tiny elements stay visible at a small zoom.
    if (!content || box.Width <= kSmallestContentPixels || box.Height <= kSmallestContentPixels)
        return;
    // The content's rectangle less its margins, kept strictly inside the element.
    const TDRect inner = InsideMargins(um, *content);
    const TDRect pixels = View.DocToDeviceRect(inner);
    RECT clip = pixels.GetRECT();
    // The clip keeps one pixel away from the moved edges so the content cannot touch the outline:
    // with m.left at 101 and m.right at 200 it runs from 102 to 199 at most.
    clip.left = std::max(clip.left, m.left + 1);
    clip.top = std::max(clip.top, m.top + 1);
    clip.right = std::min(clip.right, m.right - 1);
    clip.bottom = std::min(clip.bottom, m.bottom - 1);
    const TDRect inside(clip);
    // The clipped rectangle limits the drawing, while pixels and inner pass on the full content
    // rectangle in device and document units, unaffected by the clip.
    DrawContentByType(content, inside, inside, pixels, inner);
}

void TDPtlMarkingEditor::PaintMeasuringPoints(int s, int c, const TDMarkingStencil& stencil,
                                              const TDPoint& origin) {
    platform::DrawingSurface* surface = Draw.Surface;
    // GetGroup takes a 16-bit index, so the loop ends at INT16_MAX before the cast could wrap to a
    // negative number.
    for (int g = 0; g < stencil.GetGroupCount() && g <= INT16_MAX; ++g) {
        const TDMarkingGroup* group = stencil.GetGroup(int16_t(g));
        // The negative start values let a null group fail the same test as a group with no point
        // set.
        int32_t gx = -1, gy = -1;
        if (group)
            group->GetMeasurePoint(&gx, &gy);
        // Checked on the carrier-relative values, before the origin is added, because the sum
        // could turn a negative value positive. Past this line group cannot be null.
        if (gx < 0 || gy < 0)
            continue;
        const int32_t x = View.DocToDeviceX(rect_detail::Add(gx, origin.X));
        const int32_t y = View.DocToDeviceY(rect_detail::Add(gy, origin.Y));
        SelectSharedPen(surface, group->IsMeasured() ? kPenMeasured : kPenUnmeasured);
        DrawMeasuringCross(View, x, y);
        // The ring marks the point chosen by SetActiveMeasuringPoint, and all three indices must
        // match because group numbers start again in each carrier.
        if (s == ActiveSpace && c == ActiveCarrier && g == ActiveGroup) {
            SelectHollowBrush(surface);
            View.DrawEllipse(x - 5, y - 5, x + 6, y + 6);
        }
    }
}
