#pragma once

// Allocations that fail on request: the program's operator new throws std::bad_alloc at the
// n-th allocation after the arming, once, as it does when the memory runs out.

#include <new>

#if defined(__has_include)
#if __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
#define PTL_HAS_LSAN 1
#endif
#endif

namespace windows_test {

// The n-th allocation from now (1 the next) throws; 0 disarms, keeping what AllocationFailed
// tells.
void FailAllocation(long n);
// The arming was used up: an allocation threw.
bool AllocationFailed();

// Runs the command with its n-th allocation failing; true when the failure left it.
template <class Command> bool FailsAt(long n, Command&& command) {
#ifdef PTL_HAS_LSAN
    // What the toolkit loses when an exception crosses it is not the program's leak.
    __lsan::ScopedDisabler unwinding;
#endif
    FailAllocation(n);
    bool threw = false;
    try {
        command();
    } catch (const std::bad_alloc&) {
        threw = true;
    }
    FailAllocation(0);
    return threw;
}

} // namespace windows_test
