#include "failing_allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> countdown{0};
std::atomic<bool> failed{false};

void* Allocate(std::size_t size) {
    if (countdown.load(std::memory_order_relaxed) > 0 && --countdown == 0) {
        failed = true;
        throw std::bad_alloc();
    }
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

} // namespace

namespace windows_test {

void FailAllocation(long n) {
    if (n > 0)
        failed = false;
    countdown = n;
}

bool AllocationFailed() {
    return failed;
}

} // namespace windows_test

// The toolkit's libraries keep the allocator they were linked with: a block of ours they free
// (a child widget its parent deletes) comes from malloc all the same.
extern "C" const char* __asan_default_options() {
    return "alloc_dealloc_mismatch=0";
}

// The replaceable allocation functions of the whole test program; the blocks come from malloc,
// so that every delete below matches.
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
