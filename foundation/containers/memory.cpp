/*
 * Keeps a size header in front of each heap block and hands out the address just behind it.
 * MemSize and MemRealloc read that header, and MemFree steps back over it, so these functions
 * accept only pointers that MemAlloc, MemRealloc or MemDup returned. The copy, fill and compare
 * helpers work on any memory and treat null as nothing to do.
 */
#include "foundation/containers/memory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Each block carries its requested size in a header of 16 bytes, which keeps the payload aligned
// for any type.
namespace {

constexpr size_t kHeader = 16;

size_t& SizeOf(void* block) {
    return *reinterpret_cast<size_t*>(static_cast<char*>(block) - kHeader);
}
void* Base(void* block) {
    return static_cast<char*>(block) - kHeader;
}

} // namespace

void* MemAlloc(size_t size) {
    // The second test keeps size + kHeader from wrapping round to a tiny allocation.
    if (size == 0 || size > SIZE_MAX - kHeader)
        return nullptr;
    void* base = std::malloc(size + kHeader);
    if (!base)
        return nullptr;
    std::memset(static_cast<char*>(base) + kHeader, 0, size);
    void* block = static_cast<char*>(base) + kHeader;
    SizeOf(block) = size;
    return block;
}

void* MemRealloc(void* block, size_t size) {
    if (size == 0)
        return nullptr;
    if (!block)
        return MemAlloc(size);
    if (size > SIZE_MAX - kHeader)
        return nullptr;
    // Read before realloc, which may move the block and free the old header.
    size_t old = SizeOf(block);
    void* base = std::realloc(Base(block), size + kHeader);
    // The old block is still valid and still the caller's, with its recorded size unchanged.
    if (!base)
        return nullptr;
    void* grown = static_cast<char*>(base) + kHeader;
    // Growing from 100 to 160 bytes clears the last 60; shrinking clears nothing.
    if (size > old)
        std::memset(static_cast<char*>(grown) + old, 0, size - old);
    SizeOf(grown) = size;
    return grown;
}

void MemFree(void** holder) {
    if (!holder || !*holder)
        return;
    std::free(Base(*holder));
    *holder = nullptr;
}

// With a null source the result is a zero-filled block of the size, not null.
void* MemDup(size_t size, const void* source) {
    void* block = MemAlloc(size);
    if (block && source)
        std::memcpy(block, source, size);
    return block;
}

void MemCopy(void* target, const void* source, size_t count) {
    if (target && source && count)
        std::memcpy(target, source, count);
}

void MemMove(void* target, const void* source, size_t count) {
    if (target && source && count)
        std::memmove(target, source, count);
}

void MemZero(void* target, size_t count) {
    if (target && count)
        std::memset(target, 0, count);
}

void MemFill(void* target, size_t count, unsigned char byte) {
    if (target && count)
        std::memset(target, byte, count);
}

void MemSwap(void* a, void* b, size_t count) {
    if (!a || !b || a == b)
        return;
    auto* pa = static_cast<unsigned char*>(a);
    auto* pb = static_cast<unsigned char*>(b);
    for (size_t i = 0; i < count; ++i) {
        unsigned char t = pa[i];
        pa[i] = pb[i];
        pb[i] = t;
    }
}

size_t MemSize(const void* block) {
    return block ? SizeOf(const_cast<void*>(block)) : 0;
}

// Null equals nothing, not even another null with a count of 0.
bool MemEqual(const void* a, const void* b, size_t count) {
    if (!a || !b)
        return false;
    return count == 0 || std::memcmp(a, b, count) == 0;
}
