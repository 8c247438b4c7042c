#pragma once

// One user action as one edit: a command (or a gesture from press to release) opens a
// transaction on its editor's journal before it touches the document. The action's first
// transaction takes the snapshot undo returns to; its first change marks the document modified;
// on commit, when the action changed the document, it pushes exactly that one undo step and
// tells the window once. An action that changed nothing pushes nothing and tells nobody; one
// that ends in an exception pushes nothing either. A transaction opened while another is open
// joins it: the outer one's commit is the only one that counts (numbering over many pages,
// imports). A handler that only may lead to edits (a key, a press) opens a notice scope
// instead: it takes no snapshot itself; the first edit inside takes it, and the window is told
// once at its end.

#include "foundation/documents/undo_redo_buffer.h"

// What an editor offers the transactions on its journal.
class TDEditTarget {
public:
    // The undo history the edits go into, or null for an editor that keeps none.
    virtual TDPtlUndoRedoBuffer* GetEditHistory() = 0;
    // The document the snapshots are taken of; null without one.
    virtual const TDBinaryWritable* GetEditDocument() const = 0;
    // The document changed in an edit, the first time in an action (the modified flag is set).
    virtual void EditChangedDocument() = 0;
    // A committed action changed the document or what the window shows: the window is told.
    virtual void EditNotify() = 0;

protected:
    ~TDEditTarget() = default;
};

// The state of the action under way in one editor; the editor owns it.
class TDEditJournal {
public:
    explicit TDEditJournal(TDEditTarget& target) : Target(target) {}
    ~TDEditJournal();
    TDEditJournal(const TDEditJournal&) = delete;
    TDEditJournal& operator=(const TDEditJournal&) = delete;

    bool IsOpen() const { return Depth > 0; }
    // The action under way has changed the document so far and will push its step.
    bool HasPendingStep() const { return DocumentChanged && Snapshot.buffer; }
    // The action under way changed the document (an edit inside an open transaction).
    void Changed();
    // The action under way changed what the window shows but not the document: its commit tells
    // the window, without an undo step.
    void ShownChanged();

private:
    friend class TDEditScope;
    void Open(bool notify, bool edit);
    void Close(bool committed);

    TDEditTarget& Target;
    int Depth = 0;
    bool DocumentChanged = false;
    bool Shown = false;
    bool Notify = true;
    bool SnapshotTaken = false; // the action's snapshot was taken (or could not be)
    TDPtlUndoRedoBuffer::TDUndoEntry Snapshot{0, nullptr};
};

// One scope on a journal, from its start to Commit; leaving it without Commit (an exception, an
// early return) abandons it.
class TDEditScope {
public:
    ~TDEditScope();
    TDEditScope(const TDEditScope&) = delete;
    TDEditScope& operator=(const TDEditScope&) = delete;

    void ShownChanged() { Journal.ShownChanged(); }
    void Commit();

protected:
    TDEditScope(TDEditJournal& journal, bool notify, bool edit);
    TDEditJournal& Journal;

private:
    bool Closed = false;
};

// One action that edits the document.
class TDEditTransaction : public TDEditScope {
public:
    enum class Notice { Window, None };
    // Notice::None: the commit leaves the window to its caller (a part of a larger action of
    // the window's own).
    explicit TDEditTransaction(TDEditJournal& journal, Notice notice = Notice::Window)
        : TDEditScope(journal, notice == Notice::Window, true) {}

    void Changed() { Journal.Changed(); }
};

// The notices of one handler (a key, a press) that may run edits: the edits inside join one
// action, which tells the window once at the end; the scope itself takes no snapshot.
class TDEditNotices : public TDEditScope {
public:
    explicit TDEditNotices(TDEditJournal& journal) : TDEditScope(journal, true, false) {}
};
