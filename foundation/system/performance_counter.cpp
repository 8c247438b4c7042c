/*
 * Reads the steady clock in nanoseconds; its epoch is unspecified, so only differences and order
 * carry meaning.
 */
#include "foundation/system/performance_counter.h"

#include <chrono>

uint64_t GetPerformanceCounter() {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
}
