// The marking editor's pages: which page is shown, and deleting pages.

#include "editors/marking_editor.h"

#include "marking/pages/marking.h"

bool TDPtlMarkingEditor::SetCurrentPage(int32_t index) {
    if (!Document || index < 0 || index >= Document->GetPageCount())
        return false;
    // Asking for the page already shown still succeeds, but causes no repaint and no state notice.
    if (index != Current.PageIndex) {
        Current.PageIndex = index;
        Invalidate();
        NotifyStateChanged();
    }
    return true;
}

int32_t TDPtlMarkingEditor::GetPageCount() const {
    return Document ? Document->GetPageCount() : 0;
}

void TDPtlMarkingEditor::DeletePage(int32_t index) {
    if (!Document)
        return;
    // Pushed before the deletion, so that the snapshot still holds the page.
    UndoBuffer.Push(Document);
    Document->DeletePage(index);
    Invalidate();
    SetModified(true);
}

void TDPtlMarkingEditor::DeleteCurrentPage() {
    if (!Document)
        return;
    DeletePage(Current.PageIndex);
    // DeletePage leaves the shown index alone: with three pages and index 2, two pages remain and
    // the index drops to 1.
    if (Current.PageIndex >= Document->GetPageCount())
        Current.PageIndex = Document->GetPageCount() - 1;
    Invalidate();
}
