#include "penlink/usblink/reply_drain.h"

#include <algorithm>
#include <array>

namespace usblink {

namespace {
// A multiple of every bulk packet size, so that each read ends on a packet boundary.
constexpr std::size_t kDrainPiece = 4096;
} // namespace

void DrainReply(UsbDevice& device, std::uint8_t endpoint, std::uint64_t length,
                unsigned timeoutMs) {
    std::array<std::uint8_t, kDrainPiece> scratch;
    while (length > 0) {
        const std::size_t piece =
            static_cast<std::size_t>(std::min<std::uint64_t>(length, scratch.size()));
        const TransferResult read =
            device.BulkRead(endpoint, std::span(scratch).first(piece), timeoutMs);
        if (!read.Ok() || read.transferred == 0)
            return;
        length -= std::min<std::uint64_t>(length, read.transferred);
    }
}

} // namespace usblink
