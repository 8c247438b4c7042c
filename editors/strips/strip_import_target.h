#pragma once

// The strip editor as the import feeding sees it: its undo buffer, its strip with the marked
// cells, and its repaint.

#include "editors/import/editor_import_target.h"
#include "editors/import/import_targets.h"
#include "editors/strips/strip_editor.h"

class TDStripImportTarget : public TDEditorImportTarget<TDImportStripTarget, TDPtlStripEditor> {
public:
    using TDEditorImportTarget::TDEditorImportTarget;

    TDStrip* GetStrip() override { return TargetEditor.Strip.get(); }
    void Invalidate() override { TargetEditor.Invalidate(); }
};
