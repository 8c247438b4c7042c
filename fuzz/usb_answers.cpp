// The USB link library over devices whose every answer comes from the input: the printer-class
// link and the vendor request protocol, reached through the library's discovery, queries, print
// jobs and abort, and through both transports directly.
//
// Input: one byte of set-up (bit 0: a request-protocol device, bit 1: a printer-class device, bits
// 2-5: the printer's model row), then steps until the input ends. A step is a tag byte: bits 0-1
// the kind (0 a packet of the next byte's count of bytes, 1 a packet of the next four bytes, 2
// silence, 3 an error named by the next byte); bit 2 the interrupt pipe in place of bulk IN; bit 3
// the printer-class device in place of the request device; bit 4 a step for the OUT side instead
// (acceptance of at most the packet's length, silence or the error).

#include "penlink_run.h"

#include "penlink/device_queries.h"
#include "penlink/model_table.h"
#include "penlink/penlink_library.h"
#include "penlink/usblink/printer_class_link.h"
#include "penlink/usblink/request_protocol.h"
#include "penlink/usblink/sim/peers.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace usblink;
using namespace usblink::sim;

constexpr UsbError kErrors[] = {UsbError::Io,       UsbError::NoDevice, UsbError::Timeout,
                                UsbError::Overflow, UsbError::Pipe,     UsbError::Interrupted};

// Queues the input's steps on the devices' pipes.
void QueueSteps(const uint8_t* data, size_t size, SimulatedDevice* request,
                SimulatedDevice* printer) {
    size_t at = 0;
    while (at < size) {
        const uint8_t tag = data[at++];
        SimulatedDevice* device = (tag & 8) != 0 ? printer : request;
        if (device == nullptr)
            device = request != nullptr ? request : printer;
        Step step;
        switch (tag & 3) {
        case 0: {
            size_t length = 0;
            if (at < size) {
                length = data[at++];
                length = std::min(length, size - at);
            }
            step = Step::Packet({data + at, data + at + length});
            at += length;
            break;
        }
        case 1: {
            const size_t length = std::min<size_t>(4, size - at);
            step = Step::Packet({data + at, data + at + length});
            at += length;
            break;
        }
        case 2:
            step = Step::Silence();
            break;
        default:
            step = Step::Fail(kErrors[(at < size ? data[at++] : 0) % std::size(kErrors)]);
            break;
        }
        if ((tag & 0x10) != 0) {
            if (step.kind == Step::Kind::Data)
                step = Step::AcceptOnly(step.bytes.size());
            device->QueueOut((tag & 4) != 0 ? 0 : kSimBulkOut, std::move(step));
        } else {
            device->QueueIn((tag & 4) != 0 && device == request ? kSimInterruptIn : kSimBulkIn,
                            std::move(step));
        }
    }
}

void RunLibrary(SimulatedBus& bus, ManualClock& clock) {
    DroppingRawSink sink;
    NoPenlinkQueues queues;
    penlink::PenlinkLibrary library({bus, clock, sink, queues, FuzzRunFolder()});
    const int count = library.GetNumberOfDevices();
    for (int index = 0; index < count; ++index) {
        library.SetActiveDevice(&index);
        library.Open();
        for (const unsigned code : {4u, 5u, 6u, 7u, 8u, 10u, 11u, 90u}) {
            char reply[penlink::kReplyBufferSize];
            library.GetInfo(&code, reply);
        }
        const char* job = "IN;PU0,0;";
        library.WriteBuffer(&job);
        library.SendBuffer();
        library.Abort();
        library.Close();
    }
}

void RunTransports(SimulatedBus& bus, SimulatedDevice* request, SimulatedDevice* printer) {
    if (request != nullptr) {
        UsbError error = UsbError::None;
        std::unique_ptr<UsbDevice> handle = bus.Open(request->info, error);
        if (handle != nullptr) {
            if (std::unique_ptr<RequestConnection> connection = RequestConnection::Open(*handle)) {
                std::string reply;
                connection->Query("5", reply);
                connection->Command(" ");
                connection->SetChunkSize(64);
            }
        }
    }
    if (printer != nullptr) {
        std::string reply;
        for (std::uint32_t key = 0; key < 12; ++key)
            SendPrinterClassQuery(
                bus, {printer->info.descriptor.vendorId, printer->info.descriptor.productId, "SN1"},
                key, "12345", reply);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    ManualClock clock;
    SimulatedBus bus(clock);
    std::shared_ptr<SimulatedDevice> request, printer;
    if ((data[0] & 1) != 0) {
        request = MakeRequestDevice(clock, 1, {1});
        bus.Add(request);
    }
    if ((data[0] & 2) != 0) {
        const auto rows = penlink::ModelRows();
        const penlink::ModelRow& row = rows[((data[0] >> 2) & 0x0F) % rows.size()];
        printer = MakePrinterClassDevice(clock, row.vendorId, row.productId, 1, {2}, "SN1");
        bus.Add(printer);
    }
    if (request == nullptr && printer == nullptr)
        return 0;
    QueueSteps(data + 1, size - 1, request.get(), printer.get());
    RunLibrary(bus, clock);
    RunTransports(bus, request.get(), printer.get());
    return 0;
}
