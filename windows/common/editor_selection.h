/*
 * Adapts an editor to the interface given as Face, so that a frame can read and change text
 * properties without knowing the editor's type. Calls go straight through; only the text and the
 * proportional flag change their form on the way. The adapter keeps nothing but a reference, so
 * the editor must outlive it.
 */
#pragma once

// The text properties of an editor's selection as the property side window's frames use them,
// forwarded to the marking or strip editor, whose selection getters and setters share their names.

#include "dialogs/side/selection_editors.h"
#include "editors/core/edit_transaction.h"

#include <functional>
#include <optional>
#include <string>

template <class Editor, class Face> class TDEditorSelection : public Face {
public:
    explicit TDEditorSelection(Editor& editor) : editor_(editor) {}

    uint8_t GetSelectionContentType() override { return editor_.GetSelectionContentType(); }
    std::optional<std::u16string> GetSelectionText() override {
        // The text is copied, so the result does not depend on how long the editor keeps its
        // buffer. An empty text comes back as an empty string, distinct from nullopt.
        const char16_t* text = editor_.GetSelectionText();
        if (!text)
            return std::nullopt; // the selected texts differ
        return std::u16string(text);
    }
    void SetSelectionText(const std::u16string& text) override {
        editor_.SetSelectionText(text.c_str());
    }
    uint8_t GetSelectionHorizontalAlign() override { return editor_.GetSelectionHorizontalAlign(); }
    void SetSelectionHorizontalAlign(uint8_t align) override {
        editor_.SetSelectionHorizontalAlign(align);
    }
    uint8_t GetSelectionVerticalAlign() override { return editor_.GetSelectionVerticalAlign(); }
    void SetSelectionVerticalAlign(uint8_t align) override {
        editor_.SetSelectionVerticalAlign(align);
    }
    uint8_t GetSelectionOrientation() override { return editor_.GetSelectionOrientation(); }
    void SetSelectionOrientation(uint8_t orientation) override {
        editor_.SetSelectionOrientation(orientation);
    }
    int32_t GetSelectionMargin(uint8_t side) override { return editor_.GetSelectionMargin(side); }
    void SetSelectionMargin(uint8_t side, int32_t micrometres) override {
        editor_.SetSelectionMargin(side, micrometres);
    }
    uint8_t GetSelectionProportional() override { return editor_.GetSelectionProportional(); }
    void SetSelectionProportional(bool proportional) override {
        editor_.SetSelectionProportional(proportional ? 1 : 0);
    }
    // The setters called inside apply run while the transaction on the editor's journal is open.
    // Commit is reached only when apply returns normally; an exception skips it.
    void ApplyAsOneAction(const std::function<void()>& apply) override {
        TDEditTransaction action(editor_.GetEditJournal());
        apply();
        action.Commit();
    }

protected:
    Editor& editor_;
};
