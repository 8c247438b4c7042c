#include "editors/core/edit_transaction.h"

#include <cassert>
#include <exception>
#include <utility>

TDEditJournal::~TDEditJournal() {
    TDPtlUndoRedoBuffer::ReleaseBlock(Snapshot.buffer);
}

void TDEditJournal::Changed() {
    assert(IsOpen() && "an edit outside a transaction");
    Touched = true;
    // Set at once, told at the commit: a save later in the action clears it, an edit after
    // that sets it again.
    Modified = true;
}

void TDEditJournal::ShownChanged() {
    assert(IsOpen() && "an edit outside a transaction");
    Shown = true;
}

void TDEditJournal::Saved() {
    Modified = false;
    // An action under way that ends changing nothing leaves the document as saved.
    ModifiedAtOpen = false;
    Announce();
}

void TDEditJournal::Replaced() {
    Recorded.clear();
    Saved();
}

void TDEditJournal::Closed() {
    Recorded.clear();
    Modified = Announced = ModifiedAtOpen = false;
}

void TDEditJournal::Unsaved() {
    Modified = true;
    Announce();
}

void TDEditJournal::Restored() {
    // The values recorded after the state was taken, oldest first: a later one of the same kind
    // wins.
    const TDPtlUndoRedoBuffer* history = Target.GetEditHistory();
    const uint32_t taken = history ? history->GetPresentStamp() : NextNumber;
    for (const RecordedValue& value : Recorded)
        if (value.number >= taken)
            value.apply();
    Modified = true;
    Announce();
}

void TDEditJournal::Record(std::function<bool()> apply, Flag flag) {
    assert(!IsOpen() && "a recorded value inside an action");
    if (!apply || !apply())
        return;
    Recorded.push_back({NextNumber++, std::move(apply)});
    if (TDPtlUndoRedoBuffer* history = Target.GetEditHistory())
        history->SetStamp(NextNumber);
    if (flag == Flag::Set) {
        Modified = true;
        Announce();
    }
    Target.EditNotify();
}

void TDEditJournal::Announce() {
    if (Announced == Modified)
        return;
    Announced = Modified;
    Target.EditModifiedChanged();
}

TDPtlUndoRedoBuffer* TDEditJournal::SnapshotMaker() {
    TDPtlUndoRedoBuffer* history = Target.GetEditHistory();
    return history ? history : &OwnSnapshots;
}

bool TDEditJournal::DiffersFromSnapshot() {
    const TDBinaryWritable* document = Target.GetEditDocument();
    if (!Snapshot.buffer || !document)
        return true;
    // A document that cannot be written to compare counts as changed, as before comparing.
    return !TDPtlUndoRedoBuffer::Matches(document, Snapshot);
}

void TDEditJournal::Open(bool notify, bool edit) {
    if (Depth++ == 0) {
        Touched = Shown = SnapshotTaken = false;
        Notify = notify;
        ModifiedAtOpen = Modified;
    }
    // The first edit of the action takes the snapshot, before it changes anything. A suspended
    // history keeps no step, but the snapshot still tells a change and restores a failure.
    if (!edit || SnapshotTaken)
        return;
    SnapshotTaken = true;
    const TDPtlUndoRedoBuffer* history = Target.GetEditHistory();
    Pushable = history && !history->IsSuspended();
    if (const TDBinaryWritable* document = Target.GetEditDocument())
        Snapshot = SnapshotMaker()->TakeSnapshot(document);
}

void TDEditJournal::Close(Ending ending) {
    if (--Depth > 0)
        return;
    const bool committed = ending == Ending::Commit;
    const bool touched = std::exchange(Touched, false);
    const bool shown = std::exchange(Shown, false);
    bool changed = touched && DiffersFromSnapshot();
    bool restored = false;
    if (changed && ending == Ending::Failure && Snapshot.buffer) {
        try {
            restored = Target.EditRestore(Snapshot);
        } catch (...) {
            restored = false; // the document stays as the failure left it, marked modified
        }
        changed = !restored;
    }
    TDPtlUndoRedoBuffer* history = Target.GetEditHistory();
    if (committed && changed && history && Pushable)
        history->PushSnapshot(Snapshot);
    TDPtlUndoRedoBuffer::ReleaseBlock(Snapshot.buffer);
    if (touched && !changed)
        Modified = ModifiedAtOpen;
    Announce();
    if (restored || (committed && Notify && (changed || shown)))
        Target.EditNotify();
}

TDEditScope::TDEditScope(TDEditJournal& journal, bool notify, bool edit)
    : Journal(journal), Exceptions(std::uncaught_exceptions()) {
    Journal.Open(notify, edit);
}

TDEditScope::~TDEditScope() {
    if (Closed)
        return;
    const bool failed = std::uncaught_exceptions() > Exceptions;
    try {
        Journal.Close(failed ? TDEditJournal::Ending::Failure : TDEditJournal::Ending::Abandon);
    } catch (...) {
        // Leaving by an exception already: the window hears of it from its caller.
    }
}

void TDEditScope::End() {
    if (std::uncaught_exceptions() > Exceptions) {
        Closed = true;
        try {
            Journal.Close(TDEditJournal::Ending::Failure);
        } catch (...) {
            // Leaving by an exception already: the window hears of it from its caller.
        }
        return;
    }
    Commit();
}

void TDEditScope::Commit() {
    if (Closed)
        return;
    Closed = true;
    Journal.Close(TDEditJournal::Ending::Commit);
}
