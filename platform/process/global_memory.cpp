/*
 * Keeps each block as a small record pointing to separately allocated bytes, so a handle is not
 * the data's address and callers reach the data through GlobalLock.
 */
#include "platform/process/global_memory.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace platform {

struct GlobalBlock {
    size_t size;
    int locks;
    unsigned char* bytes;
};

// The flags are ignored: memory is zeroed whatever they say.
HGLOBAL GlobalAlloc(uint32_t, size_t size) {
    if (size == 0)
        return nullptr;
    auto* bytes = static_cast<unsigned char*>(std::calloc(size, 1));
    if (!bytes)
        return nullptr;
    auto* block = new (std::nothrow) GlobalBlock{size, 0, bytes};
    if (!block)
        std::free(bytes);
    return block;
}

HGLOBAL GlobalAllocCopy(const void* data, size_t size) {
    if (!data)
        return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (block)
        std::memcpy(block->bytes, data, size);
    return block;
}

size_t GlobalSize(HGLOBAL block) {
    return block ? block->size : 0;
}

void* GlobalLock(HGLOBAL block) {
    if (!block)
        return nullptr;
    ++block->locks;
    return block->bytes;
}

// True means locks remain: after two locks, the first unlock gives true and the second false.
bool GlobalUnlock(HGLOBAL block) {
    if (!block || block->locks <= 0)
        return false;
    return --block->locks > 0;
}

// Frees regardless of the lock count, so pointers from GlobalLock become invalid.
HGLOBAL GlobalFree(HGLOBAL block) {
    if (block) {
        std::free(block->bytes);
        delete block;
    }
    return nullptr;
}

} // namespace platform
