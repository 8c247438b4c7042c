#pragma once

// Undo and redo over whole-document snapshots: before every change the editor pushes a binary
// copy of its document; undo and redo rebuild a new document from a stored copy, which the
// editor swaps in. The buffer knows nothing of document kinds: the caller names the class tag.

#include "foundation/containers/array.h"
#include "foundation/persistence/persistent_data.h"

#include <cstdint>

class TDPtlUndoRedoBuffer {
public:
    // One snapshot: the document's binary body (format version 0x04000100), no tag, no header.
    struct TDUndoEntry {
        int size;
        void*
            buffer; // block of size bytes (freed with ReleaseBlock); null when it could not be made
    };

    // capacity: the most snapshots a push keeps (the undo depth).
    explicit TDPtlUndoRedoBuffer(int capacity);
    ~TDPtlUndoRedoBuffer();
    TDPtlUndoRedoBuffer(const TDPtlUndoRedoBuffer&) = delete;
    TDPtlUndoRedoBuffer& operator=(const TDPtlUndoRedoBuffer&) = delete;

    // Records the state before a change; the redo states are dropped. False while suspended, or
    // when the snapshot could not be made (nothing is pushed then).
    bool Push(const TDBinaryWritable* document);
    // A new document of the tag's class from the previous snapshot (the caller owns it), or null
    // when there is nothing to undo or the snapshot cannot be rebuilt (its class's reader
    // raised, no memory): the buffer then stays as it was. Neither Undo nor Redo raises.
    TDAbstractReadable* Undo(uint32_t tag, const TDBinaryWritable* present);
    // A new document from the next snapshot, or null when there is nothing to redo or it cannot
    // be rebuilt (the buffer then stays as it was).
    TDAbstractReadable* Redo(uint32_t tag);
    bool CanUndo() const { return index_ > 0; }
    bool CanRedo() const { return index_ < entries_.GetCount() - 1; }
    bool IsSuspended() const { return suspendCount_ > 0; }
    void Suspend() { ++suspendCount_; }
    void Resume() {
        if (suspendCount_ > 0)
            --suspendCount_;
    }

    // A snapshot of the document; an entry without block when the memory was short.
    TDUndoEntry TakeSnapshot(const TDBinaryWritable* document);
    // Records a snapshot taken before a change as Push does; the buffer takes the entry's block
    // (the entry is left without one). False while suspended or for an entry without block.
    bool PushSnapshot(TDUndoEntry& entry);
    // Gives back the block of a snapshot that was never pushed.
    void DropSnapshot(TDUndoEntry& entry) { Discard(entry); }
    // A new document of the tag's class from the entry; null for an entry without block.
    static TDAbstractReadable* RestoreSnapshot(const TDUndoEntry& entry, uint32_t tag);

    // Frees the block of an entry and sets it to null.
    static void ReleaseBlock(void*& block);

    int GetIndex() const { return index_; }
    int GetSnapshotCount() const { return entries_.GetCount(); }

private:
    void FreeEntries(int from);
    void Discard(TDUndoEntry& entry);
    // Appends the entry; false, with its block freed, when no slot could be had.
    bool Append(TDUndoEntry& entry);
    TDAbstractReadable* RebuildAt(int index, uint32_t tag);

    int index_ = 0;
    int capacity_;
    int suspendCount_ = 0;
    TDArray<TDUndoEntry> entries_;
    int lastSize_ = 0;      // size of the last snapshot: the first guess for the next one
    void* spare_ = nullptr; // the largest block dropped since, reused by the next snapshot
    int spareSize_ = 0;
};
