/*
 * Hands each property call on the selection straight to the marking editor behind editor_, storing
 * nothing itself and converting only the nullable text pointer to an optional and the proportional
 * flag to a number.
 */
#include "windows/marking_selection_editor.h"

#include "editors/marking_editor.h"

uint8_t TDMarkingSelectionEditor::GetSelectionContentType() {
    return editor_.GetSelectionContentType();
}

// Nullopt and an empty string are different answers: a non-null pointer to an empty text still
// yields a value. The returned string is a copy, independent of the editor's buffer.
std::optional<std::u16string> TDMarkingSelectionEditor::GetSelectionText() {
    const char16_t* text = editor_.GetSelectionText();
    if (!text)
        return std::nullopt; // the selected texts differ
    return std::u16string(text);
}

// The text crosses as a terminated pointer without a length, so it ends at the first embedded null
// character.
void TDMarkingSelectionEditor::SetSelectionText(const std::u16string& text) {
    editor_.SetSelectionText(text.c_str());
}

uint8_t TDMarkingSelectionEditor::GetSelectionHorizontalAlign() {
    return editor_.GetSelectionHorizontalAlign();
}

void TDMarkingSelectionEditor::SetSelectionHorizontalAlign(uint8_t align) {
    editor_.SetSelectionHorizontalAlign(align);
}

uint8_t TDMarkingSelectionEditor::GetSelectionVerticalAlign() {
    return editor_.GetSelectionVerticalAlign();
}

void TDMarkingSelectionEditor::SetSelectionVerticalAlign(uint8_t align) {
    editor_.SetSelectionVerticalAlign(align);
}

uint8_t TDMarkingSelectionEditor::GetSelectionOrientation() {
    return editor_.GetSelectionOrientation();
}

void TDMarkingSelectionEditor::SetSelectionOrientation(uint8_t orientation) {
    editor_.SetSelectionOrientation(orientation);
}

int32_t TDMarkingSelectionEditor::GetSelectionMargin(uint8_t side) {
    return editor_.GetSelectionMargin(side);
}

void TDMarkingSelectionEditor::SetSelectionMargin(uint8_t side, int32_t micrometres) {
    editor_.SetSelectionMargin(side, micrometres);
}

uint8_t TDMarkingSelectionEditor::GetSelectionProportional() {
    return editor_.GetSelectionProportional();
}

void TDMarkingSelectionEditor::SetSelectionProportional(bool proportional) {
    // The getter returns the editor's byte unchanged, while this setter passes 1 or 0.
    editor_.SetSelectionProportional(proportional ? 1 : 0);
}
