// The strip editor's pointer and keys: the hit test from a window point to a block, row and
// cell, the mouse with the hot cell and the selection band, the keys of each mode, moving the
// marked cell and switching modes.

#include "editors/contents/hit_record.h"
#include "editors/strips/strip_editor.h"
#include "editors/strips/strip_layout.h"

#include "foundation/program/ptl_main_interface.h"
#include "platform/input/input_codes.h"
#include "view/zoom_steps.h"

#include <cstdlib>

namespace {

// A band smaller than this on screen, in either direction, selects nothing.
constexpr int32_t kBandThresholdPixels = 5;
// The key that opens the pop-up menu.
constexpr uint32_t kKeyApplications = 93;

// Both ends are included: low 100 and length 50 accept 100 through 150. The sum is formed in 64
// bits because low plus length may exceed the int32_t range.
bool Within(int32_t value, int32_t low, int32_t length) {
    return value >= low && int64_t(value) <= int64_t(low) + length;
}

} // namespace

// Narrows a window point step by step from page to block, row and cell, and leaves Part at the
// deepest level reached. A point inside a row but beyond its last cell therefore ends as a
// second-level hit with Index1 and Index2 set.
TDHitInfo TDPtlStripEditor::HitTest(int32_t x, int32_t y) const {
    TDHitInfo hit;
    StartHitRecord(hit, Form, GetClientRect(), x, y);
    if (!Strip) {
        hit.DocumentX = hit.DocumentY = kHitUndefined;
        hit.Part = kHitOutsidePage;
        return hit;
    }
    // Scrolling is added and the view's margin taken off while still in pixels, so document
    // position 0 lies kViewMargin pixels into the unscrolled view.
    const int32_t px = View.PixelsToLengthX(x + View.GetScrollX() - kViewMargin);
    const int32_t py = View.PixelsToLengthY(y + View.GetScrollY() - kViewMargin);
    hit.DocumentX = px;
    hit.DocumentY = py;
    const TDSize extent = Strip->GetExtent();
    if (!Within(px, 0, extent.Width) || !Within(py, 0, extent.Height)) {
        hit.Part = kHitOutsidePage;
        return hit;
    }
    hit.Part = kHitOnPage;
    bool found = false;
    ForEachBlockOrigin(*Strip, [&](int b, const TDStripBlock& block, const TDPoint& origin) {
        // Returning from the callback ends only this block's turn, so the flag makes later blocks
        // pass by. As Within includes both edges, a point on a border shared by two blocks goes to
        // the one visited first.
        if (found || !Within(px, origin.X, block.GetWidth(true)) ||
            !Within(py, origin.Y, block.GetHeight()))
            return;
        found = true;
        hit.Part = kHitFirstLevel;
        hit.Index1 = b;
        int32_t rowY = origin.Y;
        for (int r = 0; r < block.GetRowCount(); ++r) {
            const TDStripRow* row = block.GetRow(r);
            if (!row)
                continue;
            const int32_t height = row->GetHeight(true);
            if (Within(px, origin.X, row->GetWidth()) && Within(py, rowY, height)) {
                hit.Part = kHitSecondLevel;
                hit.Index2 = r;
                int32_t cellX = origin.X;
                for (int c = 0; c < row->GetCellCount(); ++c) {
                    const TDStripCell* cell = row->GetCell(c);
                    if (!cell)
                        continue;
                    if (Within(px, cellX, cell->GetWidth(true))) {
                        hit.Part = kHitThirdLevel;
                        hit.Index3 = c;
                        return;
                    }
                    // Each cell's left edge is the sum of the widths before it: widths of 30, 20
                    // and 40 start at 0, 30 and 50 from the origin. A null cell adds nothing.
                    cellX = AddLengths(cellX, cell->GetWidth(true));
                }
                // The row is already settled, so rows below are not tried even though no cell was
                // hit.
                return;
            }
            rowY = AddLengths(rowY, height);
        }
    });
    return hit;
}

void TDPtlStripEditor::GetPopupPosition(const TDHitInfo* hit, int32_t& x, int32_t& y) const {
    x = hit ? hit->ScreenX : 0;
    y = hit ? hit->ScreenY : 0;
}

namespace {

// Copies the indices whether or not a cell was hit. Callers that need a real cell must check, as
// MouseDown does through ResolveDescriptor and GetCell.
TDStripIndices HitCell(const TDHitInfo& hit) {
    TDStripIndices place;
    place.InitCell(hit.Index1, hit.Index2, hit.Index3);
    return place;
}

} // namespace

