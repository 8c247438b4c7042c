// The marking editor's hit testing, mouse and edit modes: what lies under a point, selecting by
// click and rubber band, zooming by click, starting text edits and placing carriers.

#include "editors/markings/marking_editor.h"

#include "foundation/program/ptl_main_interface.h"
#include "foundation/system/debug_trace.h"
#include "marking/pages/marking.h"
#include "marking/pages/marking_marked_stencil.h"
#include "marking/screen/drawing_window.h"
#include "marking/template/marking_element.h"
#include "marking/template/marking_frame.h"
#include "marking/template/marking_space.h"
#include "marking/template/marking_stencil.h"
#include "marking/template/marking_stencil_location.h"
#include "marking/template/marking_template.h"
#include "platform/input/screen_cursors.h"
#include "platform/resources/cursor_resource.h"
#include "view/zoom_steps.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Turns a pointer position into a hit on page, space, carrier and element, and lets the edit mode
// decide what a press, move or release does with it. MouseDown and MouseMove store the hit in
// LastHit, and MouseUp works from that stored hit, not from its own coordinates. In select mode
// DragState goes from kDragNone through kDragMaybe to kDragYes during moves, and the release takes
// it back to kDragNone. Text edits and placing are entered through SetEditMode, which also brings
// the cursor and the painting in line with the mode.
constexpr uint32_t kShift = 0x1;
constexpr uint32_t kCtrl = 0x2;
constexpr uint32_t kLeft = 0x10;
constexpr uint32_t kRight = 0x40;
// A rubber band starts once the pointer moved this far in both directions (pixels).
constexpr int32_t kDragThreshold = 3;
// The rubber band scrolls the view this far per move outside the window (pixels).
constexpr int32_t kAutoScrollStep = 15;
// Context menus open this far inside the client area (pixels).
constexpr int32_t kPopupInset = 30;
// The screen's cursor table slots of the zoom, text-edit and place cursors.
constexpr int32_t kCursorSlots[] = {0, 50, 51, 52};

// Both edges count as inside: X 10 with Width 5 takes in 10 to 15, so touching rectangles share an
// edge. The sums are made in 64 bits because a position near the int32_t limit plus a size would
// overflow.
bool Contains(const TDRect& rect, int32_t x, int32_t y) {
    return x >= rect.X && y >= rect.Y && int64_t(x) <= int64_t(rect.X) + rect.Width &&
           int64_t(y) <= int64_t(rect.Y) + rect.Height;
}

} // namespace

void TDPtlMarkingEditor::LoadModeCursors(int zoomResource, int textResource, int placeResource) {
    // One flag serves all editors in the process, so the first call decides which resources are
    // used and later calls return at once.
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    const std::pair<int32_t, int> cursors[] = {{kCursorSlots[kModeZoom], zoomResource},
                                               {kCursorSlots[kModeTextEdit], textResource},
                                               {kCursorSlots[kModePlace], placeResource}};
    // A cursor that does not load leaves its slot as it was, and the others are still tried.
    for (const auto& [slot, resource] : cursors)
        if (const auto cursor = platform::LoadCursorResource(resource))
            platform::SetScreenCursor(slot, *cursor);
}

void TDPtlMarkingEditor::UpdateCursor() {
    // The upper bound keeps EditMode within kCursorSlots, which is indexed by the mode value.
    if (EditMode <= kModePlace && Draw.Drawing)
        Draw.Drawing->SetCursorSlot(kCursorSlots[EditMode]);
}

