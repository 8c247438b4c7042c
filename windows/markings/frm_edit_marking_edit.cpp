// The marking window's editing commands on the selection: the clipboard with the choice between
// text, bitmap and metafile, deleting, turning, stretching the text and fitting its fonts.

#include "windows/markings/frm_edit_marking.h"

#include "dialogs/conventions/hour_glass.h"
#include "editors/ui/dlg_paste_data.h"
#include "foundation/ui/message_box.h"
#include "foundation/ui/window_helpers.h"
#include "view/clipboard_formats.h"
#include "windows/common/paste_choice.h"
#include "windows/common/window_dialogs.h"

#include <string>

namespace {

// The program that owns the clipboard, for the message of a paste it did not supply; "???" when
// it cannot be named.
std::u16string ClipboardOwnerTitle() {
    constexpr int kTitleSize = 512;
    char16_t title[kTitleSize] = {};
    // The owner's window is another program's, out of reach here.
    GetAppTitleOfWindowW(nullptr, title, kTitleSize);
    return title[0] ? std::u16string(title) : u"???";
}

} // namespace

void TfrmBesEdit::RunUnderHourGlass(const std::function<void(TDPtlMarkingEditor&)>& command) {
    if (!editor_)
        return;
    // One action: the editor's notice and the window's own refresh are one.
    TDEditNotices action(editor_->GetEditJournal());
    {
        TDHourGlass hourGlass;
        command(*editor_);
    }
    action.ShownChanged();
    action.Commit();
}

void TfrmBesEdit::Copy() {
    RunUnderHourGlass([](TDPtlMarkingEditor& editor) { editor.Copy(); });
}

void TfrmBesEdit::Cut() {
    RunUnderHourGlass([](TDPtlMarkingEditor& editor) { editor.Cut(); });
}

void TfrmBesEdit::Paste() {
    if (!editor_)
        return;
    const uint32_t kind = PasteKindOf(GetClipboardKinds(), [this](uint32_t pictures) {
        TdlgPasteData::Formats formats{pictures, 0};
        return Dialogs().ChoosePasteFormat(this, formats) ? formats.Chosen : 0u;
    });
    if (!kind)
        return; // nothing the window can paste, or no picture chosen
    bool pasted = true;
    {
        TDHourGlass hourGlass;
        pasted = PasteKindInto(*editor_, kind);
    }
    if (!pasted && kind == kClipboardKindContent)
        ShowLastErrorMessage(MB_OK | MB_ICONERROR);
    else if (!pasted)
        ShowUiMessage("IDS_ERR_EDIT_NOCBDATA", MB_OK | MB_ICONERROR, ClipboardOwnerTitle());
    UpdateState();
}

void TfrmBesEdit::DeleteSelection() {
    RunUnderHourGlass([](TDPtlMarkingEditor& editor) { editor.DeleteSelection(); });
}

void TfrmBesEdit::RotateSelection() {
    RunUnderHourGlass([](TDPtlMarkingEditor& editor) { editor.RotateSelection(); });
}

void TfrmBesEdit::StretchText(int32_t step) {
    if (!editor_)
        return;
    editor_->ChangeSelectionTextWidth(step);
    UpdateState();
}

void TfrmBesEdit::AdjustFonts() {
    RunUnderHourGlass([](TDPtlMarkingEditor& editor) { editor.AdjustSelectionFonts(); });
}
