#include "penlink/usblink/printer_class_link.h"

#include "penlink/usblink/ascii_text.h"
#include "penlink/usblink/byte_order.h"
#include "penlink/usblink/reply_drain.h"

#include <algorithm>
#include <vector>

namespace usblink {

namespace {

constexpr std::uint8_t ESC = 0x1B;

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

std::span<const PrinterClassCommand> printerClassCommands() {
    return kCommands;
}

const PrinterClassCommand* findPrinterClassCommand(std::uint32_t key) {
    for (const PrinterClassCommand& command : kCommands)
        if (command.key == key)
            return &command;
    return nullptr;
}

std::unique_ptr<PrinterClassLink>
PrinterClassLink::attach(UsbDevice& device, const PrinterClassOptions& options, UsbError& error) {
    ConfigDescriptor config;
    error = device.configDescriptor(config);
    if (error != UsbError::None)
        return nullptr;
    for (const InterfaceDescriptor& interface : config.interfaces) {
        if (interface.interfaceClass != kPrinterInterfaceClass || interface.alternate != 0)
            continue;
        error = device.claimInterface(interface.number);
        if (error != UsbError::None)
            return nullptr;
        return std::unique_ptr<PrinterClassLink>(
            new PrinterClassLink(device, interface.number, options));
    }
    error = UsbError::NotFound;
    return nullptr;
}

PrinterClassLink::~PrinterClassLink() {
    device_.releaseInterface(interface_);
}

bool PrinterClassLink::query(const PrinterClassCommand& command, std::string_view argument,
                             std::string& reply) {
    std::vector<std::uint8_t> out(command.bytes, command.bytes + command.length);
    if (command.takesArgument) {
        const std::size_t room =
            options_.commandLimit > command.length ? options_.commandLimit - command.length : 0;
        const std::string_view cut = argument.substr(0, room);
        out.insert(out.end(), cut.begin(), cut.end());
    }
    const TransferResult written = device_.bulkWrite(options_.outEndpoint, out, options_.timeoutMs);
    if (!written.ok() || written.transferred != out.size())
        return false;
    if (!command.expectsReply) {
        reply.clear();
        return true;
    }

    // The answer: a first read that brings the 4-byte length, then exactly that many bytes. The
    // length is checked against the buffer before the second read; a refused answer is drained.
    std::vector<std::uint8_t> buffer(std::max(options_.firstReadSize, options_.maxReply));
    const TransferResult first = device_.bulkRead(
        options_.inEndpoint, std::span(buffer).first(options_.firstReadSize), options_.timeoutMs);
    if (!first.ok() || first.transferred < 4)
        return false;
    const std::uint32_t length = readLe32(buffer.data());
    if (length == 0) {
        if (options_.emptyReplyFails)
            return false;
        reply.clear();
        return true;
    }
    if (length > options_.maxReply) {
        drainReply(device_, options_.inEndpoint, length, options_.timeoutMs);
        return false;
    }
    const TransferResult second =
        device_.bulkRead(options_.inEndpoint, std::span(buffer).first(length), options_.timeoutMs);
    if (!second.ok() || second.transferred != length)
        return false;
    reply.assign(reinterpret_cast<const char*>(buffer.data()), length);
    return true;
}

bool PrinterClassLink::writeRaw(std::span<const std::uint8_t> data) {
    if (data.empty())
        return true;
    const TransferResult written =
        device_.bulkWrite(options_.outEndpoint, data, options_.rawTimeoutMs);
    return written.ok() && written.transferred == data.size();
}

std::string deviceInstanceName(UsbDevice& device) {
    std::string serial = device.serialNumber();
    return serial.empty() ? device.info().locationText() : serial;
}

bool sendPrinterClassQuery(UsbTransport& transport, const PrinterClassAddress& address,
                           std::uint32_t key, std::string_view argument, std::string& reply,
                           const PrinterClassOptions& options) {
    const PrinterClassCommand* command = findPrinterClassCommand(key);
    if (command == nullptr)
        return false;
    bool answered = false;
    for (const UsbDeviceInfo& info : transport.enumerate()) {
        if (info.descriptor.vendorId != address.vendorId ||
            info.descriptor.productId != address.productId)
            continue;
        UsbError error = UsbError::None;
        std::unique_ptr<UsbDevice> device = transport.open(info, error);
        if (device == nullptr)
            continue;
        if (!equalsIgnoringAsciiCase(deviceInstanceName(*device), address.instance))
            continue;
        std::unique_ptr<PrinterClassLink> link = PrinterClassLink::attach(*device, options, error);
        if (link == nullptr)
            continue;
        std::string answer;
        if (link->query(*command, argument, answer)) {
            reply = std::move(answer);
            answered = true;
        }
    }
    return answered;
}

} // namespace usblink
