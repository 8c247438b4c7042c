// The frame editor's geometry: fitting the zoom, hit testing, the mouse, the pop-up position and
// painting the frame with its spaces.

#include "editors/contents/editor_painting.h"
#include "editors/contents/hit_record.h"
#include "editors/frames/frame_editor.h"
#include "foundation/geometry/editor_gdi_resources.h"
#include "foundation/geometry/region.h"
#include "foundation/program/ptl_main_interface.h"
#include "marking/screen/editor_drawing.h"
#include "marking/template/marking_frame.h"
#include "marking/template/marking_space.h"
#include "platform/surface/drawing_surface.h"
#include "platform/types/mul_div.h"

#include <algorithm>

namespace {

// The shared pens and brushes the frame is painted with.
enum : int { kPenOutline = 8 };
enum : int { kBrushWindow = 3 };
// Zooms at or below this are too small to fit to.
constexpr int32_t kSmallestFitZoom = 100;

constexpr uint32_t kButtonLeft = 0x10, kButtonRight = 0x40;

// The factor (per mille) that brings the length to the room; 0 for an empty length.
int32_t FitFactor(int32_t room, int32_t length) {
    // A room of 300000 for a length of 420000 gives 714 per mille. The 0 also keeps an empty
    // length from being a divisor.
    return length > 0 ? platform::MulDiv(room, 1000, length) : 0;
}

} // namespace

void TDPtlFrameEditor::ZoomToFit() {
    if (!Frame)
        return;
    const TDRect client = GetClientRect();
    // The margin comes off both sides: a client area 1000 pixels wide leaves 1000 - 2 * 40 = 920
    // pixels to convert.
    const int32_t roomX = PixelsToUm(client.Width - 2 * kFrameMargin, 1000, View.GetDpiX());
    const int32_t roomY = PixelsToUm(client.Height - 2 * kFrameMargin, 1000, View.GetDpiY());
    // The tighter direction decides: factors of 714 and 650 give 650, so the frame fits both ways.
    const int32_t zoom =
        std::min(FitFactor(roomX, Frame->GetWidth()), FitFactor(roomY, Frame->GetHeight()));
    // A very small window, or a frame without width or height, yields a value at or below the
    // limit; the present zoom then stays. Exactly 100 is refused too.
    if (zoom > kSmallestFitZoom)
        View.SetZoom(zoom);
    Invalidate();
    // Sent even when the zoom stayed the same.
    if (Main)
        Main->ZoomChanged();
}

void TDPtlFrameEditor::HitTest(int32_t x, int32_t y) {
    StartHitRecord(LastHit, Form, GetClientRect(), x, y);
    if (!Frame) {
        LastHit.DocumentX = LastHit.DocumentY = kHitUndefined;
        LastHit.Part = kHitOutsidePage;
        return;
    }
    // The frame's origin lies kFrameMargin pixels inside the client area, so pixel 40 is converted
    // as 0 and pixel 30 as -10.
    const int32_t px = View.PixelsToLengthX(x - kFrameMargin);
    const int32_t py = View.PixelsToLengthY(y - kFrameMargin);
    LastHit.DocumentX = px;
    LastHit.DocumentY = py;
    // Strict comparisons, so a point exactly on the frame's right or bottom edge still counts as
    // on the page.
    if (px < 0 || py < 0 || px > Frame->GetWidth() || py > Frame->GetHeight()) {
        LastHit.Part = kHitOutsidePage;
        return;
    }
    LastHit.Part = kHitOnPage;
    // The search stops at the first match, so where spaces overlap the lowest index is reported.
    for (int i = 0; i < Frame->GetSpaceCount(); ++i) {
        const TDMarkingSpace* space = Frame->GetSpace(i);
        // Both edges belong to the space: one at 27000 with a width of 153000 is hit from 27000 to
        // 180000. The sums are 64-bit because position plus size could overflow 32 bits.
        if (space && px >= space->GetX() && py >= space->GetY() &&
            int64_t(px) <= int64_t(space->GetX()) + space->GetWidth() &&
            int64_t(py) <= int64_t(space->GetY()) + space->GetHeight()) {
            LastHit.Part = kHitFirstLevel;
            LastHit.Index1 = i;
            return;
        }
    }
}

void TDPtlFrameEditor::MouseMove(uint32_t, uint32_t, int32_t x, int32_t y) {
    HitTest(x, y);
}

void TDPtlFrameEditor::MouseDown(uint32_t, uint32_t button, int32_t x, int32_t y) {
    HitTest(x, y);
    // The right button selects as well, so a pop-up opened on its release finds the space under
    // the pointer selected. A press beside the spaces keeps the selection.
    if ((button & (kButtonLeft | kButtonRight)) && LastHit.Part == kHitFirstLevel)
        SelectSpace(LastHit.Index1);
}

void TDPtlFrameEditor::MouseUp(uint32_t, uint32_t buttons, int32_t, int32_t, bool& popup,
                               TDHitInfo& hit) {
    // The point of release is not tested; this is the record of the latest move or press.
    hit = LastHit;
    popup = (buttons & kButtonRight) != 0;
}

void TDPtlFrameEditor::GetPopupPosition(const TDHitInfo* hit, int32_t& x, int32_t& y) const {
    POINT client{kFrameMargin, kFrameMargin};
    // A hit already carries screen coordinates and must not go through ClientToScreen below.
    if (hit) {
        x = hit->ScreenX;
        y = hit->ScreenY;
        return;
    }
    if (const TDMarkingSpace* space = GetSelectedSpace())
        client = POINT{View.DocToDeviceX(space->GetRect().GetCenter().X),
                       View.DocToDeviceY(space->GetRect().GetCenter().Y)};
    // Without a form the client point is returned unconverted.
    const POINT screen = Form ? Form->ClientToScreen(client) : client;
    x = screen.x;
    y = screen.y;
}

void TDPtlFrameEditor::Paint() {
    platform::DrawingSurface* surface = Draw.Surface;
    if (!surface || !Draw.Window)
        return;
    // Restored on both ways out below, so the pens and brushes selected here do not outlast the
    // painting.
    const platform::SurfaceState saved = surface->SaveState();
    const TDRect client = GetClientRect();
    if (!Frame) {
        SelectSharedBrush(surface, kBrushWindow);
        View.PatFillRect(client);
        surface->RestoreState(saved);
        return;
    }
    // Starts as the whole client area and goes through PaintMarkingFrame; whatever it then holds
    // is filled last with the window brush.
    TDRegion outside(client);
    PaintMarkingFrame(View, surface, *Frame, 2, outside);
    for (int s = 0; s < Frame->GetSpaceCount(); ++s)
        if (const TDMarkingSpace* space = Frame->GetSpace(s)) {
            // Spaces are drawn in index order, so a later one covers an earlier one where they
            // overlap.
            const TDRect rect = View.DocToDeviceRect(space->GetRect());
            SelectSharedPen(surface, kPenOutline);
            SelectSharedBrush(surface, kBrushWindow);
            View.DrawRect(rect);
            if (s == Selected)
                DrawDoubleFocusRect(surface, rect.GetRECT());
        }
    SelectSharedBrush(surface, kBrushWindow);
    View.PaintRegion(outside);
    surface->RestoreState(saved);
}