// Narrows the hit level by level. Each level reached raises Part and fills one more index, so a
// point on a carrier but between its elements keeps kHitSecondLevel with Index1 and Index2 set.
// Callers test Index3 >= 0 to learn whether an element was hit.
TDHitInfo TDPtlMarkingEditor::HitTest(int32_t x, int32_t y) const {
    TDHitInfo hit;
    if (!Document || !Frame || !Template)
        return hit;
    hit.DeviceX = x;
    hit.DeviceY = y;
    // Without a drawing window the client coordinates stand in for the screen ones.
    const POINT screen = Draw.Drawing ? Draw.Drawing->ClientToScreen(POINT{x, y}) : POINT{x, y};
    hit.ScreenX = screen.x;
    hit.ScreenY = screen.y;
    const TDRect client = GetClientRect();
    // The last pixel inside is size minus one: for a client width of 800 the range is 0 to 799.
    hit.OutsideX = HitOutsideDistance(x, 0, client.Width - 1);
    hit.OutsideY = HitOutsideDistance(y, 0, client.Height - 1);
    // The view's origin is in pixels, so it is added before the conversion to document lengths.
    hit.DocumentX = View.PixelsToLengthX(x + View.GetOriginX());
    hit.DocumentY = View.PixelsToLengthY(y + View.GetOriginY());
    const int32_t px = hit.DocumentX;
    const int32_t py = hit.DocumentY;
    // The outside distances are already filled here, so a drag that has left the page can still
    // scroll.
    if (px < 0 || py < 0 || px > Frame->GetWidth() || py > Frame->GetHeight()) {
        hit.Part = kHitOutsidePage;
        return hit;
    }
    hit.Part = kHitOnPage;
    for (int s = 0; s < Frame->GetSpaceCount(); ++s) {
        const TDMarkingSpace* space = Frame->GetSpace(s);
        if (!space || !Contains(space->GetRect(), px, py))
            continue;
        hit.Index1 = s;
        hit.Part = kHitFirstLevel;
        const TDMarkingStencilLocation* location = Template->GetStencilLocation(s);
        for (int c = 0; location && c < location->GetStencilCount(); ++c) {
            const TDMarkingStencil* stencil = location->GetStencil(c);
            if (!stencil)
                continue;
            const TDPoint origin = StencilOrigin(*space, *stencil);
            if (!Contains(TDRect(origin.X, origin.Y, stencil->GetWidth(), stencil->GetHeight()), px,
                          py))
                continue;
            hit.Index2 = c;
            hit.Part = kHitSecondLevel;
            for (int e = 0; e < stencil->GetElementCount(); ++e) {
                const TDMarkingElement* element = stencil->GetElement(e);
                // PaintElement leaves these elements out too, so nothing unseen can be hit.
                if (!element || element->IsOutOfBounds())
                    continue;
                TDRect rect = element->GetRect();
                // Element rectangles are relative to their carrier, while the point is relative to
                // the page.
                rect.Offset(origin.X, origin.Y);
                if (Contains(rect, px, py)) {
                    hit.Index3 = e;
                    hit.Part = kHitThirdLevel;
                    break;
                }
            }
            // The first carrier containing the point ends the search even if none of its elements
            // was hit. Where carriers overlap or touch, the lower index wins, and the same holds
            // for spaces below.
            break;
        }
        break;
    }
    return hit;
}

// Without a document x and y keep the caller's values; a null hit gives 0, 0.
void TDPtlMarkingEditor::GetPopupPosition(const TDHitInfo* hit, int32_t& x, int32_t& y) const {
    if (!Document)
        return;
    x = hit ? hit->ScreenX : 0;
    y = hit ? hit->ScreenY : 0;
}

void TDPtlMarkingEditor::ClampPopupPoint(POINT& screen) const {
    if (!Draw.Drawing)
        return;
    const TDRect client = GetClientRect();
    const POINT origin = Draw.Drawing->ClientToScreen(POINT{0, 0});
    // The horizontal position is replaced in every case, while the vertical one changes only when
    // it lies outside the client area. With the client's top at 100 and a height of 400, a y of
    // 520 becomes 470 and a y of 300 stays.
    screen.x = origin.x + kPopupInset;
    if (screen.y < origin.y)
        screen.y = origin.y + kPopupInset;
    else if (screen.y >= origin.y + client.Height)
        screen.y = origin.y + client.Height - kPopupInset;
}

