#pragma once

// The marking editor as the import feeding sees it: its undo buffer, its current carrier and
// the three filling operations (editors/marking_editor_filling.cpp).

#include "editors/import/import_targets.h"

#include <cstdint>

class TDPtlMarkingEditor;

class TDMarkingImportTarget : public TDImportMarkingTarget {
public:
    explicit TDMarkingImportTarget(TDPtlMarkingEditor& editor) : Editor(editor) {}

    void SaveUndoState() override;
    void SuspendUndo() override;
    void ResumeUndo() override;
    void SetModified(bool modified) override;
    // A number that changes whenever the editor moves to another carrier: a carrier index alone
    // repeats on every page and in every space, so a move to the next page's first carrier
    // would pass unseen.
    int32_t GetCurrentCarrier() const override;
    void NextCarrier() override;
    void SetBorderText(const char16_t* text) override;
    void PutRecord(const TDImportPlacement& placement) override;

private:
    TDPtlMarkingEditor& Editor;
    // The page, space and carrier last answered for, and the number given to them.
    mutable int32_t Page = -1, Space = -1, Carrier = -1;
    mutable uint32_t Serial = 0;
};