void TDPtlStripEditor::MouseDown(uint32_t modifiers, uint32_t button, int32_t x, int32_t y) {
    // Stored even without a strip, since MouseUp hands out this record instead of testing the
    // point again.
    LastHit = HitTest(x, y);
    if (!Strip)
        return;
    // One press is one action: the window hears of it once, when it is handled.
    TDEditNotices edit(Edits);
    const TDStripIndices cell = HitCell(LastHit);
    const POINT fixed{x, y};
    switch (EditMode) {
    case kModeZoom:
        if (button == platform::kStateLeft) {
            const int32_t step = GetZoomStep(GetZoom(), +1);
            // The step is taken only if it stays within the limit and really differs, so a click
            // at the largest zoom does nothing. The pressed point goes along as the fixed one.
            if (step <= kMaxZoom && step != GetZoom())
                SetZoom(step, &fixed);
        } else if (button == platform::kStateRight) {
            const int32_t step = GetZoomStep(GetZoom(), -1);
            if (step >= kMinZoom && step != GetZoom())
                SetZoom(step, &fixed);
        }
        break;
    case kModeTextEdit: {
        SelectAll(kUnmark);
        SetCellMarked(cell, kMark);
        const TDStripDescriptor target = Strip->ResolveDescriptor(cell);
        // A press inside the cell already being edited leaves that edit running. For another cell
        // the old text is written back before BeginCellEdit points the text editor at the new
        // content.
        if (target.IsResolved() && !TextEditor.IsEditing(target.Cell->GetContent())) {
            CommitCellEdit();
            BeginCellEdit(target);
        }
        break;
    }
    case kModeSelect:
        if (button == platform::kStateLeft) {
            // The band starts with no size at the pressed document point. Its X and Y stay there
            // for the whole drag; only width and height follow the pointer.
            Band = TDRect(LastHit.DocumentX, LastHit.DocumentY, 0, 0);
            Banding = true;
            if (modifiers & (platform::kStateShift | platform::kStateCtrl)) {
                SetCellMarked(cell, kToggle);
            } else {
                SelectAll(kUnmark);
                SetCellMarked(cell, kMark);
            }
        } else if (button == platform::kStateRight) {
            const TDStripCell* hitCell = Strip->GetCell(cell);
            // A right press on a marked cell keeps the marking, so the pop-up menu can act on the
            // whole selection. Elsewhere the marking moves to the cell under the pointer first.
            if (!hitCell || !hitCell->IsMarked()) {
                SelectAll(kUnmark);
                SetCellMarked(cell, kMark);
            }
        }
        // Set here so that the first move within the pressed cell is not taken for a change of hot
        // cell.
        Hot = cell;
        break;
    default:
        break;
    }
    NotifyStateChanged();
    edit.Commit();
}

void TDPtlStripEditor::MouseMove(uint32_t modifiers, uint32_t buttons, int32_t x, int32_t y) {
    (void)modifiers;
    LastHit = HitTest(x, y);
    if (!Strip || EditMode != kModeSelect)
        return;
    const TDStripIndices cell = HitCell(LastHit);
    // A change of hot cell uses up this move: both cells are repainted and the band waits for the
    // next move within the same cell.
    if (cell.Differs(Hot)) {
        InvalidateCell(Hot);
        InvalidateCell(cell);
        Hot = cell;
        return;
    }
    // An exact comparison, so holding a second button along with the left one suspends the band.
    if (buttons != platform::kStateLeft || !Banding)
        return;
    // Width and height may be negative when dragging up or left. Pressing at 100 and moving to 60
    // gives -40, which is why only the copies used for measuring and repainting are normalized.
    TDRect moved(Band.X, Band.Y, LastHit.DocumentX - Band.X, LastHit.DocumentY - Band.Y);
    TDRect onScreen = View.DocToDeviceRect(moved);
    onScreen.Normalize();
    // Both directions must exceed the threshold: 6 by 6 pixels selects, while 40 by 5 leaves the
    // previous band and marking in place.
    if (onScreen.Width > kBandThresholdPixels && onScreen.Height > kBandThresholdPixels) {
        TDRect old = Band;
        old.Normalize();
        // The old area has to be invalidated before Band is overwritten, or a shrinking band would
        // leave its former outline on screen.
        View.InvalidateDocRect(old);
        Band = moved;
        moved.Normalize();
        View.InvalidateDocRect(moved);
        // It takes no rectangle, so Band must already hold the new extent.
        SelectCellsInBand();
        NotifyStateChanged();
    }
    // While dragging outside the window the view follows the pointer.
    if (LastHit.OutsideX != 0)
        Scroll(0, LastHit.OutsideX > 0 ? scLineDown : scLineUp, 0);
    if (LastHit.OutsideY != 0)
        Scroll(1, LastHit.OutsideY > 0 ? scLineDown : scLineUp, 0);
}

