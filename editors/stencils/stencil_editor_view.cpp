// The stencil editor's view: the zoom about a fixed point, the scroll bars and scrolling, and
// painting the stencil with its elements and measuring points.

#include "editors/contents/editor_painting.h"
#include "editors/contents/surface_images.h"
#include "editors/contents/window_scroll.h"
#include "editors/stencils/stencil_editor.h"
#include "foundation/geometry/editor_gdi_resources.h"
#include "foundation/geometry/region.h"
#include "marking/screen/drawing_window.h"
#include "marking/screen/editor_drawing.h"
#include "marking/screen/scroll_extent.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_group.h"
#include "marking/template/marking_stencil.h"
#include "platform/surface/drawing_surface.h"
#include "platform/types/mul_div.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The shared pens and brushes the stencil is painted with.
enum : int {
    kPenPoint = 0,
    kPenMark = 1,
    kPenLight = 3,
    kPenDark = 4,
    kPenEdge = 5,
    kPenElement = 9
};
enum : int { kBrushStencil = 1, kBrushElement = 2, kBrushWindow = 4 };
constexpr COLORREF kGroupNumberColor = 0xFF0000; // blue (0x00bbggrr)
// The small GUI font the group numbers are written in, pixels.
constexpr LONG kGroupNumberHeight = -11;

// A scroll position held to 0..area - client.
bool ClampAxis(TDViewTransform& view, bool vertical, int32_t area, int32_t client) {
    const int32_t old = vertical ? view.GetScrollY() : view.GetScrollX();
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    // An area of 1500 in a client of 1000 gives 0 to 500; an area of 800 gives 0 to 0, so a
    // picture that fits cannot be scrolled.
    const int32_t held = std::clamp(old, 0, std::max(area - client, 0));
    vertical ? view.SetScrollY(held) : view.SetScrollX(held);
    // True tells the caller that the position moved; Resize repaints on it.
    return held != old;
}

std::shared_ptr<const platform::TextFace> GroupNumberFont() {
    // The face is created once, at the first call, and shared from then on by every editor that
    // paints group numbers.
    static const std::shared_ptr<const platform::TextFace> face = [] {
        LOGFONTA font{};
        // A negative lfHeight asks for the character height; a positive one would be the cell
        // height including internal leading.
        font.lfHeight = kGroupNumberHeight;
        std::strcpy(font.lfFaceName, "Liberation Sans");
        return platform::TextFace::Create(font);
    }();
    return face;
}

} // namespace

// The extent depends on the view's zoom, so a caller that changes the zoom must set it before
// asking for the area.
TDRect TDPtlStencilEditor::GetScrollArea() const {
    if (!Stencil || !Draw.Drawing)
        return TDRect();
    TDScrollWindowMetrics metrics;
    metrics.Client = GetClientRect().GetRECT();
    metrics.DpiX = View.GetDpiX();
    metrics.DpiY = View.GetDpiY();
    const RECT document{0, 0, Stencil->GetWidth(), Stencil->GetHeight()};
    RECT area{};
    GetScrollExtent(&metrics, &document, &area, kViewMargin, View.GetZoom());
    return TDRect(area);
}

bool TDPtlStencilEditor::ClampScrollX() {
    return ClampAxis(View, false, GetScrollArea().Width, GetClientRect().Width);
}

bool TDPtlStencilEditor::ClampScrollY() {
    return ClampAxis(View, true, GetScrollArea().Height, GetClientRect().Height);
}

// Answers the zoom now in force: the old one when the request is refused or changes nothing.
// Without a fixed point the client's top left corner is held.
int32_t TDPtlStencilEditor::SetZoom(int32_t zoom, const POINT* fixed) {
    const int32_t old = View.GetZoom();
    if (!Stencil || !Draw.Window || zoom <= 0 || zoom == old)
        return old;
    const POINT point = fixed ? *fixed : POINT{0, 0};
    // The document point under the fixed pixel has to be taken while the old zoom and scroll
    // position still hold. After View.SetZoom the same pixel would give another point.
    const int32_t docX = View.PixelsToLengthX(point.x + View.GetOriginX());
    const int32_t docY = View.PixelsToLengthY(point.y + View.GetOriginY());
    View.SetZoom(zoom);
    const TDRect area = GetScrollArea(), client = GetClientRect();
    // Scrolling by the distance the point has moved puts it back under the pixel: held at 100 and
    // now at 180, it needs 80 more. An axis that fits the window is left to the clamping below.
    if (area.Width > client.Width)
        View.ScrollByX(View.DocToDeviceX(docX) - point.x);
    if (area.Height > client.Height)
        View.ScrollByY(View.DocToDeviceY(docY) - point.y);
    // Clamping has the last word, so near the picture's edges the fixed point may shift.
    ClampScrollX();
    ClampScrollY();
    Invalidate();
    return zoom;
}

