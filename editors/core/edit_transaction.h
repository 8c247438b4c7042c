#pragma once

// One user action as one edit: a command (or a gesture from press to release) opens a
// transaction on its editor's journal before it touches the document. The action's first
// transaction takes the snapshot undo returns to. At the action's end, commit or failure, the
// document's bytes are compared with that snapshot; they alone decide. A commit that finds them
// different pushes exactly that one undo step, marks the document modified and tells the window
// once; one that finds them the same pushes nothing, tells nobody and leaves the modified flag
// as it was. A change of the selection alone marks the document modified and is no step (see
// TDEditTarget). An action that ends in an exception puts the document back as its snapshot
// holds it, whatever it wrote; one left by an early return ends as a commit does. A transaction
// opened while another is open joins it: the outer one's end is the only one that counts (numbering
// over many pages, imports). A handler that only may lead to edits (a key, a press) opens a notice
// scope instead: it takes no snapshot itself; the first edit inside takes it, and the window is
// told once at its end.
//
// The journal alone sets the document's modified flag: through the actions, through the values
// the program records, through undo and redo, and when the document is saved or replaced. Undo
// and redo run through it: it takes the history's state in through its editor and applies the
// values recorded since that state was taken.

#include "foundation/documents/undo_redo_buffer.h"

#include <functional>
#include <vector>

// What an editor offers the transactions on its journal.
class TDEditTarget {
public:
    // The undo history the edits go into, or null for an editor that keeps none.
    virtual TDPtlUndoRedoBuffer* GetEditHistory() = 0;
    // The document the snapshots are taken of; null without one.
    virtual const TDBinaryWritable* GetEditDocument() const = 0;
    // The document the snapshot holds takes the place of the present one (a failed action, an
    // undo or a redo); false when it cannot be rebuilt (the present one stays).
    virtual bool EditRestore(const TDPtlUndoRedoBuffer::TDUndoEntry& snapshot) = 0;
    // The modified flag changed: the main window is told.
    virtual void EditModifiedChanged() = 0;
    // A committed action changed the document or what the window shows: the window is told.
    virtual void EditNotify() = 0;
    // For a document whose bytes hold its selection (a drawing's objects keep their selection
    // flags): the selection is kept when an action takes its snapshot, and at the action's end
    // the document's bytes, with that selection put back for the comparison, are compared with
    // the snapshot. When they match, the selection alone changed: the document counts as
    // modified, but the action is no undo step. bytesDiffer: the action's own comparison found
    // the bytes different (it was not only unable to compare them). Other documents keep their
    // selection elsewhere.
    virtual void EditKeepSelection() {}
    virtual bool EditDiffersInSelectionAlone(const TDPtlUndoRedoBuffer::TDUndoEntry&,
                                             bool /*bytesDiffer*/) {
        return false;
    }

protected:
    ~TDEditTarget() = default;
};

// The state of the action under way in one editor, and the document's modified flag; the
// editor owns it.
class TDEditJournal {
public:
    explicit TDEditJournal(TDEditTarget& target) : Target(target) {}
    ~TDEditJournal();
    TDEditJournal(const TDEditJournal&) = delete;
    TDEditJournal& operator=(const TDEditJournal&) = delete;

    bool IsOpen() const { return Depth > 0; }
    // The action under way took a snapshot it can push as its step.
    bool HasSnapshot() const { return Snapshot.buffer != nullptr; }
    // The action under way changed what the window shows but not the document: its commit tells
    // the window, without an undo step.
    void ShownChanged();

