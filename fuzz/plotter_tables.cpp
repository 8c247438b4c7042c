// The plotter library's two tables: the user's port map and the device table beside the library.
// The input is the port map, a zero byte and the device table. The ports of every name the library
// opens are looked up in the map; the device table is parsed and the plotter list built from it,
// with a configured queue for each of its editions and a file-transfer plotter that reports the
// first model's name, then listed under each filter and asked for kinds.

#include "fuzz_run_folder.h"

#include "penwork/ports/plotter_list.h"
#include "penwork/ports/plotter_ports.h"
#include "penwork/ports/usb_plotters.h"

#include "penlink/usblink/sim/manual_clock.h"
#include "penlink/usblink/sim/peers.h"
#include "penlink/usblink/sim/simulated_device.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

class Queues final : public printqueue::PrintQueueDirectory {
public:
    std::vector<printqueue::PrintQueue> list;
    std::vector<printqueue::PrintQueue> queues() override { return list; }
};

std::string& PortMapPath() {
    static std::string path;
    return path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A configuration folder of this run only, holding the port map.
    const std::string& folder = FuzzRunFolder();
    std::filesystem::create_directories(folder + "/ptl");
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    setenv("TEMP", folder.c_str(), 1);
    PortMapPath() = folder + "/ptl/plotter_ports.txt";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace penwork;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = std::min(input.find('\0'), input.size());
    if (std::FILE* map = std::fopen(PortMapPath().c_str(), "wb")) {
        std::fwrite(input.data(), 1, split, map);
        std::fclose(map);
    }
    for (const char* port : {"COM1:", "com2:", "LPT1:", "LPT3:", "COM10:", "USB001", "COM0:"})
        PortDevicePath(port);

    DeviceTables tables = ParseDeviceTables(input.substr(std::min(split + 1, input.size())));
    Queues queues;
    const char* uris[] = {"usb://Maker/Model?serial=1", "parallel:/dev/lp0", "serial:/dev/ttyS0"};
    for (size_t i = 0; i < tables.devices.size() && i < 8; ++i)
        queues.list.push_back(
            {"Queue " + std::to_string(i), uris[i % 3], "Maker\\" + tables.devices[i].hardwareId});
    usblink::sim::ManualClock clock;
    usblink::sim::SimulatedBus bus(clock);
    if (!tables.models.empty()) {
        auto device = usblink::sim::MakeRequestDevice(clock, 1, {1}, 0xFF, 0);
        bus.Add(device);
        auto peer = usblink::sim::RequestPeer::Attach(*device);
        peer->answers["5"] = tables.models.front().name;
        peer->answers["6"] = "2.07 A3";
    }
    UsbPlotters usb(&bus, clock, &queues, tables);
    usb.Refresh();
    char list[4096];
    for (const int type : {-1, 0, 3, 5})
        for (const int tool : {-1, 0, 1})
            ListPlotters(usb.List(), type, tool, -1, list, int(sizeof list));
    for (const char* answer : {"2.07 A4", "1.0.3 WIDE", "A3", "", "9.9.9."})
        KindOfFirmwareAnswer(answer, tables.words);
    return 0;
}
