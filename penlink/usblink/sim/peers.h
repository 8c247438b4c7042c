#pragma once

#include "penlink/usblink/sim/simulated_device.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace usblink::sim {

// The device's side of the printer-class command set: answers known escape commands on the bulk
// IN pipe with a 4-byte length packet followed by a text packet; everything else is taken as job
// data.
class PrinterClassPeer {
public:
    // command bytes (for example "\x1b.5") → answer text
    std::map<std::string, std::string> answers;
    std::vector<std::string> commands; // every escape command received, in order

    static std::shared_ptr<PrinterClassPeer> Attach(SimulatedDevice& device);
};

// The device's side of the vendor request protocol.
class RequestPeer {
public:
    struct File {
        std::uint8_t kind = 0;
        std::string name;
        std::uint32_t size = 0;
        std::vector<std::uint8_t> data;
        std::size_t received = 0;
        std::vector<std::size_t> pieces; // the lengths of the bulk writes that carried it
    };

    std::map<std::string, std::string> answers;   // query text → answer (no entry: silence)
    std::map<std::uint8_t, std::uint16_t> status; // request kind → non-zero status to answer
    bool keepData = true;

    std::vector<std::vector<std::uint8_t>> records;
    std::vector<std::uint8_t> kinds;
    std::vector<std::string> texts; // texts of kinds 6 and 7
    std::uint32_t chunkSize = 0;
    std::vector<File> files;

    static std::shared_ptr<RequestPeer> Attach(SimulatedDevice& device);

private:
    void OnTransfer(SimulatedDevice& device, const Transfer& transfer);
    std::uint32_t pending_ = 0;
};

inline constexpr std::uint8_t kSimBulkOut = 0x02;
inline constexpr std::uint8_t kSimBulkIn = 0x81;
inline constexpr std::uint8_t kSimInterruptIn = 0x83;

// A printer-class device (interface class 7 with bulk OUT 0x02 and bulk IN 0x81).
std::shared_ptr<SimulatedDevice> MakePrinterClassDevice(ManualClock& clock, std::uint16_t vendorId,
                                                        std::uint16_t productId, std::uint8_t bus,
                                                        std::vector<std::uint8_t> ports,
                                                        std::string serial = {});
// A request-protocol device (vendor 0x454B, product 0x5650) whose one interface has the given
// class and subclass and the three pipes bulk OUT 0x02, bulk IN 0x81 and interrupt IN 0x83.
std::shared_ptr<SimulatedDevice> MakeRequestDevice(ManualClock& clock, std::uint8_t bus,
                                                   std::vector<std::uint8_t> ports,
                                                   std::uint8_t interfaceClass = 7,
                                                   std::uint8_t subClass = 0xFF);

} // namespace usblink::sim
