// Sending a 2.5 MiB file through the vendor request protocol to a simulated device, against a plain
// 64 KiB-buffered copy of the same bytes into memory.
#include "penlink/usblink/request_protocol.h"
#include "penlink/usblink/sim/peers.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Compares sending a file over the request protocol with reading the same file into a vector. Both
// benchmarks take their input from sourceFile, which writes it on the first call and returns the
// same path afterwards. The protocol side opens one connection to a simulated device before the
// loop and reuses it for each send, so the connection set-up is not timed.
constexpr std::size_t kFileSize = 5 * 512 * 1024;

const std::string& sourceFile() {
    static const std::string path = [] {
        std::string name = "/tmp/bench_request_send_XXXXXX";
        const int fd = ::mkstemp(name.data());
        std::vector<char> bytes(kFileSize);
        // Gives 7, 38, 69 and so on, cut to a byte; as 31 is odd, the pattern passes through all
        // 256 values before it repeats.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 31 + 7);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            std::abort();
        ::close(fd);
        std::atexit([] { std::remove(sourceFile().c_str()); });
        return name;
    }();
    return path;
}

void BufferedCopy(benchmark::State& state) {
    const std::string& path = sourceFile();
    std::vector<char> buffer(64 * 1024);
    for (auto _ : state) {
        std::vector<std::uint8_t> sink;
        // Reserving the full size keeps regrowth of the vector out of the measurement.
        sink.reserve(kFileSize);
        const int fd = ::open(path.c_str(), O_RDONLY);
        for (;;) {
            // The file is exactly 40 buffers long, so 40 full reads are followed by one that
            // returns 0 and ends the loop; an error ends it too.
            const ssize_t got = ::read(fd, buffer.data(), buffer.size());
            if (got <= 0)
                break;
            sink.insert(sink.end(), buffer.data(), buffer.data() + got);
        }
        ::close(fd);
        benchmark::DoNotOptimize(sink.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(BufferedCopy);

void RequestProtocolSend(benchmark::State& state) {
    using namespace usblink;
    const std::string& path = sourceFile();
    sim::ManualClock clock;
    sim::SimulatedBus bus(clock);
    auto device = sim::MakeRequestDevice(clock, 1, {1});
    device->recordData = false; // the peer keeps the bytes; the log only their lengths
    bus.Add(device);
    auto peer = sim::RequestPeer::Attach(*device);
    UsbError error = UsbError::None;
    auto handle = bus.Open(device->info, error);
    auto connection = RequestConnection::Open(*handle);
    for (auto _ : state) {
        // The order matters: the last received file is looked at only after a successful send, and
        // its size shows that the whole content arrived.
        if (!connection->SendFile(path, false) || peer->files.back().data.size() != kFileSize) {
            state.SkipWithError("send failed");
            break;
        }
        // The peer keeps the bytes of each file, so without this memory would grow by 2.5 MiB per
        // iteration.
        peer->files.clear();
        peer->records.clear();
        device->ClearLog();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(RequestProtocolSend);

} // namespace
