#pragma once

#include "penlink/usblink/clock.h"
#include "penlink/usblink/usb_transport.h"

#include <optional>
#include <string>

struct libusb_context;

namespace usblink {

// The transport over libusb-1.0. The library context is made on first use; a machine without a
// USB bus (or without access to it) simply has no devices.
class LibusbTransport final : public UsbTransport {
public:
    // Without a lock folder the devices' lock files go to DeviceLockFile::DefaultFolder(), found
    // (and made) when a device is first opened.
    explicit LibusbTransport(Clock& clock = SystemClock(),
                             std::optional<std::string> lockFolder = std::nullopt);
    ~LibusbTransport() override;
    LibusbTransport(const LibusbTransport&) = delete;
    LibusbTransport& operator=(const LibusbTransport&) = delete;

    std::vector<UsbDeviceInfo> Enumerate() override;
    std::unique_ptr<UsbDevice> Open(const UsbDeviceInfo& device, UsbError& error) override;

    // Whether the libusb context could be made.
    bool Available();

private:
    Clock& clock_;
    std::optional<std::string> lockFolder_;
    libusb_context* context_ = nullptr;
    bool initTried_ = false;
};

} // namespace usblink