void TDPtlMarkingEditor::MouseDown(uint32_t modifiers, uint32_t buttons, int32_t x, int32_t y) {
    if (!Document)
        return;
    // One press is one action: the window hears of it once, when it is handled.
    TDEditNotices edit(Edits);
    LastHit = HitTest(x, y);
    const int32_t s = LastHit.Index1, c = LastHit.Index2, e = LastHit.Index3;
    switch (EditMode) {
    case kModeSelect: {
        // Further buttons held make this differ from a plain kLeft or kRight, so combined presses
        // leave the selection alone.
        const uint32_t held = buttons & (kLeft | 0x20 | kRight);
        // With Shift or Ctrl the press changes nothing here, because MouseUp toggles the element
        // or a rubber band adds to the selection.
        if (held == kLeft && !(modifiers & (kShift | kCtrl))) {
            SelectElements(kSelectAll | kSelectUnmark, nullptr);
            if (e >= 0)
                SetCurrentContent(s, c, e);
        } else if (held == kRight) {
            if (SelectedCount == 0) {
                if (modifiers == 0 && e >= 0)
                    SetCurrentContent(s, c, e);
            } else {
                // A right press on a marked element keeps the whole selection for the context
                // menu. On an unmarked element or empty ground the selection is dropped first.
                const TDMarkingElement* element = e >= 0 ? Template->GetElement(s, c, e) : nullptr;
                if (!element || !element->IsMarked()) {
                    SelectElements(kSelectAll | kSelectUnmark, nullptr);
                    if (e >= 0)
                        SetCurrentContent(s, c, e);
                }
            }
        }
        Hovered.Set(Current.PageIndex, s, c, e);
        break;
    }
    case kModeZoom: {
        const POINT fixed{x, y};
        if (buttons & kLeft) {
            const int32_t step = GetZoomStep(GetZoom(), 1);
            // A step beyond the limit is dropped and not clamped, so the zoom stays as it is.
            if (step <= kMaxZoom)
                SetZoom(step, &fixed);
        } else if (buttons & kRight) {
            const int32_t step = GetZoomStep(GetZoom(), -1);
            if (step >= kMinZoom)
                SetZoom(step, &fixed);
        }
        NotifyStateChanged();
        break;
    }
    case kModeTextEdit: {
        if (SelectedCount > 0)
            SelectElements(kSelectAll | kSelectUnmark, nullptr);
        if (e >= 0)
            SetCurrentContent(s, c, e);
        // Resolving takes a pointer it may write through, so it gets a copy and Current stays as
        // set above.
        TDMarkingDescriptor current = Current;
        const TDMarkingPath path = TDMarking::ResolveDescriptor(Document.get(), &current);
        // A click into the content already being edited falls through, so its edit is not
        // restarted.
        if (path.IsComplete() && !TextEditor.IsEditing(path.Content)) {
            // The old content's changes must be written back before BeginTextEdit moves the one
            // TextEditor to the new content.
            if (TextEditor.IsModified()) {
                TDEditTransaction edit(Edits);
                TextEditor.EndEdit(true);
                edit.Commit();
            }
            BeginTextEdit();
        }
        break;
    }
    case kModePlace:
        if (!(buttons & kLeft))
            break;
        if (PlaceStencil) {
            // The result is kept for GetPlaceFailed. Placing ends after one click whether or not
            // the carrier went in, and it must end after the insert because EndPlaceCarrier frees
            // the carrier.
            PlaceFailed = !InsertCarrier(PlaceStencil.get());
            EndPlaceCarrier();
        } else if (PlaceMarkedStencil) {
            PlaceFailed = !InsertMarkedCarrier(PlaceMarkedStencil.get());
            EndPlaceMarkedCarrier();
        }
        break;
    default:
        break;
    }
    edit.Commit();
}

