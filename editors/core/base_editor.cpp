/*
 * Ties an editor to its window's drawing objects and passes its state changes on to the form and
 * the main window. The constructor remembers the selected pen, brush and font, and the destructor
 * selects them again. Modified-flag changes arrive from the edit journal through the EditTarget
 * overrides, while read-only changes are reported here directly.
 */
#include "editors/core/base_editor.h"

#include "editors/core/meta_change.h"
#include "foundation/program/ptl_main_interface.h"
#include "marking/screen/drawing_window.h"

TDPtlBaseEditor::TDPtlBaseEditor(TDPtlEditorFormInterface* form)
    : Form(form), Main(form ? form->GetMainInterface() : nullptr) {
    if (form)
        Draw = form->GetDrawHandle();
    // Without a window the whole handle is dropped, so no surface, text device or drawing window
    // is used later.
    if (!Draw.Window)
        Draw = TDEditorDrawHandle{};
    if (Draw.Surface) {
        SavedPen = Draw.Surface->Pen();
        SavedBrush = Draw.Surface->Brush();
    }
    if (Draw.Text)
        SavedFont = Draw.Text->CurrentFont();
}

TDPtlBaseEditor::~TDPtlBaseEditor() {
    if (Draw.Surface) {
        Draw.Surface->SelectPen(SavedPen);
        Draw.Surface->SelectBrush(SavedBrush);
    }
    if (Draw.Text && SavedFont)
        Draw.Text->SelectFont(SavedFont);
}

void TDPtlBaseEditor::EditModifiedChanged() {
    if (Main)
        Main->ModifiedChanged();
}

void TDPtlBaseEditor::RecordPrintTime(const SYSTEMTIME& time) {
    if (!GetEditedMeta())
        return;
    // The journal runs this at once and again after an undo or redo, which may have replaced the
    // document, so the meta information is looked up on each run.
    Edits.Record([this, time] { return ChangePrintTime(GetEditedMeta(), time); });
}

void TDPtlBaseEditor::RecordDeviceChoices(std::function<void(TDDevice&)> store) {
    Edits.Record(
        [this, store = std::move(store)] {
            // Without a device the answer is false and the journal records nothing.
            TDDevice* device = GetEditedDevice();
            if (!device)
                return false;
            store(*device);
            return true;
        },
        TDEditJournal::Flag::Kept);
}

TDDataMainInterface* TDPtlBaseEditor::ReadingDefaults() const {
    return Main ? Main->GetReadingDefaults() : nullptr;
}

void TDPtlBaseEditor::EditNotify() {
    if (Form)
        Form->UpdateState();
}

void TDPtlBaseEditor::SetReadOnly(bool readOnly) {
    if (ReadOnly == readOnly)
        return;
    ReadOnly = readOnly;
    if (Main)
        Main->ReadOnlyChanged();
}

void TDPtlBaseEditor::Invalidate() {
    if (!Draw.Window)
        return;
    RepaintClient();
    UpdateScrollBars();
}

void TDPtlBaseEditor::RepaintClient() {
    if (Draw.Window && Draw.Drawing)
        Draw.Drawing->InvalidateRect(GetClientRect().GetRECT());
}

void TDPtlBaseEditor::KeyChar(char16_t, bool&) {}

void TDPtlBaseEditor::CloseDocument() {
    Edits.Closed();
    // Cleared directly, since SetReadOnly would notify the main window.
    ReadOnly = false;
}

TDRect TDPtlBaseEditor::GetClientRect() const {
    if (!Draw.Drawing)
        return TDRect();
    const RECT client = Draw.Drawing->GetClientRect();
    return TDRect(0, 0, client.right - client.left, client.bottom - client.top);
}
