#pragma once

#include <cstdint>

namespace usblink {

// Time source and sleeper of the USB layer. Every wait goes through one, so that a test can hand in
// a clock that only pretends to sleep.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds on a monotonic scale.
    virtual std::uint64_t NowMs() = 0;
    virtual void SleepMs(std::uint32_t ms) = 0;
};

// The steady clock of the process; sleeps for real.
Clock& SystemClock();

} // namespace usblink