void TDPtlStencilEditor::Resize() {
    const TDRect client = GetClientRect();
    if (Stencil && Draw.Window) {
        bool changed = false;
        // Only a growing window can leave the position out of range. With an area of 1500 and a
        // client growing from 1000 to 1200 the maximum falls from 500 to 300, and a position of
        // 450 must come back.
        if (client.Width > LastClientRect.Width)
            changed |= ClampScrollX();
        if (client.Height > LastClientRect.Height)
            changed |= ClampScrollY();
        if (changed)
            Invalidate();
        else
            UpdateScrollBars();
    }
    // The size is kept even without a stencil, so the next resize compares with the latest one.
    LastClientRect = client;
}

void TDPtlStencilEditor::UpdateScrollBars() {
    if (!Draw.Drawing)
        return;
    if (!Stencil) {
        ResetScrollBars(Draw.Drawing);
        return;
    }
    const TDRect client = GetClientRect();
    const int32_t width = View.LengthToPixelsX(Stencil->GetWidth()) + 2 * kViewMargin;
    const int32_t height = View.LengthToPixelsY(Stencil->GetHeight()) + 2 * kViewMargin;
    // By the Windows convention the last position is the range end minus the page plus 1. For a
    // width of 1500 and a client of 1000 the range 0 to 1499 ends at 500, the same maximum that
    // Scroll uses.
    Draw.Drawing->SetScrollBar(TDScrollBarKind::Horizontal,
                               TDScrollBarSetting{0, width - 1, client.Width, View.GetScrollX()});
    Draw.Drawing->SetScrollBar(TDScrollBarKind::Vertical,
                               TDScrollBarSetting{0, height - 1, client.Height, View.GetScrollY()});
}

// Bar 1 is the vertical one, any other value the horizontal. Answers the new position, or 0 when
// there is nothing to scroll.
int32_t TDPtlStencilEditor::Scroll(int bar, int code, int32_t track) {
    if (!Stencil || !Draw.Window)
        return 0;
    const bool vertical = bar == 1;
    const TDRect client = GetClientRect();
    const int32_t size = vertical ? client.Height : client.Width;
    const int32_t extent = (vertical ? View.LengthToPixelsY(Stencil->GetHeight())
                                     : View.LengthToPixelsX(Stencil->GetWidth())) +
                           2 * kViewMargin;
    const int32_t maximum = std::max(extent - size, 0);
    // A page is nine tenths of the client size, so a strip of the old picture stays in view: 800
    // pixels give a page of 720 and a line of 90. The lower limit of 1 keeps tiny windows
    // scrollable.
    const int32_t page = std::max(size - platform::MulDiv(size, 100, 1000), 1);
    const int32_t line = std::max(page / 8, 1);
    const int32_t old = vertical ? View.GetScrollY() : View.GetScrollX();
    const int32_t now = ScrollRequestPosition(code, old, line, page, track, maximum);
    vertical ? View.SetScrollY(now) : View.SetScrollX(now);
    // The picture moves against the position: going from 100 to 190 shifts it by -90.
    ScrollWindowPicture(Draw.Drawing, Draw.Surface, vertical ? 0 : old - now,
                        vertical ? old - now : 0);
    UpdateScrollBars();
    return now;
}

// The corners are kept in document units and converted at each call, so the band stays on its
// place in the document when the view scrolls. They may come in any order.
void TDPtlStencilEditor::DrawBand() {
    if (!Draw.Surface)
        return;
    const RECT band{View.DocToDeviceX(BandStart.X), View.DocToDeviceY(BandStart.Y),
                    View.DocToDeviceX(BandEnd.X), View.DocToDeviceY(BandEnd.Y)};
    DrawDoubleFocusRectNormalized(Draw.Surface, band);
}

