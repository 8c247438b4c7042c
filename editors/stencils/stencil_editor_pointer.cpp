// The stencil editor's pointer side: hit testing, clicks with and without Shift or Ctrl, the
// rubber band with its auto-scroll, and the pop-up position.

#include "editors/contents/hit_record.h"
#include "editors/contents/window_scroll.h"
#include "editors/stencils/stencil_editor.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_stencil.h"
#include "view/zoom_steps.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr uint32_t kButtonLeft = 0x10, kButtonRight = 0x40;
constexpr uint32_t kShift = 1, kCtrl = 2;
// A band starts once the pointer has moved this far from the press on both axes.
constexpr int32_t kBandThreshold = 4;
// Pixels the picture scrolls per move while the band is dragged outside the window.
constexpr int32_t kAutoScrollStep = 15;

// Only the direction counts for auto-scroll: 40 pixels outside the window give 1 and so the same
// step as 2 pixels.
int32_t Sign(int32_t v) {
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

} // namespace

// Fills LastHit, which the mouse handlers below read instead of testing again. Part is refined
// step by step: outside the page, on the page, then on an element with its index in Index3.
void TDPtlStencilEditor::HitTest(int32_t x, int32_t y) {
    StartHitRecord(LastHit, Form, GetClientRect(), x, y);
    if (!Stencil) {
        LastHit.DocumentX = LastHit.DocumentY = kHitUndefined;
        LastHit.Part = kHitOutsidePage;
        return;
    }
    const int32_t px = View.PixelsToLengthX(x + View.GetOriginX());
    const int32_t py = View.PixelsToLengthY(y + View.GetOriginY());
    LastHit.DocumentX = px;
    LastHit.DocumentY = py;
    // The page edges count as inside: a point exactly at the stencil's width or height still
    // passes.
    if (px < 0 || py < 0 || px > Stencil->GetWidth() || py > Stencil->GetHeight()) {
        LastHit.Part = kHitOutsidePage;
        return;
    }
    LastHit.Part = kHitSecondLevel;
    // The search stops at the first match, so where elements overlap the lowest index is hit.
    for (int i = 0; i < Stencil->GetElementCount(); ++i) {
        const TDMarkingElement* e = Stencil->GetElement(i);
        if (!e)
            continue;
        // Element positions are relative to the stencil's own position. The sums are made in 64
        // bits so that two large 32-bit values cannot overflow.
        const int64_t left = int64_t(Stencil->GetX()) + e->GetX();
        const int64_t top = int64_t(Stencil->GetY()) + e->GetY();
        if (px >= left && py >= top && px <= left + e->GetWidth() && py <= top + e->GetHeight()) {
            LastHit.Part = kHitThirdLevel;
            LastHit.Index3 = i;
            return;
        }
    }
}

void TDPtlStencilEditor::MouseDown(uint32_t modifiers, uint32_t button, int32_t x, int32_t y) {
    HitTest(x, y);
    // In zoom mode a press only changes the zoom about the pointer, left for a step up and right
    // for a step down. It returns before any mark or the current element is touched.
    if (EditMode == kModeZoom) {
        const int32_t zoom = View.GetZoom();
        const POINT fixed{x, y};
        if (button & kButtonLeft) {
            const int32_t next = GetZoomStep(zoom, 1);
            if (next < 40000 && next != zoom)
                SetZoom(next, &fixed);
        } else if (button & kButtonRight) {
            const int32_t next = GetZoomStep(zoom, -1);
            if (next >= 100 && next != zoom)
                SetZoom(next, &fixed);
        }
        return;
    }
    if (EditMode > 2 || !Stencil)
        return;
    // From here on -1 stands for a press beside every element.
    const int32_t hit = LastHit.Part == kHitThirdLevel ? LastHit.Index3 : -1;
    const int marked = Stencil->CountMarkedElements();
    const bool addition = (modifiers & (kShift | kCtrl)) != 0;
    if (button & kButtonLeft) {
        if (hit >= 0)
            SetCurrentElement(hit);
        // A plain left press drops the existing marks. With Shift or Ctrl they stay, so that
        // MouseUp can toggle the current element or a band can add to them.
        if (marked > 0 && !addition) {
            UnmarkAll();
            Invalidate();
        }
    } else if (button & kButtonRight) {
        const TDMarkingElement* element = Stencil->GetElement(hit);
        // A right press on a marked element leaves the whole selection alone, so a pop-up opened
        // on release finds it unchanged. On an unmarked element or on empty space the marks are
        // cleared.
        if (marked > 0 && (hit < 0 || (element && !element->IsMarked()))) {
            if (hit >= 0)
                SetCurrentElement(hit);
            UnmarkAll();
            Invalidate();
        } else if (marked == 0 && modifiers == 0 && hit >= 0) {
            SetCurrentElement(hit);
        }
    }
    RefreshSelection();
}