void TDPtlMarkingEditor::MouseMove(uint32_t modifiers, uint32_t buttons, int32_t x, int32_t y) {
    // Done before the mode check, since MouseUp reads LastHit in every mode.
    LastHit = HitTest(x, y);
    if (EditMode != kModeSelect || !Document)
        return;
    TDMarkingDescriptor over;
    over.Set(Current.PageIndex, LastHit.Index1, LastHit.Index2, LastHit.Index3);
    const TDPoint point(LastHit.DocumentX, LastHit.DocumentY);
    if (!(buttons & (kLeft | kRight))) {
        // Both the old and the new element need a repaint, and Hovered is replaced only after the
        // old one has been invalidated.
        if (over.Differs(Hovered)) {
            InvalidateElement(over);
            InvalidateElement(Hovered);
            Hovered = over;
        }
        return;
    }
    // Indexed by DragState, so the order must follow the values of the drag states.
    static const char* const kStateNames[] = {"DRAG_NO", "DRAG_MAYBE", "DRAG_YES"};
    PTL_TRACE("%s", kStateNames[DragState]);
    switch (DragState) {
    case kDragNone:
        // The drag is anchored at the first move with a button down, not at the press itself.
        DragStart = DragEnd = point;
        DragState = kDragMaybe;
        break;
    case kDragMaybe: {
        DragEnd = point;
        // Measured in device pixels, so the threshold feels the same at every zoom. A move of 40
        // by 2 pixels stays kDragMaybe because both directions must reach 3.
        const int32_t dx = View.DocToDeviceX(DragEnd.X) - View.DocToDeviceX(DragStart.X);
        const int32_t dy = View.DocToDeviceY(DragEnd.Y) - View.DocToDeviceY(DragStart.Y);
        if (std::abs(dx) >= kDragThreshold && std::abs(dy) >= kDragThreshold) {
            DragState = kDragYes;
            if (!(modifiers & (kShift | kCtrl)))
                SelectElements(kSelectAll | kSelectUnmark, nullptr);
            // The repaint caused by the unmarking is brought forward, so that it cannot paint over
            // the first band.
            if (Draw.Drawing)
                Draw.Drawing->UpdateNow();
            DrawRubberBand();
        }
        break;
    }
    case kDragYes:
        // The band is drawn at its old place, moved and drawn again, the first drawing taking the
        // old band away. It has to come before DragEnd or the scroll position changes, as
        // DrawRubberBand works out its pixels from both.
        DrawRubberBand();
        DragEnd = point;
        ScrollRubberBand();
        DrawRubberBand();
        break;
    default:
        break;
    }
}

void TDPtlMarkingEditor::ScrollRubberBand() {
    if (LastHit.OutsideX == 0 && LastHit.OutsideY == 0)
        return;
    // The window repeats the last move while the pointer rests outside with the button held,
    // so scrolling goes on without a loop here.
    const int32_t previousX = View.GetScrollX();
    const int32_t previousY = View.GetScrollY();
    if (LastHit.OutsideX != 0)
        View.ScrollByX(LastHit.OutsideX < 0 ? -kAutoScrollStep : kAutoScrollStep);
    if (LastHit.OutsideY != 0)
        View.ScrollByY(LastHit.OutsideY < 0 ? -kAutoScrollStep : kAutoScrollStep);
    // The clamp follows the scrolling, so at the page's end ScrollWindowFrom sees the distance
    // really covered, which may be less than 15 pixels or nothing.
    const TDRect area = GetPageRect();
    bool changed = false;
    ClampScrollX(area, changed);
    ClampScrollY(area, changed);
    ScrollWindowFrom(previousX, previousY);
}

void TDPtlMarkingEditor::MouseUp(uint32_t modifiers, uint32_t buttons, int32_t, int32_t,
                                 bool& popup, TDHitInfo& hit, bool& selectionDone) {
    // The results are set before the mode is looked at, so modes without a case still return a
    // valid hit with both flags false.
    hit = LastHit;
    popup = false;
    selectionDone = false;
    switch (EditMode) {
    case kModeSelect:
        if (DragState == kDragMaybe) {
            DragState = kDragNone;
        } else if (DragState == kDragYes) {
            // Removes the band last drawn by MouseMove, so it must run before DragEnd is changed.
            DrawRubberBand();
            DragEnd = TDPoint(LastHit.DocumentX, LastHit.DocumentY);
            if (GetElementCount() > 0) {
                // The band may be drawn in any direction, so the corners are ordered first: from
                // (500, 300) to (200, 700) gives X 200, Y 300, Width 300 and Height 400.
                const TDRect band(
                    std::min(DragStart.X, DragEnd.X), std::min(DragStart.Y, DragEnd.Y),
                    std::abs(DragEnd.X - DragStart.X), std::abs(DragEnd.Y - DragStart.Y));
                // This only adds marks. Without Shift or Ctrl the old ones were cleared when the
                // band started, so with a modifier the band extends the selection.
                SelectElements(kSelectInRect | kSelectMark, &band);
                NotifyStateChanged();
                Invalidate();
            }
            DragState = kDragNone;
            selectionDone = true;
        } else if ((modifiers & (kShift | kCtrl)) && LastHit.Index3 >= 0) {
            // The toggle below acts on the current element, so the clicked one has to become
            // current first.
            SetCurrentContent(LastHit.Index1, LastHit.Index2, LastHit.Index3);
            SelectElements(kSelectCurrent | kSelectToggle, nullptr);
        }
        popup = (buttons & kRight) != 0;
        break;
    case kModeTextEdit:
        popup = (buttons & kRight) != 0;
        break;
    default:
        break;
    }
}

