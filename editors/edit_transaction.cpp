#include "editors/edit_transaction.h"

#include <cassert>
#include <utility>

TDEditJournal::~TDEditJournal() {
    TDPtlUndoRedoBuffer::ReleaseBlock(Snapshot.buffer);
}

void TDEditJournal::Changed() {
    assert(IsOpen() && "an edit outside a transaction");
    if (DocumentChanged)
        return;
    DocumentChanged = true;
    // Marked at once, as the change happens: an action that goes on to save or that ends in an
    // exception leaves the flag as the document is.
    Target.EditChangedDocument();
}

void TDEditJournal::ShownChanged() {
    assert(IsOpen() && "an edit outside a transaction");
    Shown = true;
}

void TDEditJournal::Open(bool notify, bool edit) {
    if (Depth++ == 0) {
        DocumentChanged = Shown = SnapshotTaken = false;
        Notify = notify;
    }
    // The first edit of the action takes the snapshot, before it changes anything.
    if (!edit || SnapshotTaken)
        return;
    SnapshotTaken = true;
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
    if (committed && Notify && (changed || shown))
        Target.EditNotify();
}

TDEditScope::TDEditScope(TDEditJournal& journal, bool notify, bool edit) : Journal(journal) {
    Journal.Open(notify, edit);
}

TDEditScope::~TDEditScope() {
    if (Closed)
        return;
    try {
        Journal.Close(false);
    } catch (...) {
        // Leaving by an exception already: the window hears of it from its caller.
    }
}

void TDEditScope::Commit() {
    if (Closed)
        return;
    Closed = true;
    Journal.Close(true);
}
