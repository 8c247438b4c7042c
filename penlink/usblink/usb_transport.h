#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace usblink {

// Result of a USB operation. The values follow libusb's error numbering so that the libusb
// transport maps them one to one; the simulated device uses the same codes.
enum class UsbError : int {
    None = 0,
    Io = -1,
    InvalidParam = -2,
    Access = -3,
    NoDevice = -4,
    NotFound = -5,
    Busy = -6,
    Timeout = -7,
    Overflow = -8,
    Pipe = -9,
    Interrupted = -10,
    NoMemory = -11,
    NotSupported = -12,
    Other = -99,
};

const char* UsbErrorName(UsbError error);

struct TransferResult {
    UsbError error = UsbError::None;
    std::size_t transferred = 0;
    bool Ok() const { return error == UsbError::None; }
};

enum class TransferType : std::uint8_t { Control = 0, Isochronous = 1, Bulk = 2, Interrupt = 3 };

struct EndpointDescriptor {
    std::uint8_t address = 0;    // bit 7 set: IN
    std::uint8_t attributes = 0; // bits 0-1: transfer type
    std::uint16_t maxPacketSize = 64;

    TransferType Type() const { return static_cast<TransferType>(attributes & 3); }
    bool IsIn() const { return (address & 0x80) != 0; }
};

struct InterfaceDescriptor {
    std::uint8_t number = 0;
    std::uint8_t alternate = 0;
    std::uint8_t interfaceClass = 0;
    std::uint8_t subClass = 0;
    std::uint8_t protocol = 0;
    std::vector<EndpointDescriptor> endpoints;
};

struct ConfigDescriptor {
    std::uint8_t value = 1; // bConfigurationValue
    std::vector<InterfaceDescriptor> interfaces;
};

struct DeviceDescriptor {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t bcdDevice = 0;
    std::uint8_t deviceClass = 0;
    std::uint8_t serialNumberIndex = 0; // iSerialNumber, 0 when the device has none
};

// One device as found on the bus: where it sits and what it says of itself.
struct UsbDeviceInfo {
    DeviceDescriptor descriptor;
    std::uint8_t bus = 0;
    std::vector<std::uint8_t> ports; // port numbers from the root hub down

    // "bus-port.port...", the name of the device's place on the bus (as the kernel spells it).
    std::string LocationText() const;
};

struct ControlSetup {
    std::uint8_t requestType = 0; // bmRequestType; bit 7 set: data from the device
    std::uint8_t request = 0;
    std::uint16_t value = 0;
    std::uint16_t index = 0;
};

// An open device. Every transfer carries a time-out, so no call waits for ever.
class UsbDevice {
public:
    virtual ~UsbDevice() = default;

    virtual const UsbDeviceInfo& Info() const = 0;
    // The serial-number string descriptor, empty when the device has none or it cannot be read.
    virtual std::string SerialNumber() = 0;

    virtual UsbError GetConfiguration(int& value) = 0;
    virtual UsbError SetConfiguration(int value) = 0;
    // The descriptor of the active configuration (of the first one when the device is
    // unconfigured).
    virtual UsbError GetConfigDescriptor(ConfigDescriptor& out) = 0;
    // Claims an interface, detaching a kernel driver bound to it first (it is re-attached on
    // release).
    virtual UsbError ClaimInterface(int number) = 0;
    virtual UsbError ReleaseInterface(int number) = 0;

    virtual TransferResult Control(const ControlSetup& setup, std::span<std::uint8_t> data,
                                   unsigned timeoutMs) = 0;
    virtual TransferResult BulkWrite(std::uint8_t endpoint, std::span<const std::uint8_t> data,
                                     unsigned timeoutMs) = 0;
    virtual TransferResult BulkRead(std::uint8_t endpoint, std::span<std::uint8_t> buffer,
                                    unsigned timeoutMs) = 0;
    virtual TransferResult InterruptRead(std::uint8_t endpoint, std::span<std::uint8_t> buffer,
                                         unsigned timeoutMs) = 0;
    virtual UsbError Reset() = 0;

    // The device lock: it serialises the threads of this process and the processes of this user
    // that talk to this device. The thread that holds it may lock again (nested calls count); the
    // device is released when that thread undoes its last lock.
    virtual UsbError Lock() = 0;
    virtual void Unlock() = 0;
};

class UsbTransport {
public:
    virtual ~UsbTransport() = default;
    // The devices present now, in bus order; an empty list when the bus cannot be read.
    virtual std::vector<UsbDeviceInfo> Enumerate() = 0;
    virtual std::unique_ptr<UsbDevice> Open(const UsbDeviceInfo& device, UsbError& error) = 0;
};

// Holds a device lock for a scope.
class DeviceLockGuard {
public:
    explicit DeviceLockGuard(UsbDevice& device) : device_(device), error_(device.Lock()) {}
    ~DeviceLockGuard() {
        if (error_ == UsbError::None)
            device_.Unlock();
    }
    DeviceLockGuard(const DeviceLockGuard&) = delete;
    DeviceLockGuard& operator=(const DeviceLockGuard&) = delete;
    UsbError Error() const { return error_; }
    bool Locked() const { return error_ == UsbError::None; }

private:
    UsbDevice& device_;
    UsbError error_;
};

} // namespace usblink
