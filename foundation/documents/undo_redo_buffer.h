#pragma once

// Undo and redo over whole-document snapshots: before every change the editor pushes a binary
// copy of its document; undo and redo rebuild a new document from a stored copy and hand it to
// the editor, which swaps it in. The buffer knows nothing of document kinds: the caller names the
// class tag and the type it takes.

#include "foundation/containers/array.h"
#include "foundation/persistence/persistent_data.h"

#include <cstdint>
#include <functional>
#include <memory>

class TDPtlUndoRedoBuffer {
public:
    // One snapshot: the document's binary body (format version 0x04000100), no tag, no header.
    struct TDUndoEntry {
        int size;
        void*
            buffer; // block of size bytes (freed with ReleaseBlock); null when it could not be made
        uint32_t stamp = 0; // the buffer's stamp when the snapshot was taken
    };

    // capacity: the most snapshots a push keeps (the undo depth).
    explicit TDPtlUndoRedoBuffer(int capacity);
    ~TDPtlUndoRedoBuffer();
    TDPtlUndoRedoBuffer(const TDPtlUndoRedoBuffer&) = delete;
    TDPtlUndoRedoBuffer& operator=(const TDPtlUndoRedoBuffer&) = delete;

    // Records the state before a change; the redo states are dropped. False while suspended, or
    // when the snapshot could not be made (nothing is pushed then).
    bool Push(const TDBinaryWritable* document);
    // The same for a document its editor owns.
    template <typename Document> bool Push(const std::unique_ptr<Document>& document) {
        return Push(static_cast<const TDBinaryWritable*>(document.get()));
    }
    // A new document of the tag's class from the previous snapshot, or null when there is
    // nothing to undo, the snapshot cannot be rebuilt (its class's reader raised, no memory) or
    // what it rebuilds is no Document: the buffer then stays as it was. Neither Undo nor Redo
    // raises.
    template <typename Document>
    std::unique_ptr<Document> Undo(uint32_t tag, const TDBinaryWritable* present) {
        return Typed<Document>(Step(-1, tag, present, &Is<Document>));
    }
    // A new document from the next snapshot, or null when there is nothing to redo or it cannot
    // be rebuilt as a Document (the buffer then stays as it was).
    template <typename Document> std::unique_ptr<Document> Redo(uint32_t tag) {
        return Typed<Document>(Step(1, tag, nullptr, &Is<Document>));
    }
    // One step back (-1, keeping a snapshot of the present document for redo) or forward (1):
    // `takeIn` rebuilds the state of the entry in the present document's place. False, with the
    // buffer as it was, when there is no step to take or takeIn answers false (or raises, which
    // goes on to the caller).
    bool Move(int direction, const TDBinaryWritable* present,
              const std::function<bool(const TDUndoEntry&)>& takeIn);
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
    // How the document's bytes stand to the entry's. The bytes are compared as they are written,
    // through a small buffer, and nothing past the first that differs is compared, so no image of
    // the document is made. Without document or block, or when the write fails, they are not
    // compared.
    enum class Comparison { Same, Differs, NotCompared };
    static Comparison Compare(const TDBinaryWritable* document, const TDUndoEntry& entry);
    // True when the document writes exactly the entry's bytes.
    static bool Matches(const TDBinaryWritable* document, const TDUndoEntry& entry) {
        return Compare(document, entry) == Comparison::Same;
    }
    // Records a snapshot taken before a change as Push does; the buffer takes the entry's block
    // (the entry is left without one). False while suspended or for an entry without block.
    bool PushSnapshot(TDUndoEntry& entry);
    // Gives back the block of a snapshot that was never pushed.
    void DropSnapshot(TDUndoEntry& entry) { Discard(entry); }
    // A new document of the tag's class from the entry; null for an entry without block or one
    // that rebuilds no Document.
    template <typename Document>
    static std::unique_ptr<Document> RestoreSnapshot(const TDUndoEntry& entry, uint32_t tag) {
        return Typed<Document>(Rebuild(entry, tag, &Is<Document>));
    }

    // Gives back the block of an entry and sets it to null. The largest block given back is
    // kept for the next snapshot of any buffer, which is written into it.
    static void ReleaseBlock(void*& block);

    // Every snapshot taken from now on carries the stamp (a count its owner keeps of what
    // happened to the document outside the history); the state an undo or redo brought back
    // tells its own.
    void SetStamp(uint32_t stamp) { stamp_ = stamp; }
    uint32_t GetStamp() const { return stamp_; }
    uint32_t GetPresentStamp() const;

    int GetIndex() const { return index_; }
    int GetSnapshotCount() const { return entries_.GetCount(); }

private:
    using Accepts = bool (*)(const TDAbstractReadable& document);
    template <typename Document> static bool Is(const TDAbstractReadable& document) {
        return dynamic_cast<const Document*>(&document) != nullptr;
    }
    template <typename Document>
    static std::unique_ptr<Document> Typed(std::unique_ptr<TDAbstractReadable> document) {
        return std::unique_ptr<Document>(document ? dynamic_cast<Document*>(document.release())
                                                  : nullptr);
    }
    // The document of the entry when `accepts` takes it, else null.
    static std::unique_ptr<TDAbstractReadable> Rebuild(const TDUndoEntry& entry, uint32_t tag,
                                                       Accepts accepts);
    // One step back (-1, keeping the present state for redo) or forward (1).
    std::unique_ptr<TDAbstractReadable> Step(int direction, uint32_t tag,
                                             const TDBinaryWritable* present, Accepts accepts);
    void FreeEntries(int from);
    void Discard(TDUndoEntry& entry);
    // Appends the entry; false, with its block freed, when no slot could be had.
    bool Append(TDUndoEntry& entry);

    int index_ = 0;
    int capacity_;
    int suspendCount_ = 0;
    TDArray<TDUndoEntry> entries_;
    int lastSize_ = 0; // size of the last snapshot: the first guess for the next one
    uint32_t stamp_ = 0;
};
