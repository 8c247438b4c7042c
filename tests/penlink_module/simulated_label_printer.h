#pragma once

// A label printer of the A4 model on the simulated bus that the test program's libusb entry
// points serve: a printer-class device and the peer that answers its commands, with the answers
// of a printer that tells its type when asked.

#include "libusb_stub.h"
#include "penlink/model_table.h"
#include "penlink/usblink/sim/peers.h"

#include <cstddef>
#include <memory>

struct SimulatedLabelPrinter {
    std::shared_ptr<usblink::sim::SimulatedDevice> device;
    std::shared_ptr<usblink::sim::PrinterClassPeer> peer;
};

// Adds the printer to the bus; a silent one answers no query.
inline SimulatedLabelPrinter AttachLabelPrinter(bool answering) {
    const penlink::ModelRow& row = penlink::ModelRows()[static_cast<std::size_t>(
        penlink::FindModelRowByHardwareId("PENLINK_LP_A4"))];
    SimulatedLabelPrinter printer;
    printer.device = usblink::sim::MakePrinterClassDevice(StubClock(), row.vendorId, row.productId,
                                                          1, {2}, "SN1");
    StubBus().Add(printer.device);
    printer.peer = usblink::sim::PrinterClassPeer::Attach(*printer.device);
    if (answering) {
        printer.peer->answers["\x1b.A"] = "T";
        printer.peer->answers["\x1b.5"] = "LP770";
    }
    return printer;
}
