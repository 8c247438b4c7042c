#pragma once

// The marking editor as the import feeding sees it: its undo buffer, its current carrier and
// the three filling operations (editors/markings/marking_editor_filling.cpp).

#include "editors/import/editor_import_target.h"
#include "editors/import/import_targets.h"
#include "editors/markings/marking_editor.h"

#include <cstdint>

class TDMarkingImportTarget
    : public TDEditorImportTarget<TDImportMarkingTarget, TDPtlMarkingEditor> {
public:
    using TDEditorImportTarget::TDEditorImportTarget;

    // A number that changes whenever the editor moves to another carrier: a carrier index alone
    // repeats on every page and in every space, so a move to the next page's first carrier
    // would pass unseen.
    int32_t GetCurrentCarrier() const override;
    void NextCarrier() override { TargetEditor.NextCarrier(); }
    void SetBorderText(const char16_t* text) override { TargetEditor.SetBorderText(text); }
    void PutRecord(const TDImportPlacement& placement) override {
        TargetEditor.PutRecord(&placement);
    }

private:
    // The page, space and carrier last answered for, and the number given to them.
    mutable int32_t Page = -1, Space = -1, Carrier = -1;
    mutable uint32_t Serial = 0;
};
