#pragma once

// The strip editor as the import feeding sees it: its undo buffer, its strip with the marked
// cells, and its repaint.

#include "editors/import/import_targets.h"

class TDPtlStripEditor;

class TDStripImportTarget : public TDImportStripTarget {
public:
    explicit TDStripImportTarget(TDPtlStripEditor& editor) : Editor(editor) {}

    void SaveUndoState() override;
    void SuspendUndo() override;
    void ResumeUndo() override;
    void SetModified(bool modified) override;
    TDStrip* GetStrip() override;
    void Invalidate() override;

private:
    TDPtlStripEditor& Editor;
};
