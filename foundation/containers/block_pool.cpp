/*
 * Serves blocks from the list of returned ones first, then from the untouched end of the newest
 * chunk. A returned block holds the list link in its own first bytes. Allocate and Free choose
 * between pool and heap by the same test, so a block has to come back with the size it was asked
 * for.
 */
#include "foundation/containers/block_pool.h"

#include <cassert>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define PTL_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define PTL_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define PTL_POISON(block, size) ((void)(block), (void)(size))
#define PTL_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

namespace {

constexpr size_t kChunkBytes = size_t(64) << 10;
constexpr size_t kMaxPooled = size_t(4) << 10;

} // namespace

void TDBlockPool::CheckThread() const {
    assert(std::this_thread::get_id() == Owner && "a block pool is one thread's");
}

// Adding alignment - 1 and masking the low bits rounds up: 40 bytes at alignment 16 become 55,
// then 48.
TDBlockPool::TDBlockPool(size_t blockSize, size_t alignment)
    : Requested(blockSize), BlockSize((blockSize + alignment - 1) & ~(alignment - 1)) {}

TDBlockPool::~TDBlockPool() {
    for (char* chunk : Chunks) {
        // Blocks on the free list and the uncarved tail are still poisoned here.
        PTL_UNPOISON(chunk, kChunkBytes);
        std::free(chunk);
    }
}

void* TDBlockPool::Allocate(size_t size) {
    if (size != Requested || BlockSize > kMaxPooled)
        return ::operator new(size);
    CheckThread();
    if (FreeBlock* block = FreeList) {
        // Free poisoned the whole block, so it is opened before its link is read.
        PTL_UNPOISON(block, BlockSize);
        FreeList = block->next;
        return block;
    }
    return Carve();
}

void* TDBlockPool::Carve() {
    // Both pointers start null, so the first call takes a chunk. It holds 1365 blocks of 48 bytes;
    // the last 16 bytes stay unused.
    if (size_t(ChunkEnd - ChunkNext) < BlockSize) {
        // The chunks stay until the pool goes: their blocks go round within it.
        // Room for the chunk's entry first: a throw then leaves nothing taken.
        if (Chunks.size() == Chunks.capacity())
            Chunks.reserve(Chunks.size() * 2 + 8);
        char* chunk = static_cast<char*>(std::malloc(kChunkBytes));
        if (!chunk)
            throw std::bad_alloc();
        Chunks.push_back(chunk);
        ChunkNext = chunk;
        ChunkEnd = chunk + kChunkBytes;
        PTL_POISON(chunk, kChunkBytes);
    }
    void* block = ChunkNext;
    ChunkNext += BlockSize;
    PTL_UNPOISON(block, BlockSize);
    return block;
}

void TDBlockPool::Free(void* block, size_t size) {
    if (!block)
        return;
    if (size != Requested || BlockSize > kMaxPooled) {
        ::operator delete(block);
        return;
    }
    CheckThread();
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = FreeList;
    FreeList = freed;
    PTL_POISON(freed, BlockSize);
}
