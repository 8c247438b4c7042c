/*
 * Speaks a set of escape commands to a printer-class USB interface. Attach claims the interface
 * and the link's destructor gives it back; in between, Query writes one command and, where the
 * table says so, reads a length and then the answer. SendPrinterClassQuery covers the whole path
 * for an address: it looks up the key, opens the devices with the right ids, compares their names,
 * attaches and asks. A link only refers to its device, which must therefore live longer.
 */
#include "penlink/usblink/printer_class_link.h"

#include "penlink/usblink/byte_order.h"
#include "penlink/usblink/reply_drain.h"
#include "platform/text/ascii_case.h"

#include <algorithm>
#include <vector>

namespace usblink {

namespace {

constexpr std::uint8_t ESC = 0x1B;

// The number after the bytes says how many of the 8 are sent; the two flags are expectsReply and
// takesArgument. Keys 9 and 10 begin with the same three bytes and differ by the ':' of key 9, so
// each length must fit its bytes exactly.
constexpr PrinterClassCommand kCommands[] = {
    {0, "PlotterType", {ESC, '.', '5'}, 3, true, false},
    {1, "Firmware", {ESC, '.', '6'}, 3, true, false},
    {2, "Boot version", {ESC, '.', '7'}, 3, true, false},
    {3, "Plat  Type", {ESC, '.', '8'}, 3, true, false},
    {4, "Reset", {ESC, '.', 'K'}, 3, false, false},
    {5, "Firmware Update", {ESC, '.', 'D', 'L'}, 4, false, false},
    {6, "ToolInfo", {ESC, '.', 'A'}, 3, true, false},
    {7, "Status", {ESC, '.', 'B'}, 3, true, false},
    {8, "Fixtures", {ESC, '.', '4'}, 3, true, false},
    {9, "Get Serial Number", {ESC, '.', 'S', ':'}, 4, true, false},
    {10, "Set Serial Number", {ESC, '.', 'S'}, 3, false, true},
    {11, "Manufacturer Code", {ESC, '.', 'U'}, 3, true, false},
};

} // namespace

std::span<const PrinterClassCommand> PrinterClassCommands() {
    return kCommands;
}

const PrinterClassCommand* FindPrinterClassCommand(std::uint32_t key) {
    for (const PrinterClassCommand& command : kCommands)
        if (command.key == key)
            return &command;
    return nullptr;
}

std::unique_ptr<PrinterClassLink>
PrinterClassLink::Attach(UsbDevice& device, const PrinterClassOptions& options, UsbError& error) {
    ConfigDescriptor config;
    error = device.GetConfigDescriptor(config);
    if (error != UsbError::None)
        return nullptr;
    for (const InterfaceDescriptor& interface : config.interfaces) {
        if (interface.interfaceClass != kPrinterInterfaceClass || interface.alternate != 0)
            continue;
        // A failed claim ends the search with its error; later printer-class interfaces are not
        // tried.
        error = device.ClaimInterface(interface.number);
        if (error != UsbError::None)
            return nullptr;
        return std::unique_ptr<PrinterClassLink>(
            new PrinterClassLink(device, interface.number, options));
    }
    error = UsbError::NotFound;
    return nullptr;
}

PrinterClassLink::~PrinterClassLink() {
    device_.ReleaseInterface(interface_);
}

bool PrinterClassLink::Query(const PrinterClassCommand& command, std::string_view argument,
                             std::string& reply) {
    std::vector<std::uint8_t> out(command.bytes, command.bytes + command.length);
    if (command.takesArgument) {
        // The comparison keeps the unsigned subtraction from wrapping. With the default limit a
        // 3-byte command leaves 49 - 3 = 46 bytes for the argument, and the rest is dropped
        // without an error.
        const std::size_t room =
            options_.commandLimit > command.length ? options_.commandLimit - command.length : 0;
        const std::string_view cut = argument.substr(0, room);
        out.insert(out.end(), cut.begin(), cut.end());
    }
    const TransferResult written = device_.BulkWrite(options_.outEndpoint, out, options_.timeoutMs);
    if (!written.Ok() || written.transferred != out.size())
        return false;
    if (!command.expectsReply) {
        reply.clear();
        return true;
    }

    // The answer: a first read that brings the 4-byte length, then exactly that many bytes. The
    // length is checked against the buffer before the second read; a refused answer is drained.
    std::vector<std::uint8_t> buffer(std::max(options_.firstReadSize, options_.maxReply));
    // firstReadSize must be at least 4. The second read starts at the front of the buffer again,
    // so bytes that arrive here behind the length are not used; the answer's text has to come in a
    // transfer of its own.
    const TransferResult first = device_.BulkRead(
        options_.inEndpoint, std::span(buffer).first(options_.firstReadSize), options_.timeoutMs);
    if (!first.Ok() || first.transferred < 4)
        return false;
    const std::uint32_t length = ReadLe32(buffer.data());
    if (length == 0) {
        if (options_.emptyReplyFails)
            return false;
        reply.clear();
        return true;
    }
    if (length > options_.maxReply) {
        // With the default limit of 236, an announced length of 300 ends up here.
        DrainReply(device_, options_.inEndpoint, length, options_.timeoutMs);
        return false;
    }
    const TransferResult second =
        device_.BulkRead(options_.inEndpoint, std::span(buffer).first(length), options_.timeoutMs);
    if (!second.Ok() || second.transferred != length)
        return false;
    // reply is assigned only once the answer is complete, so a false result leaves the caller's
    // string as it was.
    reply.assign(reinterpret_cast<const char*>(buffer.data()), length);
    return true;
}

bool PrinterClassLink::WriteRaw(std::span<const std::uint8_t> data) {
    // An empty bulk write would put a zero-length packet on the pipe.
    if (data.empty())
        return true;
    const TransferResult written =
        device_.BulkWrite(options_.outEndpoint, data, options_.rawTimeoutMs);
    return written.Ok() && written.transferred == data.size();
}

std::string DeviceInstanceName(UsbDevice& device) {
    std::string serial = device.SerialNumber();
    return serial.empty() ? device.Info().LocationText() : serial;
}

bool SendPrinterClassQuery(UsbTransport& transport, const PrinterClassAddress& address,
                           std::uint32_t key, std::string_view argument, std::string& reply,
                           const PrinterClassOptions& options) {
    const PrinterClassCommand* command = FindPrinterClassCommand(key);
    if (command == nullptr)
        return false;
    bool answered = false;
    for (const UsbDeviceInfo& info : transport.Enumerate()) {
        if (info.descriptor.vendorId != address.vendorId ||
            info.descriptor.productId != address.productId)
            continue;
        UsbError error = UsbError::None;
        // The serial number can be read only from an open device, so devices of the same model
        // with another name are opened too. One that fails to open is passed over.
        std::unique_ptr<UsbDevice> device = transport.Open(info, error);
        if (device == nullptr)
            continue;
        if (!platform::AsciiEqualNoCase(DeviceInstanceName(*device), address.instance))
            continue;
        // Declared after device and so destroyed first, since the link's destructor still calls
        // the device.
        std::unique_ptr<PrinterClassLink> link = PrinterClassLink::Attach(*device, options, error);
        if (link == nullptr)
            continue;
        std::string answer;
        if (link->Query(*command, argument, answer)) {
            reply = std::move(answer);
            answered = true;
        }
    }
    return answered;
}

} // namespace usblink
