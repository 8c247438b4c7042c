#pragma once

// The answer of a plotter on a parallel port, read back in nibble mode: the host raises its busy
// line (auto-feed) to ask for a nibble, the peripheral puts four bits on busy, paper end, select
// and error and drops acknowledge; the host lowers its busy line and waits for acknowledge to
// rise again. Two nibbles make a byte, the low one first; a carriage return ends the answer.

#include "penlink/usblink/clock.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace penwork {

// The lines of a parallel port.
class ParallelLines {
public:
    virtual ~ParallelLines() = default;
    // Opens LPT<port>; false when it cannot be opened.
    virtual bool Open(int port) = 0;
    virtual void Close() = 0;
    // Control line 0 strobe, 1 auto-feed.
    virtual void SetControl(int line, bool on) = 0;
    // The status register: bit 7 busy, 6 acknowledge, 5 paper end, 4 select, 3 error.
    virtual uint8_t Status() = 0;
};

// The port through ppdev, /dev/parport<n-1> or the port map's device of "LPTn:".
class PpdevLines final : public ParallelLines {
public:
    ~PpdevLines() override { Close(); }
    bool Open(int port) override;
    void Close() override;
    void SetControl(int line, bool on) override;
    uint8_t Status() override;

private:
    int fd_ = -1;
    uint8_t control_ = 0;
};

inline constexpr int kNibbleNoAnswer = -7;
inline constexpr int kNibblePortFailed = -2;

// Reads one answer into buffer (kept zero-terminated, at most size - 1 bytes); its length, -2
// when the port cannot be opened or -7 when a wait runs out. The port is closed afterwards.
int ReadNibbleAnswer(ParallelLines& lines, int port, usblink::Clock& clock, char* buffer,
                     size_t size);

} // namespace penwork
