#pragma once

#include <cstdint>

// The monotonic high-resolution counter in nanoseconds: never goes back, differs between two
// calls that lie apart; used as a unique stamp.
uint64_t GetPerformanceCounter();
