/*
 * Plays the device's end of the two protocols and builds devices for them to run on. Attach hangs
 * a peer on the device's responder, which runs inside the host's write; the peer notes what
 * arrived and queues its answers as IN steps, so they are waiting before the host's next read.
 * RequestPeer also keeps state between transfers: a send record opens a file, and the bulk writes
 * after it fill that file until its announced size is used up.
 */
#include "penlink/usblink/sim/peers.h"

namespace usblink::sim {

namespace {

// Needs four bytes from at onwards, so callers check the record length first. Bytes 00 00 02 00
// give 0x20000.
std::uint32_t ReadLe32(const std::vector<std::uint8_t>& data, std::size_t at) {
    return std::uint32_t(data[at]) | std::uint32_t(data[at + 1]) << 8 |
           std::uint32_t(data[at + 2]) << 16 | std::uint32_t(data[at + 3]) << 24;
}

// One read takes one step, so length and text are queued apart: "abc" gives 03 00 00 00, then the
// text. An empty answer is the zero length alone.
void QueueAnswer(SimulatedDevice& device, std::uint8_t endpoint, const std::string& answer) {
    device.QueueIn(endpoint, Step::Packet(Le32(static_cast<std::uint32_t>(answer.size()))));
    if (!answer.empty())
        device.QueueIn(endpoint, Step::Text(answer));
}

} // namespace

std::shared_ptr<PrinterClassPeer> PrinterClassPeer::Attach(SimulatedDevice& device) {
    auto peer = std::make_shared<PrinterClassPeer>();
    // The responder shares ownership of the peer, which therefore lives on when the caller drops
    // its pointer.
    device.responder = [peer](SimulatedDevice& self, const Transfer& transfer) {
        if (transfer.kind != Transfer::Kind::BulkOut || transfer.endpoint != kSimBulkOut)
            return;
        // The whole write is taken as the command, so job data behind it in the same write would
        // keep it from matching an answer.
        if (transfer.data.size() < 2 || transfer.data[0] != 0x1B || transfer.data[1] != '.')
            return;
        const std::string command(transfer.data.begin(), transfer.data.end());
        peer->commands.push_back(command);
        const auto found = peer->answers.find(command);
        if (found != peer->answers.end())
            QueueAnswer(self, kSimBulkIn, found->second);
    };
    return peer;
}

std::shared_ptr<RequestPeer> RequestPeer::Attach(SimulatedDevice& device) {
    auto peer = std::make_shared<RequestPeer>();
    device.responder = [peer](SimulatedDevice& self, const Transfer& transfer) {
        peer->OnTransfer(self, transfer);
    };
    return peer;
}

void RequestPeer::OnTransfer(SimulatedDevice& device, const Transfer& transfer) {
    // Bulk data counts only while a file has bytes to come. For a size of 100, writes of 64 and 36
    // take pending_ to 36 and then 0, and a later bulk write is ignored.
    if (transfer.kind == Transfer::Kind::BulkOut && transfer.endpoint == kSimBulkOut &&
        pending_ > 0 && !files.empty()) {
        File& file = files.back();
        // payload is a view of the host's buffer, so the bytes must be copied during this call. It
        // is set even when the device does not record bulk data.
        if (keepData)
            file.data.insert(file.data.end(), transfer.payload.begin(), transfer.payload.end());
        file.received += transfer.length;
        file.pieces.push_back(transfer.length);
        // Clamped so that a write past the announced size ends at zero instead of wrapping the
        // unsigned count.
        pending_ -= std::min<std::uint32_t>(pending_, static_cast<std::uint32_t>(transfer.length));
        return;
    }
    if (transfer.kind != Transfer::Kind::Control || transfer.data.empty())
        return;
    const std::vector<std::uint8_t>& record = transfer.data;
    records.push_back(record);
    const std::uint8_t kind = record[0];
    kinds.push_back(kind);
    // A kind without an entry is acknowledged with 0. A refused request stays in records and kinds
    // but has no other effect.
    const auto refused = status.find(kind);
    const std::uint16_t answer = refused == status.end() ? 0 : refused->second;
    device.QueueIn(kSimInterruptIn, Step::Packet(Le16(answer)));
    if (answer != 0)
        return;
    switch (kind) {
    case 2:
    case 8:
        // Bytes 1 to 4 hold the size, byte 5 the name length. The name is cut to what the record
        // holds: length 20 in a 16-byte record gives 10 characters.
        if (record.size() >= 6) {
            File file;
            file.kind = kind;
            file.size = ReadLe32(record, 1);
            file.name.assign(record.begin() + 6,
                             record.begin() + 6 +
                                 std::min<std::size_t>(record[5], record.size() - 6));
            if (keepData)
                file.data.reserve(file.size);
            pending_ = file.size;
            files.push_back(std::move(file));
        }
        break;
    case 3:
        if (record.size() >= 2) {
            const std::string text(record.begin() + 2, record.end());
            const auto found = answers.find(text);
            if (found != answers.end())
                QueueAnswer(device, kSimBulkIn, found->second);
        }
        break;
    case 5:
        if (record.size() >= 5)
            chunkSize = ReadLe32(record, 1);
        break;
    case 6:
    case 7:
        if (record.size() >= 2)
            texts.emplace_back(record.begin() + 2, record.end());
        break;
    default:
        break;
    }
}

std::shared_ptr<SimulatedDevice> MakePrinterClassDevice(ManualClock& clock, std::uint16_t vendorId,
                                                        std::uint16_t productId, std::uint8_t bus,
                                                        std::vector<std::uint8_t> ports,
                                                        std::string serial) {
    UsbDeviceInfo info;
    info.descriptor.vendorId = vendorId;
    info.descriptor.productId = productId;
    // Index 0 means no serial string in a USB descriptor. The test must come before serial is
    // moved from below.
    info.descriptor.serialNumberIndex = serial.empty() ? 0 : 3;
    info.bus = bus;
    info.ports = std::move(ports);
    ConfigDescriptor config;
    InterfaceDescriptor printer;
    printer.interfaceClass = 7;
    printer.subClass = 1;
    printer.protocol = 2;
    printer.endpoints = {{kSimBulkOut, 2, 64}, {kSimBulkIn, 2, 64}};
    config.interfaces.push_back(printer);
    auto device = std::make_shared<SimulatedDevice>(std::move(info), std::move(config), clock);
    device->serial = std::move(serial);
    return device;
}

std::shared_ptr<SimulatedDevice> MakeRequestDevice(ManualClock& clock, std::uint8_t bus,
                                                   std::vector<std::uint8_t> ports,
                                                   std::uint8_t interfaceClass,
                                                   std::uint8_t subClass) {
    UsbDeviceInfo info;
    info.descriptor.vendorId = 0x454B;
    info.descriptor.productId = 0x5650;
    info.bus = bus;
    info.ports = std::move(ports);
    ConfigDescriptor config;
    InterfaceDescriptor interface;
    interface.interfaceClass = interfaceClass;
    interface.subClass = subClass;
    interface.protocol = 0;
    interface.endpoints = {{kSimBulkOut, 2, 64}, {kSimBulkIn, 2, 64}, {kSimInterruptIn, 3, 8}};
    config.interfaces.push_back(interface);
    return std::make_shared<SimulatedDevice>(std::move(info), std::move(config), clock);
}

} // namespace usblink::sim
