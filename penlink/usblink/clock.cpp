/*
 * Implements the clock interface on the standard steady clock and shares one instance across the
 * process.
 */
#include "penlink/usblink/clock.h"

#include <chrono>
#include <thread>

namespace usblink {

namespace {

class SteadyClock final : public Clock {
public:
    std::uint64_t NowMs() override {
        // The epoch is unspecified, so only differences between two readings mean anything.
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    }
    void SleepMs(std::uint32_t ms) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
};

} // namespace

Clock& SystemClock() {
    // Built on the first call.
    static SteadyClock clock;
    return clock;
}

} // namespace usblink
