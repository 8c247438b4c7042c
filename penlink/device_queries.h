#pragma once

#include "penlink/usblink/fixtures_reply.h"
#include "penlink/usblink/printer_class_link.h"
#include "penlink/usblink/usb_transport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace penlink {

// Replies handed to callers fit buffers of this size, terminator included.
inline constexpr std::size_t kReplyBufferSize = 256;

// How a query text reaches a printer-class device: its first character picks the command key; "9"
// is answered "0" without asking the device.
struct PrinterClassRoute {
    enum class Kind { Device, AnswerZero, Unknown };
    Kind kind = Kind::Unknown;
    std::uint32_t key = 0;
};
PrinterClassRoute PrinterClassRouteFor(std::string_view queryText);

// Copies a reply with its terminator into a caller's buffer of `size` bytes (at least 1), cut at
// the first carriage return when asked and at the buffer's end. Returns the length written.
int CopyReply(std::string_view reply, char* buffer, std::size_t size, bool cutAtCarriageReturn);

// Copies the reply to a query text into a caller's buffer (kReplyBufferSize bytes) as CopyReply
// does, the fixtures reply ("4") converted. Returns the length of the reply as received, not as
// converted.
int CopyQueryReply(std::string_view queryText, std::string_view reply, char* buffer,
                   bool cutAtCarriageReturn);

// The query of a text to a printer-class device at an address: the reply length written into the
// buffer (kReplyBufferSize bytes), −1 for a text that selects no query, −4 with an empty reply when
// the device did not answer.
int QueryPrinterClassDevice(usblink::UsbTransport& transport,
                            const usblink::PrinterClassAddress& address, std::string_view queryText,
                            char* buffer);

} // namespace penlink
