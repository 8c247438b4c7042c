#pragma once

// Movable global-memory blocks, the form in which printer setups (DEVMODE, DEVNAMES) travel
// between documents and the print dialogs. A block is opaque: it knows its exact size and
// its bytes are kept as they are, the driver's private bytes included. The handle is owned by
// whoever allocated it until GlobalFree.

#include <cstddef>
#include <cstdint>

namespace platform {

struct GlobalBlock;
using HGLOBAL = GlobalBlock*;

constexpr uint32_t GMEM_MOVEABLE = 0x0002;
constexpr uint32_t GMEM_ZEROINIT = 0x0040;

// A new block of size bytes (zero-filled), null for size 0 or when memory is short.
HGLOBAL GlobalAlloc(uint32_t flags, size_t size);
// A new block holding a copy of size bytes; null for no data or size 0.
HGLOBAL GlobalAllocCopy(const void* data, size_t size);
// The block's size in bytes; 0 for null.
size_t GlobalSize(HGLOBAL block);
// The block's bytes; null for null. GlobalUnlock ends the access.
void* GlobalLock(HGLOBAL block);
bool GlobalUnlock(HGLOBAL block);
// Frees the block; answers null, as the platform does on success.
HGLOBAL GlobalFree(HGLOBAL block);

// The documented header of a DEVNAMES block: the offsets, in characters from the block's start,
// of the driver, device and output names, and the default flag.
struct DEVNAMES {
    uint16_t wDriverOffset;
    uint16_t wDeviceOffset;
    uint16_t wOutputOffset;
    uint16_t wDefault;
};
static_assert(sizeof(DEVNAMES) == 8, "DEVNAMES is 8 bytes");

} // namespace platform