// Ends the band and tells the caller whether to open the pop-up menu. The hit is the one from the
// last press or move, not one for the coordinates passed in. All three outputs are set in every
// mode.
void TDPtlStripEditor::MouseUp(uint32_t modifiers, uint32_t buttons, int32_t x, int32_t y,
                               bool& popup, TDHitInfo& hit, bool& selectionDone) {
    (void)modifiers;
    (void)x;
    (void)y;
    hit = LastHit;
    popup = false;
    selectionDone = false;
    switch (EditMode) {
    case kModeSelect: {
        TDRect old = Band;
        old.Normalize();
        View.InvalidateDocRect(old);
        Band = TDRect();
        Banding = false;
        popup = (buttons & platform::kStateRight) != 0;
        break;
    }
    case kModeTextEdit:
        popup = (buttons & platform::kStateRight) != 0;
        break;
    default:
        break;
    }
}

// Returns whether the key was used, so the caller can pass on the others. The popup flag is only
// ever set to true here; the caller has to clear it beforehand.
bool TDPtlStripEditor::KeyDown(uint32_t key, uint32_t modifiers, bool& popup) {
    if (!Strip)
        return false;
    const bool shift = (modifiers & platform::kStateShift) != 0;
    const bool ctrl = (modifiers & platform::kStateCtrl) != 0;
    // An exact match, unlike the shift flag: with Ctrl held as well it is false. Ctrl+Shift+Tab
    // thus counts as handled but moves nowhere.
    const bool onlyShift = modifiers == platform::kStateShift;
    // One key is one action: whatever it writes back and moves tells the window once.
    TDEditNotices edit(Edits);
    bool handled = true;
    if (EditMode == kModeSelect) {
        switch (key) {
        case platform::VK_TAB:
            if (modifiers == 0)
                MoveCurrent(0);
            else if (onlyShift)
                MoveCurrent(1);
            break;
        case platform::VK_ESCAPE:
            SelectAll(kUnmark);
            break;
        case platform::VK_END:
            MoveCurrent(7);
            break;
        case platform::VK_HOME:
            MoveCurrent(6);
            break;
        case platform::VK_LEFT:
            MoveCurrent(2);
            break;
        case platform::VK_UP:
            MoveCurrent(5);
            break;
        case platform::VK_RIGHT:
            MoveCurrent(3);
            break;
        case platform::VK_DOWN:
            MoveCurrent(4);
            break;
        case platform::VK_DELETE:
            DeleteSelection();
            break;
        case kKeyApplications:
            popup = true;
            break;
        default:
            handled = false;
            break;
        }
    } else if (EditMode == kModeTextEdit) {
        switch (key) {
        case platform::VK_TAB: {
            // The text goes back before the marking moves. The cell marked afterwards is then
            // opened for editing; if the move found no target, that is the same cell again.
            CommitCellEdit();
            if (modifiers == 0)
                MoveCurrent(0);
            else if (onlyShift)
                MoveCurrent(1);
            const TDConstStripDescriptor single = GetSingleMarkedCell();
            if (single.IsResolved())
                BeginCellEdit(single);
            break;
        }
        case platform::VK_ESCAPE:
            SetEditMode(kModeSelect);
            break;
        case platform::VK_BACK:
            TextEditor.DeleteChar(true);
            break;
        case platform::VK_DELETE:
            TextEditor.DeleteChar(false);
            break;
        case platform::VK_END:
            // Home and End receive Shift and Ctrl separately, so they can be combined, whereas the
            // arrow keys below get Shift only when it is the sole modifier.
            TextEditor.GoEnd(shift, ctrl);
            break;
        case platform::VK_HOME:
            TextEditor.GoHome(shift, ctrl);
            break;
        case platform::VK_LEFT:
            TextEditor.GoLeftChar(onlyShift);
            break;
        case platform::VK_UP:
            TextEditor.GoUp(onlyShift);
            break;
        case platform::VK_RIGHT:
            TextEditor.GoRightChar(onlyShift);
            break;
        case platform::VK_DOWN:
            TextEditor.GoDown(onlyShift);
            break;
        default:
            handled = false;
            break;
        }
        // Tab and Escape are left out because the first has already placed the caret through
        // BeginCellEdit and the second has left text editing.
        if (handled && key != platform::VK_TAB && key != platform::VK_ESCAPE) {
            TextEditor.UpdateCaret();
            RefreshCurrent();
        }
    } else {
        handled = false;
    }
    if (handled)
        edit.ShownChanged();
    edit.Commit();
    return handled;
}

