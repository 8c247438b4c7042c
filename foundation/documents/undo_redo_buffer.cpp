#include "foundation/documents/undo_redo_buffer.h"

#include "foundation/containers/memory.h"
#include "foundation/persistence/binary_reader.h"
#include "foundation/persistence/binary_writer.h"
#include "foundation/persistence/byte_stream.h"
#include "foundation/persistence/object_factory.h"
#include "foundation/persistence/reader_context.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

void TDPtlUndoRedoBuffer::ReleaseBlock(void*& block) {
    std::free(block);
    block = nullptr;
}

TDPtlUndoRedoBuffer::TDPtlUndoRedoBuffer(int capacity) : capacity_(capacity), entries_(capacity) {}

TDPtlUndoRedoBuffer::~TDPtlUndoRedoBuffer() {
    FreeEntries(0);
    ReleaseBlock(spare_);
}

void TDPtlUndoRedoBuffer::Discard(TDUndoEntry& entry) {
    // The largest dropped block is kept for the next snapshot: writing into memory in use
    // already spares the system the fresh pages of a new block.
    if (!spare_ || entry.size > spareSize_) {
        ReleaseBlock(spare_);
        spare_ = entry.buffer;
        spareSize_ = entry.size;
        entry.buffer = nullptr;
    } else {
        ReleaseBlock(entry.buffer);
    }
}

void TDPtlUndoRedoBuffer::FreeEntries(int from) {
    const int count = entries_.GetCount();
    if (from < 0 || from >= count)
        return;
    for (int i = from; i < count; ++i)
        Discard(*entries_.GetItem(i));
    entries_.RemoveSlots(from, count - from);
}

bool TDPtlUndoRedoBuffer::Append(TDUndoEntry& entry) {
    TDUndoEntry* slot = entries_.AppendSlots(1);
    if (!slot) {
        ReleaseBlock(entry.buffer);
        return false;
    }
    *slot = entry;
    return true;
}

TDPtlUndoRedoBuffer::TDUndoEntry
TDPtlUndoRedoBuffer::TakeSnapshot(const TDBinaryWritable* document) {
    TDUndoEntry entry{0, nullptr};
    if (!document)
        return entry;
    // One pass into a buffer that grows as needed gives the bytes of a measuring pass followed by
    // a writing pass. It starts in the spare block when there is one, else in a new block of the
    // last snapshot's size and a little more, a good first guess.
    void* block = std::exchange(spare_, nullptr);
    int capacity = 64 * 1024;
    if (block)
        capacity = spareSize_;
    else if (lastSize_ > 0 && lastSize_ < INT_MAX / 2)
        capacity = lastSize_ + lastSize_ / 8 + 256;
    TDBinaryBufferWriter writer(kCurrentFormatVersion, block, capacity);
    try {
        writer.WriteObject(document);
    } catch (...) {
        return entry; // a class that cannot write itself, or no memory: no snapshot
    }
    entry.size = writer.GetSize();
    entry.buffer = writer.DetachExactBlock();
    if (entry.buffer)
        lastSize_ = entry.size;
    return entry;
}

std::unique_ptr<TDAbstractReadable> TDPtlUndoRedoBuffer::Rebuild(const TDUndoEntry& entry,
                                                                 uint32_t tag, Accepts accepts) {
    if (!entry.buffer || entry.size <= 0)
        return nullptr;
    ByteStream* stream = ByteStreamCreate(entry.buffer, entry.size);
    if (!stream)
        return nullptr;
    uint32_t context[2] = {0, kCurrentFormatVersion};
    ByteStreamSetContext(stream, context);
    TDDataReaderContext readerContext(kCurrentFormatVersion);
    std::unique_ptr<TDAbstractReadable> document;
    try {
        TDBinaryReader reader(TDPtlObjectFactory::GetInstance(), stream, &readerContext);
        document.reset(TDPtlObjectFactory::GetInstance()->CreateFromBinary(tag, reader));
        if (document && (reader.Failed() || stream->error != kByteStreamOk || !accepts(*document)))
            document.reset();
    } catch (...) {
        // A class whose reader raises (or no memory): no document, as for damaged data. The
        // constructor that raised has freed what it made.
        document.reset();
    }
    ByteStreamFree(&stream);
    return document;
}

bool TDPtlUndoRedoBuffer::Push(const TDBinaryWritable* document) {
    if (suspendCount_ > 0 || !document)
        return false;
    TDUndoEntry entry = TakeSnapshot(document);
    return PushSnapshot(entry);
}

bool TDPtlUndoRedoBuffer::PushSnapshot(TDUndoEntry& entry) {
    if (suspendCount_ > 0) {
        Discard(entry);
        return false;
    }
    if (!entry.buffer)
        return false; // out of memory: the history stays as it was
    while (index_ >= capacity_ && entries_.GetCount() > 0) {
        Discard(*entries_.GetItem(0));
        entries_.RemoveSlots(0, 1);
        --index_;
    }
    FreeEntries(index_);
    const bool appended = Append(entry);
    entry.buffer = nullptr;
    if (!appended)
        return false;
    ++index_;
    return true;
}

std::unique_ptr<TDAbstractReadable> TDPtlUndoRedoBuffer::RebuildAt(int index, uint32_t tag,
                                                                   Accepts accepts) {
    const TDUndoEntry* entry = entries_.GetItem(index);
    return entry ? Rebuild(*entry, tag, accepts) : nullptr;
}

std::unique_ptr<TDAbstractReadable> TDPtlUndoRedoBuffer::Step(int direction, uint32_t tag,
                                                              const TDBinaryWritable* present,
                                                              Accepts accepts) {
    if (direction > 0) {
        if (!CanRedo())
            return nullptr;
        std::unique_ptr<TDAbstractReadable> document = RebuildAt(index_ + 1, tag, accepts);
        if (document)
            ++index_;
        return document;
    }
    if (index_ <= 0)
        return nullptr;
    const bool appended = index_ == entries_.GetCount();
    if (appended) {
        // The present state has no snapshot yet: keep one so that redo can return to it.
        TDUndoEntry entry = TakeSnapshot(present);
        if (!entry.buffer || !Append(entry))
            return nullptr;
    }
    std::unique_ptr<TDAbstractReadable> document = RebuildAt(index_ - 1, tag, accepts);
    if (document)
        --index_;
    else if (appended)
        FreeEntries(index_); // the history stays as it was before the undo
    return document;
}
