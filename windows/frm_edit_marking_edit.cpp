// The marking window's editing commands on the selection: the clipboard with the choice between
// text, bitmap and metafile, deleting, turning, stretching the text and fitting its fonts.

#include "windows/frm_edit_marking.h"

#include "dialogs/conventions/hour_glass.h"
#include "editors/ui/dlg_paste_data.h"
#include "foundation/ui/message_box.h"
#include "foundation/ui/window_helpers.h"
#include "view/clipboard_formats.h"
#include "windows/window_dialogs.h"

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
    {
        TDHourGlass hourGlass;
        command(*editor_);
    }
    UpdateState();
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
    const uint32_t kinds = GetClipboardKinds();
    if (kinds & kClipboardKindContent) {
        bool pasted = false;
        {
            TDHourGlass hourGlass;
            pasted = editor_->Paste();
        }
        if (!pasted)
            ShowLastErrorMessage(MB_OK | MB_ICONERROR);
        UpdateState();
        return;
    }
    constexpr uint32_t kPictures = kClipboardKindBitmap | kClipboardKindMetafile;
    uint32_t kind = kinds & kClipboardKindText;
    if (!kind && (kinds & kPictures) == kPictures) {
        TdlgPasteData::Formats formats{kPictures, 0};
        if (!Dialogs().ChoosePasteFormat(this, formats))
            return;
        kind = formats.Chosen & kPictures;
    } else if (!kind) {
        kind = kinds & kPictures;
    }
    if (!kind)
        return; // nothing the window can paste
    bool pasted = true;
    {
        TDHourGlass hourGlass;
        if (kind == kClipboardKindText)
            editor_->PasteText();
        else if (kind == kClipboardKindBitmap)
            pasted = editor_->PasteBitmap();
        else
            pasted = editor_->PasteMetafile();
    }
    if (!pasted)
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
