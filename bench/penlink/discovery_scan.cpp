// A discovery scan over eight simulated devices: four on the request protocol, four on the printer
// class. The counter sim_ms is the time the scan would wait for devices that stay silent.
#include "penlink/model_table.h"
#include "penlink/penlink_library.h"
#include "penlink/usblink/sim/peers.h"

#include <benchmark/benchmark.h>

namespace {

using namespace usblink;
using namespace usblink::sim;

// Times ScanDevices on a simulated bus and, beside the real time, adds up how far the manual clock
// moves during the scans. Scan fills the bus with devices whose peers answer from prepared tables,
// then hands the library the bus, the clock and two stubs: a sink that accepts any document and a
// directory without print queues. The benchmark argument decides whether the devices answer the
// unlock request.
class NullSink final : public penlink::RawSink {
public:
    bool SendDocument(const penlink::PenlinkDevice&, std::string_view,
                      std::span<const std::uint8_t>) override {
        return true;
    }
};

class NoQueues final : public penlink::PrintQueueDirectory {
public:
    std::vector<penlink::PrintQueue> queues() override { return {}; }
};

void Scan(benchmark::State& state) {
    const bool silentUnlock = state.range(0) != 0;
    ManualClock clock;
    SimulatedBus bus(clock);
    const char* firmware[] = {"1.0 A4", "1.0 A3", "2.0 BASIC", "3.0 M5"};
    for (int i = 0; i < 4; ++i) {
        auto device = MakeRequestDevice(clock, 1, {static_cast<std::uint8_t>(i + 1)});
        bus.Add(device);
        auto peer = RequestPeer::Attach(*device);
        peer->answers = {{"5", "LABELPRINTER"}, {"6", firmware[i]}, {"A", "T"}};
        // With argument 1 the key is left out altogether, so the peer has no entry for the
        // request; an entry with an empty answer is a different case.
        if (!silentUnlock)
            peer->answers["U"] = "";
    }
    const char* models[] = {"PENLINK_LP_A4", "PENLINK_LP_A3", "PENLINK_LP_AUTO",
                            "PENLINK_PARTNER1_A4"};
    for (int i = 0; i < 4; ++i) {
        // Each name must be in the model table, because the result of the search is used directly
        // as an index.
        const penlink::ModelRow& row = penlink::ModelRows()[static_cast<std::size_t>(
            penlink::FindModelRowByHardwareId(models[i]))];
        // The braces build a string of two characters, from "S0" to "S3", so each printer has its
        // own serial.
        const std::string serial{'S', static_cast<char>('0' + i)};
        auto device = MakePrinterClassDevice(clock, row.vendorId, row.productId, 2,
                                             {static_cast<std::uint8_t>(i + 1)}, serial);
        bus.Add(device);
        auto peer = PrinterClassPeer::Attach(*device);
        peer->answers = {{"\x1b.A", "P1"}, {"\x1b.6", "1.0 A4"}};
        if (!silentUnlock)
            peer->answers["\x1b.U"] = "PA00001234";
    }
    NullSink sink;
    NoQueues queues;
    penlink::PenlinkLibrary library({bus, clock, sink, queues, "/tmp"});
    std::uint64_t simulated = 0;
    for (auto _ : state) {
        const std::uint64_t start = clock.NowMs();
        // Four request devices and four printers; any other count marks the run as failed.
        if (library.ScanDevices() != 8)
            state.SkipWithError("devices missing");
        simulated += clock.NowMs() - start;
        // The device logs would otherwise grow with each scan.
        for (const auto& device : bus.Devices())
            device->ClearLog();
    }
    state.counters["sim_ms"] = benchmark::Counter(static_cast<double>(simulated) /
                                                  static_cast<double>(state.iterations()));
}
BENCHMARK(Scan)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
