#include "editors/core/edit_transaction.h"

#include <cassert>
#include <exception>
#include <utility>

TDEditJournal::~TDEditJournal() {
    TDPtlUndoRedoBuffer::ReleaseBlock(Snapshot.buffer);
    TDPtlUndoRedoBuffer::ReleaseBlock(SavedImage.buffer);
}

void TDEditJournal::ShownChanged() {
    assert(IsOpen() && "an edit outside a transaction");
    Shown = true;
}

void TDEditJournal::Saved() {
    Modified = false;
    // An action under way that ends changing nothing leaves the document as saved; one that
    // goes on changing it is compared at its end with the document as saved now.
    ModifiedAtOpen = false;
    if (IsOpen() && SnapshotTaken) {
        TDPtlUndoRedoBuffer::ReleaseBlock(SavedImage.buffer);
        SavedImage = OwnSnapshots.TakeSnapshot(Target.GetEditDocument());
    }
    Announce();
}

void TDEditJournal::Replaced() {
    Recorded.clear();
    // An action under way starts again on the new document: no step goes back to the old one,
    // and its next edit takes the snapshot of the new one.
    TDPtlUndoRedoBuffer::ReleaseBlock(Snapshot.buffer);
    TDPtlUndoRedoBuffer::ReleaseBlock(SavedImage.buffer);
    SnapshotTaken = false;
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

bool TDEditJournal::Step(int direction) {
    assert(!IsOpen() && "an undo inside an action");
    TDPtlUndoRedoBuffer* history = Target.GetEditHistory();
    const TDBinaryWritable* present = Target.GetEditDocument();
    if (IsOpen() || !history || !present)
        return false;
    const auto takeIn = [this](const TDPtlUndoRedoBuffer::TDUndoEntry& state) {
        return Target.EditRestore(state);
    };
    if (!history->Move(direction, present, takeIn))
        return false;
    ApplyRecorded();
    Modified = true;
    Announce();
    return true;
}

void TDEditJournal::ApplyRecorded() {
    // A later value of the same kind wins.
    const TDPtlUndoRedoBuffer* history = Target.GetEditHistory();
    const uint32_t taken = history ? history->GetPresentStamp() : NextNumber;
    for (const RecordedValue& value : Recorded)
        if (value.number >= taken)
            value.apply();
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

TDPtlUndoRedoBuffer::Comparison TDEditJournal::CompareWithSnapshot() {
    using Comparison = TDPtlUndoRedoBuffer::Comparison;
    const TDBinaryWritable* document = Target.GetEditDocument();
    if (!document)
        return HadDocument ? Comparison::Differs : Comparison::Same;
    return TDPtlUndoRedoBuffer::Compare(document, Snapshot);
}

void TDEditJournal::Open(bool notify, bool edit) {
    if (Depth++ == 0) {
        Shown = SnapshotTaken = HadDocument = false;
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
    if (const TDBinaryWritable* document = Target.GetEditDocument()) {
        HadDocument = true;
        Snapshot = SnapshotMaker()->TakeSnapshot(document);
        Target.EditKeepSelection();
    }
}

void TDEditJournal::Close(Ending ending) {
    if (--Depth > 0)
        return;
    const bool committed = ending == Ending::Commit;
    const bool shown = std::exchange(Shown, false);
    // Every action that took a snapshot compares, whatever its code did or said. Without a
    // snapshot to tell by (short of memory), or with a document that cannot be written to compare,
    // it counts as changed.
    using Comparison = TDPtlUndoRedoBuffer::Comparison;
    const Comparison comparison = SnapshotTaken ? CompareWithSnapshot() : Comparison::Same;
    bool changed = comparison != Comparison::Same;
    bool restored = false;
    if (changed && ending == Ending::Failure && Snapshot.buffer) {
        try {
            restored = Target.EditRestore(Snapshot);
        } catch (...) {
            restored = false; // the document stays as the failure left it, marked modified
        }
        changed = !restored;
    }
    // A change of the selection alone marks the document but is no step.
    const bool step =
        changed && !(Snapshot.buffer && Target.EditDiffersInSelectionAlone(
                                            Snapshot, comparison == Comparison::Differs));
    TDPtlUndoRedoBuffer* history = Target.GetEditHistory();
    if (committed && step && history && Pushable)
        history->PushSnapshot(Snapshot);
    TDPtlUndoRedoBuffer::ReleaseBlock(Snapshot.buffer);
    if (SavedImage.buffer) {
        // Saved during the action: the document is modified when it differs from what was saved.
        const TDBinaryWritable* document = Target.GetEditDocument();
        Modified = !document || !TDPtlUndoRedoBuffer::Matches(document, SavedImage);
        TDPtlUndoRedoBuffer::ReleaseBlock(SavedImage.buffer);
    } else if (SnapshotTaken) {
        Modified = changed || ModifiedAtOpen;
    }
    SnapshotTaken = false;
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
        Journal.Close(failed ? TDEditJournal::Ending::Failure : TDEditJournal::Ending::Commit);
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