// Paints from the outside in: the window around the stencil, the elements, the stencil's area
// between them and last the measuring points. Each visible element is cut out of stencilArea, so
// the stencil's own fill does not cover it.
void TDPtlStencilEditor::Paint() {
    platform::DrawingSurface* surface = Draw.Surface;
    if (!surface || !Draw.Window)
        return;
    const platform::SurfaceState saved = surface->SaveState();
    const TDRect client = GetClientRect();
    if (!Stencil) {
        SelectSharedBrush(surface, kBrushWindow);
        View.PatFillRect(client);
        surface->RestoreState(saved);
        return;
    }
    const TDRect stencilRect =
        View.DocToDeviceRect(TDRect(0, 0, Stencil->GetWidth(), Stencil->GetHeight()));
    TDRegion outside(client), stencilArea(stencilRect);
    // Two pixels around the stencil are left out of the window background.
    outside.SubtractRect(InflatedBy(stencilRect, 2));
    SelectSharedBrush(surface, kBrushWindow);
    View.PaintRegion(outside);

    const int32_t originX = Stencil->GetX(), originY = Stencil->GetY();
    for (int i = 0; i < Stencil->GetElementCount(); ++i) {
        const TDMarkingElement* e = Stencil->GetElement(i);
        if (!e)
            continue;
        const TDRect rect = View.DocToDeviceRect(
            TDRect(originX + e->GetX(), originY + e->GetY(), e->GetWidth(), e->GetHeight()));
        if (!View.IsRectVisible(rect))
            continue;
        stencilArea.SubtractRect(rect);
        SelectSharedPen(surface, kPenElement);
        SelectSharedBrush(surface, kBrushElement);
        View.DrawRect(rect);
        // A mark takes precedence over being current: a marked current element gets the mark
        // frames and no focus frame.
        const bool highlighted = e->IsMarked() || i == Current;
        if (e->IsMarked()) {
            SelectSharedPen(surface, kPenMark);
            // The hollow brush keeps the two inner frames from filling over the element.
            SelectHollowBrush(surface);
            View.DrawRect(InflatedBy(rect, -1));
            View.DrawRect(InflatedBy(rect, -2));
        } else if (i == Current) {
            DrawDoubleFocusRect(surface, rect.GetRECT());
        }
        if (e->GetGroupIndex() >= 0 && Draw.Text) {
            const TDRect inner = InflatedBy(rect, highlighted ? -3 : -2);
            const std::shared_ptr<const platform::TextFace> face = GroupNumberFont();
            // The font is selected just long enough to read its ascent, then the previous one is
            // put back. The ascent turns the rectangle's top into the baseline for the text.
            const auto previous = Draw.Text->SelectFont(face);
            const LONG ascent = Draw.Text->GetTextMetrics().tmAscent;
            Draw.Text->SelectFont(previous);
            const std::string number = std::to_string(e->GetGroupIndex());
            // The index is not negative here, so the string holds only ASCII digits and can be
            // widened character by character.
            const std::u16string text(number.begin(), number.end());
            DrawTextRun(surface, *face, inner.X, inner.Y + ascent, text, kGroupNumberColor, false,
                        0);
        }
    }
    // Has to follow the loop, since stencilArea is complete only when the visible elements have
    // been taken out.
    PaintRaisedArea(View, surface, stencilArea, stencilRect, kBrushStencil, kPenLight, kPenDark,
                    kPenEdge);

    SelectSharedPen(surface, kPenPoint);
    for (int g = 0; g < Stencil->GetGroupCount(); ++g) {
        const TDMarkingGroup* group = Stencil->GetGroup(int16_t(g));
        int32_t x = 0, y = 0;
        if (!group)
            continue;
        group->GetMeasurePoint(&x, &y);
        // A negative coordinate on either axis means no cross for this group; 0 is a valid
        // position.
        if (x < 0 || y < 0)
            continue;
        const int32_t px = View.DocToDeviceX(originX + x), py = View.DocToDeviceY(originY + y);
        DrawMeasuringCross(View, px, py);
    }
    surface->RestoreState(saved);
}
