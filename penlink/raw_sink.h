#pragma once

#include "penlink/device_entry.h"
#include "penlink/usblink/printer_class_link.h"
#include "penlink/usblink/usb_transport.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace penlink {

// Where raw job documents of a printer-class device go.
class RawSink {
public:
    virtual ~RawSink() = default;
    // Sends one document; true when every byte was taken.
    virtual bool SendDocument(const PenlinkDevice& device, std::string_view documentName,
                              std::span<const std::uint8_t> bytes) = 0;
};

// Documents go straight to the device's printer-class bulk OUT pipe.
class UsbRawSink final : public RawSink {
public:
    explicit UsbRawSink(usblink::UsbTransport& transport) : transport_(transport) {}
    bool SendDocument(const PenlinkDevice& device, std::string_view documentName,
                      std::span<const std::uint8_t> bytes) override;

private:
    usblink::UsbTransport& transport_;
};

// The printer-class address of a device entry: its model row's ids and its instance name.
usblink::PrinterClassAddress PrinterClassAddressOf(const PenlinkDevice& device);

inline constexpr std::size_t kRawPieceSize = 1024 * 1024;

// Sends a file as raw documents of at most 1 MiB each; a file whose size is a multiple of the piece
// size (an empty one too) ends with one empty document. 0; −2 the file cannot be opened; −1 a read
// error; −3 a document failed.
int RawPrintFile(const std::string& path, const PenlinkDevice& device, RawSink& sink);

} // namespace penlink
