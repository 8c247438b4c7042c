#pragma once

// The marking editor's selection as the property side window's frames use it.

#include "dialogs/side/selection_editors.h"

class TDPtlMarkingEditor;

class TDMarkingSelectionEditor final : public TDSelectionPropertiesEditor {
public:
    explicit TDMarkingSelectionEditor(TDPtlMarkingEditor& editor) : editor_(editor) {}

    uint8_t GetSelectionContentType() override;
    std::optional<std::u16string> GetSelectionText() override;
    void SetSelectionText(const std::u16string& text) override;
    uint8_t GetSelectionHorizontalAlign() override;
    void SetSelectionHorizontalAlign(uint8_t align) override;
    uint8_t GetSelectionVerticalAlign() override;
    void SetSelectionVerticalAlign(uint8_t align) override;
    uint8_t GetSelectionOrientation() override;
    void SetSelectionOrientation(uint8_t orientation) override;
    int32_t GetSelectionMargin(uint8_t side) override;
    void SetSelectionMargin(uint8_t side, int32_t micrometres) override;
    uint8_t GetSelectionProportional() override;
    void SetSelectionProportional(bool proportional) override;

private:
    TDPtlMarkingEditor& editor_;
};
