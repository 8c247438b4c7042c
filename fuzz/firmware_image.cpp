// Firmware image files as both driver libraries read them: the plotter library turns the image
// into its upload file, and the USB link library checks it and sends it to a simulated device in
// update mode (bit 0 of the file's last byte: to a printer-class device instead).

#include "fuzz_input_file.h"
#include "penlink_run.h"

#include "penlink/model_table.h"
#include "penlink/penlink_library.h"
#include "penlink/usblink/sim/peers.h"
#include "penwork/driver/firmware_upload.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace usblink::sim;

void SendThroughLinkLibrary(const std::string& path, bool printerClass) {
    ManualClock clock;
    SimulatedBus bus(clock);
    if (printerClass) {
        const penlink::ModelRow& row = penlink::ModelRows()[0];
        auto device = MakePrinterClassDevice(clock, row.vendorId, row.productId, 2, {1}, "S1");
        bus.Add(device);
        PrinterClassPeer::Attach(*device)->answers["\x1b.A"] = "T";
    } else {
        auto device = MakeRequestDevice(clock, 1, {1});
        bus.Add(device);
        auto peer = RequestPeer::Attach(*device);
        peer->answers["5"] = "BOOTLOADER";
        peer->answers["6"] = "1.0 A4";
        peer->answers["A"] = "T";
    }
    DroppingRawSink sink;
    NoPenlinkQueues queues;
    penlink::PenlinkLibrary library({bus, clock, sink, queues, FuzzRunFolder()});
    char messages[256];
    const char* given = path.c_str();
    library.SendFirmware(&given, messages, sizeof messages);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = FuzzInputFile(data, size);
    penwork::TempFile upload;
    if (penwork::ConvertFirmwareImage(path, upload) == 0)
        upload.Remove();
    SendThroughLinkLibrary(path, size > 0 && (data[size - 1] & 1) != 0);
    return 0;
}
