// The marking editor's pages: which page is shown, their names, inserting and deleting them.

#include "editors/markings/marking_editor.h"

#include "marking/contents/content.h"
#include "marking/pages/marking.h"
#include "marking/pages/marking_page.h"
#include "marking/walks/marking_cursor.h"

// Keeps the shown page in Current.PageIndex and changes the document's pages and their names
// around it. SetCurrentPage refuses an index outside the document, and naming the page already
// shown succeeds without a repaint. Changes to the document run in a TDEditTransaction, and
// DeleteCurrentPage opens one around DeletePage, which has its own.
bool TDPtlMarkingEditor::SetCurrentPage(int32_t index) {
    if (!Document || index < 0 || index >= Document->GetPageCount())
        return false;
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
    TDEditTransaction edit(Edits);
    Document->DeletePage(index);
    Invalidate();
    edit.Commit();
}

void TDPtlMarkingEditor::DeleteCurrentPage() {
    if (!Document)
        return;
    TDEditTransaction edit(Edits);
    DeletePage(Current.PageIndex);
    // Deleting the last page would leave the index past the end: with three pages and index 2, two
    // remain and the index becomes 1. Otherwise the index stays and shows the page that moved up.
    if (Current.PageIndex >= Document->GetPageCount())
        Current.PageIndex = Document->GetPageCount() - 1;
    Invalidate();
    edit.Commit();
}

void TDPtlMarkingEditor::GetPageName(int32_t index, char* buffer, int size) const {
    if (!buffer || size <= 0)
        return;
    // Set first, so a missing page or document yields an empty name.
    buffer[0] = 0;
    if (const TDMarkingPage* page = Document ? Document->GetPage(index) : nullptr)
        page->GetName(buffer, size);
}

void TDPtlMarkingEditor::GetCurrentPageName(char* buffer, int size) const {
    GetPageName(Current.PageIndex, buffer, size);
}

void TDPtlMarkingEditor::SetPageName(int32_t index, const char* name) {
    TDMarkingPage* page = Document ? Document->GetPage(index) : nullptr;
    if (!page)
        return;
    TDEditTransaction edit(Edits);
    page->SetName(name);
    edit.Commit();
}

void TDPtlMarkingEditor::SetCurrentPageName(const char* name) {
    SetPageName(Current.PageIndex, name);
}

bool TDPtlMarkingEditor::InsertPageBeforeCurrent() {
    InsertPage(Current.PageIndex);
    return true;
}

bool TDPtlMarkingEditor::InsertPageAfterCurrent(bool clear) {
    TDEditTransaction edit(Edits);
    if (InsertPage(Current.PageIndex + 1)) {
        // The new page sits right behind the current one, so moving on by one shows it.
        SetCurrentPage(Current.PageIndex + 1);
        if (clear) {
            TDMarkingCursor cursor;
            cursor.Marking = Document.get();
            // Read after SetCurrentPage, so the walk empties the new page and not the one it was
            // inserted behind.
            cursor.PageIndex = Current.PageIndex;
            cursor.Flags = TDMarkingCursor::kFromFirst | TDMarkingCursor::kCurrentPageOnly |
                           TDMarkingCursor::kSkipEmpty;
            while (TDMarkingCursor::Step(&cursor))
                cursor.Content->SetEmpty();
        }
    }
    Invalidate();
    edit.Commit();
    return true;
}
