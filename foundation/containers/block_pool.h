#pragma once

// Blocks of one size for the many small objects of a document (the cells of a strip): carved in
// order from chunks of 64 KiB that are kept for the life of the pool, and handed out again
// from the blocks given back, last given first. Objects made one after the other lie side by
// side, and a document made after one was freed finds its pages mapped already instead of
// taking fresh ones from the system, as the heap does once it has given its top back.
// One thread's: the thread that made the pool, for the pools of a document's objects the user
// interface's, where the program makes, edits and frees every document (plug-ins allocate through
// the host's heap functions, never from a pool). A block is handed out or taken back in a few
// instructions, with no lock; a debug build stops at a use from another thread.

#include <cstddef>
#include <thread>
#include <vector>

class TDBlockPool {
public:
    // Blocks of at least the size, rounded up to the alignment (a power of two, 16 bytes unless
    // the objects need less); a size over 4 KiB is not pooled.
    explicit TDBlockPool(size_t blockSize, size_t alignment = 16);
    // Frees every chunk: the blocks must all have been given back.
    ~TDBlockPool();
    TDBlockPool(const TDBlockPool&) = delete;
    TDBlockPool& operator=(const TDBlockPool&) = delete;

    // A block of the pool's size, or of the heap when size is another; throws std::bad_alloc
    // when memory is short, as operator new does.
    void* Allocate(size_t size);
    // Gives back a block that Allocate returned for the same size; nothing for null.
    void Free(void* block, size_t size);

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    void* Carve();
    // Stops a debug build where the pool is used from a thread other than its own.
    void CheckThread() const;

    const size_t Requested;
    const size_t BlockSize;
    const std::thread::id Owner = std::this_thread::get_id();
    FreeBlock* FreeList = nullptr;
    std::vector<char*> Chunks;
    char* ChunkNext = nullptr;
    char* ChunkEnd = nullptr;
};

// A base that makes the class's objects in a pool of their own (one pool a class, never
// destroyed, so that an object freed late at exit still finds it), side by side at the class's
// own alignment.
template <typename T> class TDPooledObject {
public:
    static void* operator new(size_t size) { return Pool().Allocate(size); }
    static void operator delete(void* block, size_t size) { Pool().Free(block, size); }

private:
    static TDBlockPool& Pool() {
        static_assert(alignof(T) <= 16, "the pool's chunks have the heap's alignment");
        static auto* pool = new TDBlockPool(sizeof(T), alignof(T));
        return *pool;
    }
};