// Moves the marking to one cell chosen by code: 0 next, 1 previous, 2 left, 3 right, 4 down, 5 up,
// 6 first, 7 last, 8 the marked cell itself. Without a single marked cell, 0 starts at the first
// cell and 1 at the last, while 2 to 5 and 8 do nothing.
void TDPtlStripEditor::MoveCurrent(int code) {
    if (!Strip)
        return;
    const TDConstStripDescriptor single = GetSingleMarkedCell();
    const bool hasStart = single.IsResolved();
    TDStripIndices target;
    switch (code) {
    case 0:
        target = hasStart ? Strip->NextCell(single) : TDStrip::GetFirstCell();
        break;
    case 1:
        target = hasStart ? Strip->PrevCell(single) : Strip->GetLastCell();
        break;
    case 2:
        if (hasStart)
            target = Strip->MoveLeft(single);
        break;
    case 3:
        if (hasStart)
            target = Strip->MoveRight(single);
        break;
    case 4:
        if (hasStart)
            target = Strip->MoveDown(single);
        break;
    case 5:
        if (hasStart)
            target = Strip->MoveUp(single);
        break;
    case 6:
        target = TDStrip::GetFirstCell();
        break;
    case 7:
        target = Strip->GetLastCell();
        break;
    case 8:
        if (hasStart)
            target = single;
        break;
    default:
        break;
    }
    // Tested before anything is unmarked, so a move that leads nowhere keeps the present marking.
    if (!target.HasCell() || !Strip->GetCell(target))
        return;
    SelectAll(kUnmark);
    SetCellMarked(target, kMark);
    const TDRect pixels = CellPixels(target);
    // A cell only partly in view also counts as outside and is scrolled to; one wholly visible
    // leaves the view still.
    if (!GetClientRect().Contains(pixels)) {
        const TDRect um = Strip->GetCellRect(target, false);
        // The centre wraps as the rectangle's arithmetic does: lengths come from the file.
        ScrollToPoint(um.GetCenter());
    }
}

// Takes plain indices and resolves them afresh, because the descriptors from GetSingleMarkedCell
// are const and the text editor needs content it can change. A place that does not resolve leaves
// the current edit untouched.
void TDPtlStripEditor::BeginCellEdit(const TDStripIndices& place) {
    const TDStripDescriptor cell = Strip ? Strip->ResolveDescriptor(place) : TDStripDescriptor();
    if (!cell.IsResolved())
        return;
    TextEditor.BeginEdit(cell.Cell->GetContent(), Strip->GetCellRect(cell, false));
    EditedCellArea = Strip->GetCellRect(cell, true);
    TextEditor.SelectAll();
    TextEditor.UpdateCaret();
    TextEditor.ShowCaret();
    InvalidateCell(cell);
}

// Writes the edited text back, in its own transaction, only if it was modified, so passing through
// a cell without typing opens none. With keepEditing the text editor stays on the cell; otherwise
// the edit ends.
void TDPtlStripEditor::CommitCellEdit(bool keepEditing) {
    if (Strip && TextEditor.GetEditedContent() && TextEditor.IsModified()) {
        TDEditTransaction edit(Edits);
        RefreshCurrent(); // while the edit still tells the cell
        if (keepEditing)
            TextEditor.Commit();
        else
            TextEditor.EndEdit(true);
        edit.Commit();
    }
}

void TDPtlStripEditor::EndCellEdit() {
    if (!TextEditor.GetEditedContent())
        return;
    // Modified text is written back first. CommitCellEdit passes over an unmodified edit, so the
    // EndEdit call after it is what closes that one.
    CommitCellEdit();
    TextEditor.EndEdit(false);
    TextEditor.HideCaret();
}

void TDPtlStripEditor::CommitPendingEdit() {
    CommitCellEdit(true);
}

// Hands SwitchEditMode two actions, one that writes back a pending edit and one that opens the
// single marked cell. With no such cell, text edit mode can be entered without an edit running.
// The window is invalidated only if the switch reports true.
void TDPtlStripEditor::SetEditMode(uint8_t mode) {
    const auto begin = [this] {
        const TDConstStripDescriptor single = GetSingleMarkedCell();
        if (single.IsResolved())
            BeginCellEdit(single);
    };
    if (SwitchEditMode(
            mode, EditMode, [this] { CommitCellEdit(); }, begin))
        Invalidate();
}

void TDPtlStripEditor::UpdateCursor() {
    if (!Form)
        return;
    // In kModeNone neither branch applies and the cursor stays as it was.
    if (EditMode == kModeZoom)
        Form->ShowCursor(TDEditorCursor::Zoom);
    else if (EditMode == kModeSelect || EditMode == kModeTextEdit)
        Form->ShowCursor(TDEditorCursor::Arrow);
}
