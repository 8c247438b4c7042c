#pragma once

#include "penlink/usblink/clock.h"

#include <cstdint>
#include <vector>

namespace usblink::sim {

// A clock that only moves when told to: sleeping advances it at once and is recorded.
class ManualClock final : public Clock {
public:
    std::uint64_t NowMs() override { return now_; }
    void SleepMs(std::uint32_t ms) override {
        sleeps_.push_back(ms);
        now_ += ms;
    }
    void Advance(std::uint64_t ms) { now_ += ms; }
    const std::vector<std::uint32_t>& Sleeps() const { return sleeps_; }

private:
    std::uint64_t now_ = 1'000'000;
    std::vector<std::uint32_t> sleeps_;
};

} // namespace usblink::sim
