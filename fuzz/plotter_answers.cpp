// Plotter answers as the plotter library's queries read them: the first byte chooses the port
// (bit 0: the parallel port, else a serial one, whose line carries no answers), a plotter type
// that asks its device (bits 1-3) and a peripheral that falls silent after its answers (bit 4);
// the rest is what the plotter answers, nibble by nibble, to the queries of the exported calls
// one after another.

#include "channel_rig.h"

#include "penwork/driver/plot_driver.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

class NoQueues final : public printqueue::PrintQueueDirectory {
public:
    std::vector<printqueue::PrintQueue> queues() override { return {}; }
};

constexpr int kAskingTypes[] = {3, 5, 6, 7, 8, 9};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace penwork;
    if (size == 0)
        return 0;
    usblink::sim::ManualClock clock;
    usblink::sim::SimulatedBus bus(clock);
    MemoryPorts ports;
    NibblePeripheral lines;
    lines.answer.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    NoQueues queues;
    PlotDriver driver({clock, &bus, &queues, ports, lines});
    int plotter = kAskingTypes[((data[0] >> 1) & 7) % std::size(kAskingTypes)];
    int portKind = data[0] & 1;
    int port = 1;
    if (driver.Initialise(&plotter, &portKind, &port) != 0)
        return 0;
    char buffer[512] = {};
    driver.Query("5", buffer);
    driver.Fixtures(buffer);
    if ((data[0] & 0x10) != 0)
        lines.silent = true;
    driver.ToolInfo(buffer);
    driver.Query("6", buffer);
    driver.EndJob();
    return 0;
}
