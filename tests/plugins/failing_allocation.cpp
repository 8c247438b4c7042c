#include "failing_allocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> g_failFrom{SIZE_MAX};
std::atomic<size_t> g_failed{0};

} // namespace

FailingAllocations::FailingAllocations(size_t atLeast) {
    g_failed = 0;
    g_failFrom = atLeast;
}

FailingAllocations::~FailingAllocations() {
    g_failFrom = SIZE_MAX;
}

size_t FailingAllocations::Failed() {
    return g_failed;
}

// The program's replacements of the plain operator new and delete (with and without throwing),
// which the loaded filters bind to as to every other definition the program exports. The array
// and aligned forms stay the runtime's, each paired with its own delete.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    if (size >= g_failFrom) {
        ++g_failed;
        return nullptr;
    }
    return std::malloc(size ? size : 1);
}

void* operator new(size_t size) {
    if (void* block = operator new(size, std::nothrow))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, size_t) noexcept {
    std::free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
