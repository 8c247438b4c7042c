#pragma once

// The bytes the process holds on its heap right now, for tests that check how much memory a
// structure keeps: the sanitizer allocator's count in AddressSanitizer builds, glibc's otherwise.

#include <cstddef>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define PTL_TEST_ASAN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PTL_TEST_ASAN_ALLOCATOR 1
#endif
#endif

#if defined(PTL_TEST_ASAN_ALLOCATOR)
// Part of the sanitizer runtime's allocator interface (not every compiler ships its header).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace test_support {

inline std::size_t AllocatedBytes() {
#if defined(PTL_TEST_ASAN_ALLOCATOR)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

} // namespace test_support