    bool IsModified() const { return Modified; }
    // The document is as its file now holds it (it was saved, or read as a new document).
    void Saved();
    // Another document took the place of the one edited (new, opened): no recorded values, not
    // modified.
    void Replaced();
    // No document any more (the window closes): as Replaced, without telling anybody.
    void Closed();
    // The document no longer is what its file holds, without an undo step: it is to be saved
    // in another form.
    void Unsaved();
    // The history's previous or next state takes the present document's place, the values
    // recorded since that state was taken are applied to it again, and the document counts as
    // modified. False, nothing changed, between actions only: without a history or a document,
    // with no state to go to, or when the state cannot be rebuilt.
    bool Undo() { return Step(-1); }
    bool Redo() { return Step(1); }
    // What a recorded value does to the modified flag.
    enum class Flag { Set, Kept };
    // A value the program writes of its own (when the document was printed, with which
    // choices): `apply` writes it into the present document and answers whether that changed
    // it. It is no undo step: it is applied again to every state an undo or redo brings back
    // that is older than it, so no undo takes it back and no redo loses a later edit. Recorded
    // between actions; Flag::Set marks the document modified when it changed it, Flag::Kept
    // leaves the flag as it is (a value worth keeping, not worth a save question).
    void Record(std::function<bool()> apply, Flag flag = Flag::Set);

private:
    friend class TDEditScope;
    enum class Ending { Commit, Failure };
    void Open(bool notify, bool edit);
    void Close(Ending ending);
    // How the document's bytes stand to the snapshot's: differing when either is missing but not
    // both, not compared without a snapshot (short of memory) or when the document cannot be
    // written.
    TDPtlUndoRedoBuffer::Comparison CompareWithSnapshot();
    bool Step(int direction);
    // The recorded values taken after the present state of the history, oldest first.
    void ApplyRecorded();
    // Tells the main window when the flag differs from what it last heard.
    void Announce();
    TDPtlUndoRedoBuffer* SnapshotMaker();

    TDEditTarget& Target;
    int Depth = 0;
    bool Shown = false;
    bool Notify = true;
    bool SnapshotTaken = false; // the action's snapshot was taken (or could not be)
    bool HadDocument = false;   // the action found a document
    bool Modified = false;
    bool Announced = false;      // the flag as the main window last heard it
    bool ModifiedAtOpen = false; // the flag the action found
    bool Pushable = false;       // the history took steps when the snapshot was taken
    TDPtlUndoRedoBuffer::TDUndoEntry Snapshot{0, nullptr};
    // The document as saved during the action under way, which its end compares with.
    TDPtlUndoRedoBuffer::TDUndoEntry SavedImage{0, nullptr};
    // Snapshots for an editor that keeps no history; it keeps none of them.
    TDPtlUndoRedoBuffer OwnSnapshots{1};
    // The recorded values in their order, each with its number: a snapshot stamped n holds
    // every value numbered below n.
    struct RecordedValue {
        uint32_t number;
        std::function<bool()> apply;
    };
    std::vector<RecordedValue> Recorded;
    uint32_t NextNumber = 0;
};

// One scope on a journal, from its start to Commit. Leaving it without Commit by an early return
// ends it as Commit does (the bytes decide its step); an exception puts the document back as the
// snapshot holds it.
class TDEditScope {
public:
    ~TDEditScope();
    TDEditScope(const TDEditScope&) = delete;
    TDEditScope& operator=(const TDEditScope&) = delete;

    void ShownChanged() { Journal.ShownChanged(); }
    void Commit();
    // Commit, unless an exception raised inside the scope is under way: then the scope fails as
    // if that exception had left it (for a scope held beyond one block, ended from a
    // destructor).
    void End();

protected:
    TDEditScope(TDEditJournal& journal, bool notify, bool edit);
    TDEditJournal& Journal;

private:
    bool Closed = false;
    int Exceptions; // exceptions under way when the scope began
};

// One action that edits the document.
class TDEditTransaction : public TDEditScope {
public:
    enum class Notice { Window, None };
    // Notice::None: the commit leaves the window to its caller (a part of a larger action of
    // the window's own).
    explicit TDEditTransaction(TDEditJournal& journal, Notice notice = Notice::Window)
        : TDEditScope(journal, notice == Notice::Window, true) {}
};

// The notices of one handler (a key, a press) that may run edits: the edits inside join one
// action, which tells the window once at the end; the scope itself takes no snapshot.
class TDEditNotices : public TDEditScope {
public:
    explicit TDEditNotices(TDEditJournal& journal) : TDEditScope(journal, true, false) {}
};
