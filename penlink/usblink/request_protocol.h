#pragma once

#include "penlink/usblink/usb_transport.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace usblink {

// The vendor request protocol of the file-transfer devices: every operation is one request record
// sent as a vendor control transfer, acknowledged by a 2-byte status on the interrupt pipe and
// followed by the data phase of its kind on the bulk pipes.
enum class RequestKind : std::uint8_t {
    SendFile = 2,
    Query = 3,
    SetChunkSize = 5,
    Command = 6,
    Control = 7,
    SendFirmware = 8,
};

// The vendor id and product id of the file-transfer devices.
inline constexpr std::uint16_t kRequestDeviceVendorId = 0x454B;
inline constexpr std::uint16_t kRequestDeviceProductId = 0x5650;

// LastError values. A transport failure is 0xE01F0000 with the failure in the low bits; a stalled
// control pipe is the one the protocol answers with a device reset. A device status s is kept as
// s | 0xEF000000.
inline constexpr std::uint32_t kResetWorthyError = 0xE01F0007;
inline constexpr std::uint32_t kDeviceStatusTag = 0xEF000000;
std::uint32_t TransportErrorCode(UsbError error);

// Which interface carries the protocol.
enum class InterfaceRule {
    // Class 7 or 8, protocol 0, subclass 0xFF, exactly the three endpoints.
    PrinterOrStorageVendorSubclass,
    // Class 0xFF, with one endpoint of each of the three kinds.
    VendorClass,
};

struct RequestProtocolOptions {
    InterfaceRule interfaceRule = InterfaceRule::PrinterOrStorageVendorSubclass;
    int configurationWhenUnconfigured = 1;
    std::uint32_t chunkSize = 0x20000;
    std::size_t maxReply = 300;
    unsigned timeoutMs = 5000; // each transfer
    // The control transfer that carries a request record: host to device, vendor, to the device.
    ControlSetup requestSetup{0x40, 1, 0, 0};
};

// One request-protocol connection on an open device (the device stays the caller's). Requests of
// several threads are serialised by the device lock; the list of requests in flight and the last
// errors have their own mutex. Each thread reads the last error of its own requests.
class RequestConnection {
public:
    // Selects the configuration when the device has none, finds the protocol's interface and claims
    // it; null when the device offers none.
    static std::unique_ptr<RequestConnection> Open(UsbDevice& device,
                                                   const RequestProtocolOptions& options = {});
    ~RequestConnection();
    RequestConnection(const RequestConnection&) = delete;
    RequestConnection& operator=(const RequestConnection&) = delete;

    // Sends a file (kind 2, or kind 8 for firmware) after a chunk-size request, under one device
    // lock.
    bool SendFile(const std::string& path, bool firmware);
    // A query (kind 3): the reply as the device sent it.
    bool Query(std::string_view text, std::string& reply);
    // A request that carries only a text (kind 6 command, kind 7 control).
    bool Command(std::string_view text, RequestKind kind = RequestKind::Command);
    bool SetChunkSize(std::uint32_t size);

    // The error of the calling thread's last request on this connection (0: it succeeded or none).
    std::uint32_t LastError() const;
    std::uint32_t ChunkSize() const { return chunkSize_.load(); }
    std::size_t RequestsInFlight() const;
    UsbDevice& Device() { return device_; }

    struct Pipes {
        int interfaceNumber = -1;
        std::uint8_t bulkIn = 0;
        std::uint8_t bulkOut = 0;
        std::uint8_t interruptIn = 0;
    };

private:
    struct Request;
    class InFlight;

    RequestConnection(UsbDevice& device, const Pipes& pipes, const RequestProtocolOptions& options);
    bool Execute(Request& request);
    bool SendRecord(Request& request);
    bool RunDataPhase(Request& request);

    void SetLastError(std::uint32_t error);

    UsbDevice& device_;
    Pipes pipes_;
    RequestProtocolOptions options_;
    std::atomic<std::uint32_t> chunkSize_; // changed only under the device lock
    mutable std::mutex listMutex_;
    std::list<const Request*> inFlight_;
    std::map<std::thread::id, std::uint32_t> lastErrors_; // under listMutex_
};

} // namespace usblink
