/*
 * Takes a window's drawing handle from the form, remembers the pen, brush and font selected in it,
 * and selects them again on destruction. A changed modified or read-only flag is reported to the
 * main window, a committed action to the form; either interface may be null, and its call is then
 * left out. Invalidate requests the repaint and leaves the scroll bars to the derived editor.
 */
#include "editors/base_editor.h"

#include "foundation/program/ptl_main_interface.h"
#include "marking/screen/drawing_window.h"

TDPtlBaseEditor::TDPtlBaseEditor(TDPtlEditorFormInterface* form)
    : Form(form), Main(form ? form->GetMainInterface() : nullptr) {
    if (form)
        Draw = form->GetDrawHandle();
    // Without a window the whole handle is blanked, so later code can test the surface, text
    // device or drawing on its own.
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
    // A null SavedFont means the text device reported no current font, so there is nothing to
    // select again.
    if (Draw.Text && SavedFont)
        Draw.Text->SelectFont(SavedFont);
}

void TDPtlBaseEditor::SetModified(bool modified) {
    if (Modified == modified)
        return;
    Modified = modified;
    if (Main)
        Main->ModifiedChanged();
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
    if (Draw.Drawing)
        Draw.Drawing->InvalidateRect(GetClientRect().GetRECT());
    UpdateScrollBars();
}

void TDPtlBaseEditor::KeyChar(char16_t, bool&) {}

void TDPtlBaseEditor::CloseDocument() {
    Modified = false;
    ReadOnly = false;
}

TDRect TDPtlBaseEditor::GetClientRect() const {
    if (!Draw.Drawing)
        return TDRect();
    const RECT client = Draw.Drawing->GetClientRect();
    return TDRect(0, 0, client.right - client.left, client.bottom - client.top);
}
