#pragma once

// Running out of memory on purpose: while a FailingAllocations object lives, every operator new
// of this program and of the libraries it loads that asks for at least the given bytes throws
// std::bad_alloc, as it does when the memory is used up.

#include <cstddef>

class FailingAllocations {
public:
    explicit FailingAllocations(size_t atLeast);
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;

    // How many allocations failed so far.
    static size_t Failed();
};
