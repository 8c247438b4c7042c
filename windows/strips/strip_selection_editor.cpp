/*
 * Passes the property window's reads and writes of the selection straight through to the strip
 * editor behind editor_. No value is cached here, so a read that follows a write shows what the
 * editor made of it. Lengths and counts go through unchanged and without a range check, which
 * leaves limits to the editor.
 */
#include "windows/strips/strip_selection_editor.h"

const TDBaseDocument* TDStripWindowSelection::GetDocument() const {
    return editor_.GetDocument();
}

int32_t TDStripWindowSelection::GetSelectionTerminator() {
    return editor_.GetSelectionTrailing();
}

void TDStripWindowSelection::SetSelectionTerminator(int32_t micrometres) {
    editor_.SetSelectionTrailing(micrometres);
}

int32_t TDStripWindowSelection::GetSelectionTerminals() {
    return editor_.GetSelectionTerminals();
}

void TDStripWindowSelection::SetSelectionTerminals(int32_t count) {
    editor_.SetSelectionTerminals(count);
}

int32_t TDStripWindowSelection::GetSelectionTerminalWidth() {
    return editor_.GetSelectionTerminalWidth();
}

void TDStripWindowSelection::SetSelectionTerminalWidth(int32_t micrometres) {
    editor_.SetSelectionTerminalWidth(micrometres);
}

// The row height has a getter but no setter in this class, unlike the lengths and counts around
// it.
int32_t TDStripWindowSelection::GetSelectionRowHeight() {
    return editor_.GetSelectionRowHeight();
}

int32_t TDStripWindowSelection::GetSelectionCells() {
    return editor_.GetSelectionCellCount();
}

void TDStripWindowSelection::SetSelectionCells(int32_t count) {
    editor_.SetSelectionCellCount(count);
}

int32_t TDStripWindowSelection::GetSelectionCellWidth() {
    return editor_.GetSelectionCellWidth();
}

void TDStripWindowSelection::SetSelectionCellWidth(int32_t micrometres) {
    editor_.SetSelectionCellWidth(micrometres);
}
