/*
 * Each method passes its call straight on to the strip editor, which is held by reference and so
 * must outlive this target.
 */
#include "editors/import/strip_import_target.h"

#include "editors/strips/strip_editor.h"

void TDStripImportTarget::SaveUndoState() {
    Editor.SaveUndoState();
}

void TDStripImportTarget::SuspendUndo() {
    Editor.SuspendUndo();
}

void TDStripImportTarget::ResumeUndo() {
    Editor.ResumeUndo();
}

void TDStripImportTarget::SetModified(bool modified) {
    Editor.SetModified(modified);
}

TDStrip* TDStripImportTarget::GetStrip() {
    return Editor.GetStrip();
}

void TDStripImportTarget::Invalidate() {
    Editor.Invalidate();
}
