/*
 * Reads a file in pieces and hands each one to a sink as a document of its own. The USB sink looks
 * the device up again for every document, by model ids and then instance name, and closes it
 * before returning, so nothing stays open between pieces.
 */
#include "penlink/raw_sink.h"

#include "penlink/model_table.h"
#include "platform/text/ascii_case.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace penlink {

// A row index outside the table leaves the ids at their defaults; the instance name is set either
// way.
usblink::PrinterClassAddress PrinterClassAddressOf(const PenlinkDevice& device) {
    usblink::PrinterClassAddress address;
    const auto rows = ModelRows();
    if (device.ModelRow >= 0 && static_cast<std::size_t>(device.ModelRow) < rows.size()) {
        address.vendorId = rows[static_cast<std::size_t>(device.ModelRow)].vendorId;
        address.productId = rows[static_cast<std::size_t>(device.ModelRow)].productId;
    }
    address.instance = device.Instance;
    return address;
}

bool UsbRawSink::SendDocument(const PenlinkDevice& device, std::string_view,
                              std::span<const std::uint8_t> bytes) {
    const usblink::PrinterClassAddress address = PrinterClassAddressOf(device);
    for (const usblink::UsbDeviceInfo& info : transport_.Enumerate()) {
        // The ids are known from enumeration, but the instance name is read through an open
        // handle, so only devices of the right model get opened.
        if (info.descriptor.vendorId != address.vendorId ||
            info.descriptor.productId != address.productId)
            continue;
        usblink::UsbError error = usblink::UsbError::None;
        std::unique_ptr<usblink::UsbDevice> handle = transport_.Open(info, error);
        if (handle == nullptr)
            continue;
        if (!platform::AsciiEqualNoCase(usblink::DeviceInstanceName(*handle), address.instance))
            continue;
        std::unique_ptr<usblink::PrinterClassLink> link =
            usblink::PrinterClassLink::Attach(*handle, {}, error);
        // The first device with a matching name decides the result; a failed attach or write does
        // not move on to another.
        return link != nullptr && link->WriteRaw(bytes);
    }
    return false;
}

int RawPrintFile(const std::string& path, const PenlinkDevice& device, RawSink& sink) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -2;
    std::vector<std::uint8_t> piece(kRawPieceSize);
    int result = 0;
    for (;;) {
        std::size_t have = 0;
        // A read may return fewer bytes than asked, so this repeats until the piece is full.
        // Without an error, a partly filled piece therefore means end of file.
        while (have < piece.size()) {
            const ssize_t got = ::read(fd, piece.data() + have, piece.size() - have);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                result = -1;
                break;
            }
            if (got == 0)
                break;
            have += static_cast<std::size_t>(got);
        }
        if (result != 0)
            break;
        // A 2.5 MiB file arrives here as 1, 1 and 0.5 MiB. After a failure, earlier pieces have
        // already been sent.
        if (!sink.SendDocument(device, path, std::span(piece).first(have))) {
            result = -3;
            break;
        }
        if (have < piece.size())
            break;
    }
    ::close(fd);
    return result;
}

} // namespace penlink
