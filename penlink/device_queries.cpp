/*
 * Turns a query text into a command key for a printer-class device and brings the answer back as a
 * bounded, zero-terminated text. QueryPrinterClassDevice picks the route, sends the query and
 * passes the reply to CopyQueryReply, which the request-protocol path in PenlinkLibrary uses too.
 * Both end in CopyReply, which cuts the reply and terminates it.
 */
#include "penlink/device_queries.h"

#include <algorithm>
#include <cstring>

namespace penlink {

PrinterClassRoute PrinterClassRouteFor(std::string_view queryText) {
    using Kind = PrinterClassRoute::Kind;
    if (queryText.empty())
        return {};
    // Only the first character counts, so "90" and "91" both land on '9'. The keys do not run in
    // step with the digits: '4' goes out as key 8, '5' as key 0.
    switch (queryText[0]) {
    case '4':
        return {Kind::Device, 8};
    case '5':
        return {Kind::Device, 0};
    case '6':
        return {Kind::Device, 1};
    case '7':
        return {Kind::Device, 2};
    case '8':
        return {Kind::Device, 3};
    case 'A':
        return {Kind::Device, 6};
    case 'B':
        return {Kind::Device, 7};
    case '9':
        return {Kind::AnswerZero, 0};
    default:
        return {};
    }
}

int CopyReply(std::string_view reply, char* buffer, std::size_t size, bool cutAtCarriageReturn) {
    if (buffer == nullptr || size == 0)
        return 0;
    if (cutAtCarriageReturn)
        reply = reply.substr(0, reply.find('\r'));
    // A zero byte inside the reply ends the text the caller sees.
    reply = reply.substr(0, reply.find('\0'));
    // One byte is kept for the terminator: a 300-byte reply for a 256-byte buffer is cut to 255
    // characters.
    const std::size_t length = std::min(reply.size(), size - 1);
    std::memcpy(buffer, reply.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

int CopyQueryReply(std::string_view queryText, std::string_view reply, char* buffer,
                   bool cutAtCarriageReturn) {
    // The raw reply is copied first to get its length; for "4" the converted text then overwrites
    // it in the buffer.
    const int received = CopyReply(reply, buffer, kReplyBufferSize, cutAtCarriageReturn);
    if (queryText == "4")
        CopyReply(usblink::ConvertFixturesReply(reply), buffer, kReplyBufferSize,
                  cutAtCarriageReturn);
    return received;
}

int QueryPrinterClassDevice(usblink::UsbTransport& transport,
                            const usblink::PrinterClassAddress& address, std::string_view queryText,
                            char* buffer) {
    const PrinterClassRoute route = PrinterClassRouteFor(queryText);
    switch (route.kind) {
    case PrinterClassRoute::Kind::Unknown:
        return -1;
    case PrinterClassRoute::Kind::AnswerZero:
        return CopyReply("0", buffer, kReplyBufferSize, false);
    case PrinterClassRoute::Kind::Device:
        break;
    }
    std::string reply;
    if (!usblink::SendPrinterClassQuery(transport, address, route.key, {}, reply)) {
        buffer[0] = '\0'; // no answer: an empty reply
        return -4;
    }
    return CopyQueryReply(queryText, reply, buffer, false);
}

} // namespace penlink