void TDPtlStencilEditor::MouseMove(uint32_t modifiers, uint32_t buttons, int32_t x, int32_t y) {
    HitTest(x, y);
    if (EditMode != kModeSelect || !Stencil || !(buttons & (kButtonLeft | kButtonRight)))
        return;
    const TDPoint point(LastHit.DocumentX, LastHit.DocumentY);
    switch (DragState) {
    case kDragIdle:
        // The band's start is taken here, at the first move with a button held, and not in
        // MouseDown.
        BandStart = BandEnd = point;
        DragState = kDragPressed;
        break;
    case kDragPressed: {
        BandEnd = point;
        // The distance is compared in device pixels, so the threshold feels the same at every
        // zoom.
        const int32_t dx = View.DocToDeviceX(BandEnd.X) - View.DocToDeviceX(BandStart.X);
        const int32_t dy = View.DocToDeviceY(BandEnd.Y) - View.DocToDeviceY(BandStart.Y);
        // Either axis alone can hold the band back: a move of 20 by 3 pixels does not start it,
        // one of 4 by 4 does.
        if (std::abs(dx) < kBandThreshold || std::abs(dy) < kBandThreshold)
            break;
        DragState = kDragBand;
        // This matters for a drag with the right button from a marked element, whose press kept
        // the marks.
        if (!(modifiers & (kShift | kCtrl))) {
            UnmarkAll();
            Invalidate();
        }
        DrawBand();
        if (Form)
            Form->CaptureMouse(true);
        break;
    }
    default:
        // The first call takes the old outline away and must see BandEnd and the scroll position
        // unchanged. Only then may the end point move and the picture scroll, after which the band
        // is drawn anew.
        DrawBand();
        BandEnd = point;
        if (LastHit.OutsideX != 0 || LastHit.OutsideY != 0)
            AutoScroll(buttons);
        DrawBand();
        break;
    }
}

void TDPtlStencilEditor::AutoScroll(uint32_t buttons) {
    const int32_t oldX = View.GetScrollX(), oldY = View.GetScrollY();
    View.ScrollByX(Sign(LastHit.OutsideX) * kAutoScrollStep);
    View.ScrollByY(Sign(LastHit.OutsideY) * kAutoScrollStep);
    ClampScrollX();
    ClampScrollY();
    // The picture moves by what is left after clamping, not by the full step. At position 10 a
    // step of -15 gives -5, which is held to 0, so the picture shifts by 10.
    ScrollWindowPicture(Draw.Drawing, Draw.Surface, oldX - View.GetScrollX(),
                        oldY - View.GetScrollY());
    UpdateScrollBars();
    // The same buttons and point are handed back to the form as a repeated move, so scrolling can
    // go on while the pointer rests outside the window.
    if (Form)
        Form->RepeatMouseMove(buttons & (kButtonLeft | kButtonRight),
                              POINT{LastHit.DeviceX, LastHit.DeviceY});
}

// The release position is not used: the hit handed out and the band's last corner both come from
// LastHit, as the latest HitTest left it.
void TDPtlStencilEditor::MouseUp(uint32_t modifiers, uint32_t buttons, int32_t, int32_t,
                                 bool& popup, TDHitInfo& hit, bool& selectionDone) {
    hit = LastHit;
    popup = false;
    selectionDone = false;
    if (EditMode != kModeSelect)
        return;
    if (DragState == kDragPressed) {
        DragState = kDragIdle;
    } else if (DragState == kDragBand) {
        // The outline has to go before BandEnd is changed below, since DrawBand works from the
        // current corners.
        DrawBand();
        if (Form)
            Form->CaptureMouse(false);
        BandEnd = TDPoint(LastHit.DocumentX, LastHit.DocumentY);
        if (Stencil && Stencil->GetElementCount() > 0) {
            // A drag may run in any direction, so the corners are sorted: from (500, 300) to (200,
            // 100) becomes 200, 100, 500, 300.
            Stencil->MarkElementsInRect(
                std::min(BandStart.X, BandEnd.X), std::min(BandStart.Y, BandEnd.Y),
                std::max(BandStart.X, BandEnd.X), std::max(BandStart.Y, BandEnd.Y), 0, 0);
            // Without a current element, Paint shows just the marks the band has set.
            Current = -1;
            Invalidate();
        }
        DragState = kDragIdle;
        selectionDone = true;
    } else if (modifiers & (kShift | kCtrl)) {
        ToggleCurrentElementMark();
    }
    popup = (buttons & kButtonRight) != 0;
    RefreshSelection();
}

void TDPtlStencilEditor::GetPopupPosition(const TDHitInfo* hit, int32_t& x, int32_t& y) const {
    if (hit) {
        x = hit->ScreenX;
        y = hit->ScreenY;
        return;
    }
    // Without a hit a client point is worked out and converted by the form. With no form it is
    // returned as it is, in client coordinates.
    POINT client{View.DocToDeviceX(Stencil ? Stencil->GetX() : 0),
                 View.DocToDeviceY(Stencil ? Stencil->GetY() : 0)};
    if (const TDMarkingElement* e = Stencil ? Stencil->GetElement(Current) : nullptr)
        client = POINT{View.DocToDeviceX(e->GetX() + e->GetWidth() / 2),
                       View.DocToDeviceY(e->GetY() + e->GetHeight() / 2)};
    const POINT screen = Form ? Form->ClientToScreen(client) : client;
    x = screen.x;
    y = screen.y;
}
