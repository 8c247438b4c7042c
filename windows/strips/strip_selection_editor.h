#pragma once

// The strip editor's selection as the property side window's strip and label frames use it.

#include "editors/strips/strip_editor.h"
#include "windows/common/editor_selection.h"

class TDStripWindowSelection final
    : public TDEditorSelection<TDPtlStripEditor, TDStripSelectionEditor> {
public:
    using TDEditorSelection::TDEditorSelection;

    const TDBaseDocument* GetDocument() const override;

    // The terminator is the block's trailing length; the cells are the row's cell count.
    int32_t GetSelectionTerminator() override;
    void SetSelectionTerminator(int32_t micrometres) override;
    int32_t GetSelectionTerminals() override;
    void SetSelectionTerminals(int32_t count) override;
    int32_t GetSelectionTerminalWidth() override;
    void SetSelectionTerminalWidth(int32_t micrometres) override;
    int32_t GetSelectionRowHeight() override;
    int32_t GetSelectionCells() override;
    void SetSelectionCells(int32_t count) override;
    int32_t GetSelectionCellWidth() override;
    void SetSelectionCellWidth(int32_t micrometres) override;
};
