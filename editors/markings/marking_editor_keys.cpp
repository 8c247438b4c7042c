// The marking editor's keys: moving the current content in select mode, caret moves and
// deletions in text edit mode, leaving place mode.

#include "editors/markings/marking_editor.h"

#include "marking/pages/marking.h"

namespace {

// The modifiers are bits and can be combined, so a test with == means this key alone and a test
// with & means this key among others.
constexpr uint32_t kShift = 0x1;
constexpr uint32_t kCtrl = 0x2;

// The values are the Windows virtual key codes, so a key can be compared without conversion.
enum : int32_t {
    kKeyBack = 8,
    kKeyTab = 9,
    kKeyEscape = 27,
    kKeyEnd = 35,
    kKeyHome = 36,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeyDelete = 46,
    kKeyApps = 93,
};

// Tab steps forwards, Shift+Tab backwards; -1 for other modifiers.
int TabDirection(uint32_t modifiers) {
    // 0 and 1 are passed on to MoveCurrent as they are. Ctrl+Tab, for example, gives -1, and the
    // callers then do not move.
    return modifiers == 0 ? 0 : modifiers == kShift ? 1 : -1;
}

} // namespace

// The edit mode decides what a key does. The popup flag is written at the end, so it is true only
// for the Apps key in select mode; without a document it is left untouched.
void TDPtlMarkingEditor::KeyDown(int32_t key, uint32_t modifiers, bool& popup) {
    if (!Document)
        return;
    // One key is one action: whatever it writes back and moves tells the window once.
    TDEditNotices edit(Edits);
    bool wantsPopup = false;
    switch (EditMode) {
    case kModeSelect:
        switch (key) {
        case kKeyTab:
            if (const int direction = TabDirection(modifiers); direction >= 0)
                MoveCurrent(direction);
            break;
        case kKeyEscape:
            // Indexes of -1 leave no content current.
            SetCurrentContent(-1, -1, -1);
            break;
        case kKeyEnd:
            MoveCurrent(7);
            break;
        case kKeyHome:
            MoveCurrent(6);
            break;
        case kKeyLeft:
            MoveCurrent(2);
            break;
        case kKeyUp:
            MoveCurrent(5);
            break;
        case kKeyRight:
            MoveCurrent(3);
            break;
        case kKeyDown:
            MoveCurrent(4);
            break;
        case kKeyDelete:
            DeleteSelection();
            break;
        case kKeyApps:
            wantsPopup = true;
            break;
        default:
            break;
        }
        break;
    case kModeTextEdit: {
        // Keys that work on the caret or the text leave this true and get the refresh below. Tab,
        // Escape and unknown keys clear it.
        bool moved = true;
        switch (key) {
        case kKeyBack:
            TextEditor.DeleteChar(true);
            break;
        case kKeyTab:
            moved = false;
            // The text is written back before moving, while its own content is still current;
            // editing then begins again at the new place. With other modifiers the edit is
            // committed and restarted in the same content.
            CommitTextEdit();
            if (const int direction = TabDirection(modifiers); direction >= 0)
                MoveCurrent(direction);
            BeginTextEdit();
            break;
        case kKeyEscape:
            moved = false;
            SetEditMode(kModeSelect);
            break;
        case kKeyEnd:
            TextEditor.GoEnd(modifiers == kShift, (modifiers & kCtrl) != 0);
            break;
        case kKeyHome:
            TextEditor.GoHome((modifiers & kShift) != 0, (modifiers & kCtrl) != 0);
            break;
        case kKeyLeft:
            TextEditor.GoLeftChar(false);
            break;
        case kKeyRight:
            TextEditor.GoRightChar(false);
            break;
        case kKeyUp:
            TextEditor.GoUp(modifiers == kShift);
            break;
        case kKeyDown:
            TextEditor.GoDown(modifiers == kShift);
            break;
        case kKeyDelete:
            TextEditor.DeleteChar(false);
            break;
        default:
            moved = false;
            break;
        }
        if (moved) {
            // Brings the caret and the current content up to date once, after whichever key was
            // handled.
            TextEditor.UpdateCaret();
            RefreshCurrent();
        }
        break;
    }
    case kModePlace:
        if (key == kKeyEscape) {
            // PlaceStencil tells which of the two placements is under way, and each is ended by
            // its own method.
            if (PlaceStencil)
                EndPlaceCarrier();
            else
                EndPlaceMarkedCarrier();
        }
        break;
    default:
        break;
    }
    popup = wantsPopup;
    edit.ShownChanged();
    edit.Commit();
}
