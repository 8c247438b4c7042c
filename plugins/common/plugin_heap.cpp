/*
 * Forwards allocation, resizing, measuring and freeing to the host's function table, fetched anew
 * on each call. Where the table or the needed function is missing, the result is null or 0, or
 * nothing happens, so callers test the result and not the services.
 */
#include "plugins/common/plugin_heap.h"

#include "plugins/common/host_context.h"

#include <cstdint>
#include <cstring>

namespace plugin {

void* HeapAllocZero(size_t bytes) {
    const ImportHostServices* host = HostServices();
    return host && host->MemAlloc && bytes ? host->MemAlloc(bytes) : nullptr;
}

void* HeapReAllocZero(void* block, size_t bytes) {
    const ImportHostServices* host = HostServices();
    return host && host->MemRealloc && bytes ? host->MemRealloc(block, bytes) : nullptr;
}

void HeapFreeRef(void** holder) {
    const ImportHostServices* host = HostServices();
    if (holder && *holder && host && host->MemFree)
        host->MemFree(holder);
}

size_t HeapSizeOf(const void* block) {
    const ImportHostServices* host = HostServices();
    return block && host && host->MemSize ? host->MemSize(block) : 0;
}

char* HeapAllocText(size_t length) {
    // SIZE_MAX is refused because length + 1 would wrap to 0. Length 0 still gives a block of one
    // byte, an empty text.
    return length == SIZE_MAX ? nullptr : static_cast<char*>(HeapAllocZero(length + 1));
}

char* HeapStrDup(const char* text) {
    return text ? static_cast<char*>(HeapMemDup(std::strlen(text) + 1, text)) : nullptr;
}

void* HeapMemDup(size_t bytes, const void* data) {
    void* block = HeapAllocZero(bytes);
    // A failed allocation needs no branch: MemCopy ignores a null target and the null is returned.
    MemCopy(block, data, bytes);
    return block;
}

void MemCopy(void* target, const void* source, size_t bytes) {
    if (target && source && bytes)
        std::memmove(target, source, bytes);
}

void MemZero(void* target, size_t bytes) {
    if (target && bytes)
        std::memset(target, 0, bytes);
}

} // namespace plugin
