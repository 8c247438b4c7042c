#pragma once

// Allocations that fail on request: the program's operator new throws std::bad_alloc at the
// n-th allocation after the arming, once, as it does when the memory runs out.

namespace windows_test {

// The n-th allocation from now (1 the next) throws; 0 disarms, keeping what AllocationFailed
// tells.
void FailAllocation(long n);
// The arming was used up: an allocation threw.
bool AllocationFailed();

} // namespace windows_test
