#pragma once

// Heap blocks that know their exact size. Host and plug-ins use these same functions, so a block
// one allocates the other can free. Every block is zero-filled when allocated.

#include <cstddef>

void* MemAlloc(size_t size);                // null for size 0 or when the heap refuses
void* MemRealloc(void* block, size_t size); // new bytes zeroed; size 0: null, block untouched
void MemFree(void** holder);                // frees *holder and sets it to null
void* MemDup(size_t size, const void* source);
void MemCopy(void* target, const void* source, size_t count);
void MemMove(void* target, const void* source, size_t count);
void MemZero(void* target, size_t count);
void MemFill(void* target, size_t count, unsigned char byte);
void MemSwap(void* a, void* b, size_t count);
size_t MemSize(const void* block); // exactly the size asked for; 0 for null
bool MemEqual(const void* a, const void* b, size_t count);

// Typed convenience over MemFree for any pointer holder.
template <typename T> inline void MemFreeT(T*& holder) {
    void* p = const_cast<void*>(static_cast<const void*>(holder));
    MemFree(&p);
    holder = nullptr;
}
