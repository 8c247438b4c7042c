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
#include <cstring>
#include <malloc.h>
#include <mutex>
#include <utility>

namespace {

// The one spare snapshot block of the process: the largest block given back since a snapshot
// last took it, from whichever history or caller gave it back. The next snapshot, of any editor,
// is written into it: the heap hands out a block of a large snapshot freshly mapped every time,
// and a write into fresh pages pays for each of them. A block larger than this is not kept.
constexpr size_t kMaxSpareBytes = size_t(64) << 20;

// Plain data without a destructor: a history destroyed late at exit still finds it.
std::mutex spareLock;
void* spareBlock = nullptr;
size_t spareBytes = 0;

// Keeps the block as the spare when it is larger than the one held (which is freed then);
// frees it otherwise.
void KeepOrFree(void* block) {
    if (!block)
        return;
    const size_t bytes = malloc_usable_size(block);
    if (bytes <= kMaxSpareBytes) {
        std::lock_guard<std::mutex> lock(spareLock);
        if (!spareBlock || bytes > spareBytes) {
            std::swap(block, spareBlock);
            spareBytes = bytes;
        }
    }
    std::free(block);
}

// The spare block and its usable size, or null; the caller owns it.
void* TakeSpare(size_t& bytes) {
    std::lock_guard<std::mutex> lock(spareLock);
    bytes = std::exchange(spareBytes, 0);
    return std::exchange(spareBlock, nullptr);
}

} // namespace

void TDPtlUndoRedoBuffer::ReleaseBlock(void*& block) {
    KeepOrFree(std::exchange(block, nullptr));
}

TDPtlUndoRedoBuffer::TDPtlUndoRedoBuffer(int capacity) : capacity_(capacity), entries_(capacity) {}

TDPtlUndoRedoBuffer::~TDPtlUndoRedoBuffer() {
    FreeEntries(0);
}

void TDPtlUndoRedoBuffer::Discard(TDUndoEntry& entry) {
    ReleaseBlock(entry.buffer);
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
    // a writing pass. It starts in the spare block when that holds at least the last snapshot's
    // size, else in a new block of that size and a little more, a good first guess.
    int capacity = 64 * 1024;
    if (lastSize_ > 0 && lastSize_ < INT_MAX / 2)
        capacity = lastSize_ + lastSize_ / 8 + 256;
    size_t spareSize = 0;
    void* block = TakeSpare(spareSize);
    if (block && spareSize >= size_t(lastSize_))
        capacity = int(std::min<size_t>(spareSize, INT_MAX));
    else
        std::free(std::exchange(block, nullptr));
    TDBinaryBufferWriter writer(kCurrentFormatVersion, block, capacity);
    try {
        writer.WriteObject(document);
    } catch (...) {
        return entry; // a class that cannot write itself, or no memory: no snapshot
    }
    entry.size = writer.GetSize();
    // A snapshot in the spare block keeps all of it, so that the block goes back whole: fitted
    // to a smaller snapshot, the next larger one would grow into fresh pages again.
    entry.buffer = block ? writer.DetachBlock() : writer.DetachExactBlock();
    entry.stamp = stamp_;
    if (entry.buffer)
        lastSize_ = entry.size;
    return entry;
}

// The pieces a document is compared in: small, so that a difference near the start ends the
// comparison before much of the document is written.
constexpr int kComparedPiece = 16 * 1024;

TDPtlUndoRedoBuffer::Comparison TDPtlUndoRedoBuffer::Compare(const TDBinaryWritable* document,
                                                             const TDUndoEntry& entry) {
    if (!document || !entry.buffer || entry.size <= 0)
        return Comparison::NotCompared;
    uint32_t context[2] = {0, kCurrentFormatVersion};
    const auto* bytes = static_cast<const unsigned char*>(entry.buffer);
    const auto size = size_t(entry.size);
    size_t compared = 0;
    bool differs = false;
    // Short of memory anywhere here (the writer, its buffer, the sink) nothing is compared.
    try {
        TDBinaryChunkWriter writer(
            context,
            [&](const void* data, size_t length) {
                differs =
                    length > size - compared || std::memcmp(bytes + compared, data, length) != 0;
                if (differs)
                    return false; // the first difference ends the writing
                compared += length;
                return true;
            },
            kComparedPiece);
        writer.WriteObject(document);
        long long total = 0;
        if (!writer.Finish(total))
            return differs ? Comparison::Differs : Comparison::NotCompared;
        return compared == size && total == entry.size ? Comparison::Same : Comparison::Differs;
    } catch (...) {
        return differs ? Comparison::Differs : Comparison::NotCompared;
    }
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

uint32_t TDPtlUndoRedoBuffer::GetPresentStamp() const {
    const TDUndoEntry* entry = entries_.GetItem(index_);
    return entry ? entry->stamp : stamp_;
}

std::unique_ptr<TDAbstractReadable> TDPtlUndoRedoBuffer::Step(int direction, uint32_t tag,
                                                              const TDBinaryWritable* present,
                                                              Accepts accepts) {
    std::unique_ptr<TDAbstractReadable> document;
    Move(direction, present, [&](const TDUndoEntry& entry) {
        document = Rebuild(entry, tag, accepts);
        return document != nullptr;
    });
    return document;
}

bool TDPtlUndoRedoBuffer::Move(int direction, const TDBinaryWritable* present,
                               const std::function<bool(const TDUndoEntry&)>& takeIn) {
    if (direction > 0) {
        if (!CanRedo() || !takeIn(*entries_.GetItem(index_ + 1)))
            return false;
        ++index_;
        return true;
    }
    if (index_ <= 0)
        return false;
    const bool appended = index_ == entries_.GetCount();
    if (appended) {
        // The present state has no snapshot yet: keep one so that redo can return to it.
        TDUndoEntry entry = TakeSnapshot(present);
        if (!entry.buffer || !Append(entry))
            return false;
    }
    bool taken = false;
    try {
        taken = takeIn(*entries_.GetItem(index_ - 1));
    } catch (...) {
        if (appended)
            FreeEntries(index_);
        throw;
    }
    if (taken)
        --index_;
    else if (appended)
        FreeEntries(index_); // the history stays as it was before the undo
    return taken;
}
