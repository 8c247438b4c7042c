#pragma once

#include "penlink/usblink/usb_transport.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace usblink {

// One escape command of the printer-class command set.
struct PrinterClassCommand {
    std::uint32_t key;
    const char* name; // for display and tracing only
    std::uint8_t bytes[8];
    std::size_t length;
    bool expectsReply;
    bool takesArgument;

    std::span<const std::uint8_t> Command() const { return {bytes, length}; }
};

// The twelve commands in key order.
std::span<const PrinterClassCommand> PrinterClassCommands();
// The command of a key, or null.
const PrinterClassCommand* FindPrinterClassCommand(std::uint32_t key);

inline constexpr std::uint32_t kPrinterClassReset = 4;
inline constexpr std::uint32_t kPrinterClassFirmwareUpdate = 5;

// How one caller speaks the command set; the defaults are the label printers' rules.
struct PrinterClassOptions {
    std::uint8_t outEndpoint = 0x02;
    std::uint8_t inEndpoint = 0x81;
    unsigned timeoutMs = 1000;      // each of the two reads of an answer
    std::size_t firstReadSize = 64; // the read that brings the 4-byte answer length
    std::size_t maxReply = 236;     // an announced length above this fails before it is read
    bool emptyReplyFails = true;    // an announced length of 0
    std::size_t commandLimit = 49;  // command plus argument
    unsigned rawTimeoutMs = 10000;  // each write of raw job data
};

inline constexpr std::uint8_t kPrinterInterfaceClass = 7;

// The printer-class interface of an open device, claimed for the life of the link.
class PrinterClassLink {
public:
    // Finds the first interface of class 7 and claims it; null when there is none or it cannot be
    // claimed.
    static std::unique_ptr<PrinterClassLink>
    Attach(UsbDevice& device, const PrinterClassOptions& options, UsbError& error);
    ~PrinterClassLink();
    PrinterClassLink(const PrinterClassLink&) = delete;
    PrinterClassLink& operator=(const PrinterClassLink&) = delete;

    // Writes the command (with its argument, cut so that the whole stays within the limit) and,
    // when the command expects one, reads the length-prefixed answer into reply.
    bool Query(const PrinterClassCommand& command, std::string_view argument, std::string& reply);
    // Writes raw job data on the bulk OUT pipe; true when every byte went out.
    bool WriteRaw(std::span<const std::uint8_t> data);

private:
    PrinterClassLink(UsbDevice& device, int interfaceNumber, const PrinterClassOptions& options)
        : device_(device), interface_(interfaceNumber), options_(options) {}

    UsbDevice& device_;
    int interface_;
    PrinterClassOptions options_;
};

// The name of a device's instance: its serial number, or its bus location when it has none.
std::string DeviceInstanceName(UsbDevice& device);

// Where a printer-class query goes: the model's vendor and product id and the instance name,
// which is matched ignoring ASCII case.
struct PrinterClassAddress {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::string instance;
};

// Sends one command to every present device at the address; true when any of them answered (the
// last answer stands). An unknown key fails at once.
bool SendPrinterClassQuery(UsbTransport& transport, const PrinterClassAddress& address,
                           std::uint32_t key, std::string_view argument, std::string& reply,
                           const PrinterClassOptions& options = {});

} // namespace usblink
