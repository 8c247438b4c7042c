#pragma once

// Heap blocks of the host, reached through the services of the last GetInfo, so that every block
// a filter hands over the host can free. Blocks are zero-filled and know their exact size.
// Without the host's services nothing is allocated.

#include <cstddef>

namespace plugin {

void* HeapAllocZero(size_t bytes); // null for 0 bytes
// Keeps the contents, new bytes zero; a null block allocates; 0 bytes gives null (and the block
// stays as it was).
void* HeapReAllocZero(void* block, size_t bytes);
void HeapFreeRef(void** holder); // frees *holder and sets it to null
size_t HeapSizeOf(const void* block);
char* HeapAllocText(size_t length); // length + 1 zero bytes
char* HeapStrDup(const char* text);
void* HeapMemDup(size_t bytes, const void* data);

// Copy or clear; nothing when an argument is null or 0.
void MemCopy(void* target, const void* source, size_t bytes);
void MemZero(void* target, size_t bytes);

} // namespace plugin