void TDPtlMarkingEditor::BeginTextEdit() {
    TDMarkingDescriptor current = Current;
    const TDMarkingPath path = TDMarking::ResolveDescriptor(Document.get(), &current);
    // With no complete path there is nothing to edit, and the text editor stays as it is.
    if (!path.IsComplete())
        return;
    TextEditor.BeginEdit(path.Content, GetCurrentObjectRect());
    TextEditor.SelectAll();
    TextEditor.UpdateCaret();
    TextEditor.ShowCaret();
}

void TDPtlMarkingEditor::CommitTextEdit(bool keepEditing) {
    TDMarkingDescriptor current = Current;
    const TDMarkingPath path = TDMarking::ResolveDescriptor(Document.get(), &current);
    // All three must hold: the current content exists, the running edit belongs to it, and it was
    // changed. Otherwise no transaction is opened and the running edit is not ended.
    if (path.IsComplete() && TextEditor.IsEditing(path.Content) && TextEditor.IsModified()) {
        TDEditTransaction edit(Edits);
        if (keepEditing)
            TextEditor.Commit();
        else
            TextEditor.EndEdit(true);
        edit.Commit();
    }
}

void TDPtlMarkingEditor::CommitPendingEdit() {
    // Writes the text typed so far into the document while the edit goes on.
    if (EditMode == kModeTextEdit)
        CommitTextEdit(true);
}

void TDPtlMarkingEditor::SetEditMode(uint8_t mode) {
    if (!SwitchEditMode(
            mode, EditMode, [this] { CommitTextEdit(); }, [this] { BeginTextEdit(); }))
        return;
    UpdateCursor();
    // The mode affects painting too: marked elements lose their colour in text-edit mode.
    Invalidate();
}

void TDPtlMarkingEditor::BeginPlaceCarrier(std::unique_ptr<TDMarkingStencil> stencil) {
    if (!stencil)
        return;
    // The carrier must be in place before the mode changes. A carrier still waiting from an
    // earlier call is freed by the assignment.
    PlaceStencil = std::move(stencil);
    SetEditMode(kModePlace);
}

void TDPtlMarkingEditor::BeginPlaceMarkedCarrier(std::unique_ptr<TDMarkingMarkedStencil> stencil) {
    if (!stencil)
        return;
    // MouseDown looks at PlaceStencil first, so a plain carrier still waiting is placed before
    // this one.
    PlaceMarkedStencil = std::move(stencil);
    SetEditMode(kModePlace);
}

void TDPtlMarkingEditor::EndPlaceCarrier() {
    PlaceStencil.reset();
    SetEditMode(kModeSelect);
}

void TDPtlMarkingEditor::EndPlaceMarkedCarrier() {
    PlaceMarkedStencil.reset();
    SetEditMode(kModeSelect);
}

bool TDPtlMarkingEditor::GetPlaceFailed(const TDPtlMarkingEditor* editor) {
    // A null editor counts as not failed.
    return editor && editor->PlaceFailed;
}

void TDPtlMarkingEditor::SetPlaceFailed(TDPtlMarkingEditor* editor, bool failed) {
    if (editor)
        editor->PlaceFailed = failed;
}
