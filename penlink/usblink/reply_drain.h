#pragma once

#include "penlink/usblink/usb_transport.h"

#include <cstdint>

namespace usblink {

// Reads and drops the `length` bytes of an answer that the host refuses, so that they do not stay
// on the pipe and answer the next request in place of its own answer. Stops early at the first read
// that fails or brings nothing (the device sent less than it announced).
void DrainReply(UsbDevice& device, std::uint8_t endpoint, std::uint64_t length, unsigned timeoutMs);

} // namespace usblink
