#include "editors/edit_transaction.h"

#include <cassert>
#include <utility>

TDEditJournal::~TDEditJournal() {
    TDPtlUndoRedoBuffer::ReleaseBlock(Snapshot.buffer);
}

void TDEditJournal::Changed() {
    assert(IsOpen() && "an edit outside a transaction");
    DocumentChanged = true;
}

void TDEditJournal::ShownChanged() {
    assert(IsOpen() && "an edit outside a transaction");
    Shown = true;
}

void TDEditJournal::Open(bool notify) {
    if (Depth++ > 0)
        return;
    DocumentChanged = Shown = false;
    Notify = notify;
    TDPtlUndoRedoBuffer* history = Target.GetEditHistory();
    const TDBinaryWritable* document = Target.GetEditDocument();
    if (history && document && !history->IsSuspended())
        Snapshot = history->TakeSnapshot(document);
}

void TDEditJournal::Close(bool committed) {
    if (--Depth > 0)
        return;
    TDPtlUndoRedoBuffer* history = Target.GetEditHistory();
    if (history) {
        if (committed && DocumentChanged)
            history->PushSnapshot(Snapshot);
        else
            history->DropSnapshot(Snapshot);
    }
    const bool changed = std::exchange(DocumentChanged, false);
    const bool shown = std::exchange(Shown, false);
    if (changed)
        Target.EditChangedDocument(); // changed even when abandoned: the user is asked to save
    if (committed && Notify && (changed || shown))
        Target.EditNotify();
}

TDEditTransaction::TDEditTransaction(TDEditJournal& journal, Notice notice) : Journal(journal) {
    Journal.Open(notice == Notice::Window);
}

TDEditTransaction::~TDEditTransaction() {
    if (Closed)
        return;
    try {
        Journal.Close(false);
    } catch (...) {
        // Leaving by an exception already: the window hears of it from its caller.
    }
}

void TDEditTransaction::Commit() {
    if (Closed)
        return;
    Closed = true;
    Journal.Close(true);
}
