#pragma once

// Blocks of one size for the many small objects of a document (the cells of a strip): carved in
// order from chunks of 64 KiB that are kept for the life of the pool, and handed out again
// from the blocks given back, last given first. Objects made one after the other lie side by
// side, and a document made after one was freed finds its pages mapped already instead of
// taking fresh ones from the system, as the heap does once it has given its top back.
// Safe to use from any thread.

#include <atomic>
#include <cstddef>
#include <vector>

class TDBlockPool {
public:
    // Blocks of at least the size, rounded up to 16 bytes; a size over 4 KiB is not pooled.
    explicit TDBlockPool(size_t blockSize);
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
    // A lock of a few instructions: the pool is nearly always used from one thread, and a block
    // is handed out or taken back in a few more.
    class Guard {
    public:
        explicit Guard(std::atomic_flag& flag);
        ~Guard() { Flag.clear(std::memory_order_release); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        std::atomic_flag& Flag;
    };

    const size_t Requested;
    const size_t BlockSize;
    std::atomic_flag Lock = ATOMIC_FLAG_INIT;
    FreeBlock* FreeList = nullptr;
    std::vector<char*> Chunks;
    char* ChunkNext = nullptr;
    char* ChunkEnd = nullptr;
};

// A base that makes the class's objects in a pool of their own (one pool a class, never
// destroyed, so that an object freed late at exit still finds it).
template <typename T> class TDPooledObject {
public:
    static void* operator new(size_t size) { return Pool().Allocate(size); }
    static void operator delete(void* block, size_t size) { Pool().Free(block, size); }

private:
    static TDBlockPool& Pool() {
        static auto* pool = new TDBlockPool(sizeof(T));
        return *pool;
    }
};
