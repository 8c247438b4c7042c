#pragma once

// The random generator of the command language's RND: the C run-time's linear congruential
// generator (multiplier 214013, increment 2531011, bits 16 to 30 of the state), so that a seeded
// program draws the same sequence everywhere.

#include <cstdint>

namespace penwork {

class RandomGenerator {
public:
    void Seed(uint32_t seed) { state_ = seed; }
    // 0 .. 32767.
    int Next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }
    static constexpr int kMax = 32767;

private:
    uint32_t state_ = 1;
};

} // namespace penwork
