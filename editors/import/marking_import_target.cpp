/*
 * Hands the feeding's calls on to the marking editor. Only GetCurrentCarrier adds something: it
 * turns the editor's page, space and stencil indexes into a running number.
 */
#include "editors/import/marking_import_target.h"

#include "editors/marking_editor.h"

void TDMarkingImportTarget::SaveUndoState() {
    Editor.SaveUndoState();
}

void TDMarkingImportTarget::SuspendUndo() {
    Editor.SuspendUndo();
}

void TDMarkingImportTarget::ResumeUndo() {
    Editor.ResumeUndo();
}

void TDMarkingImportTarget::SetModified(bool modified) {
    Editor.SetModified(modified);
}

int32_t TDMarkingImportTarget::GetCurrentCarrier() const {
    const TDMarkingDescriptor& current = Editor.GetCurrent();
    // Only the last position is remembered, so returning to an earlier carrier also gives a new
    // number. Going from page 0, carrier 0 to page 1, carrier 0 turns 1 into 2.
    if (Serial == 0 || current.PageIndex != Page || current.SpaceIndex != Space ||
        current.StencilIndex != Carrier) {
        Page = current.PageIndex;
        Space = current.SpaceIndex;
        Carrier = current.StencilIndex;
        Serial = Serial % 0x7FFFFFFFu + 1; // 1 and up: never the feeding's "none yet" of -1
    }
    return int32_t(Serial);
}

void TDMarkingImportTarget::NextCarrier() {
    Editor.NextCarrier();
}

void TDMarkingImportTarget::SetBorderText(const char16_t* text) {
    Editor.SetBorderText(text);
}

void TDMarkingImportTarget::PutRecord(const TDImportPlacement& placement) {
    Editor.PutRecord(&placement);
}
