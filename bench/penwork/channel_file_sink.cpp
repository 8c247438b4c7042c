// Sending a 10 MB plot through an output channel to a file: the writer's pieces gathered in 64 KB
// blocks, collected as the channel's job and sent whole at the job end, against a copy of the same
// pieces to the file through a 64 KB buffer. The counters give the write calls of each.

#include "penwork/driver/plot_channels.h"
#include "penwork/geometry/hpgl_writer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

using namespace penwork;

namespace {

// Compares the path of a plot through channel table, spool and port sink with a plain buffered
// copy of the same pieces. Pieces are produced once and shared, and both benchmarks write to an
// unlinked temporary file that they rewind before each pass. In the channel benchmark the table
// opens its port through FilePorts, which leads all output to one FileSink that does the writing
// and counts the calls.
constexpr size_t kPlotBytes = 10 * 1024 * 1024;

// The plot: relative moves as the writer produces them, cut into its pieces.
const std::vector<std::string>& Pieces() {
    static std::vector<std::string> pieces = [] {
        std::vector<std::string> out;
        size_t total = 0;
        for (int i = 0; total < kPlotBytes; ++i) {
            // The first number runs from -1000 to 1000 and the second from -99 to 99; i = 0 gives
            // "PR-1000,-99,".
            std::string piece = "PR" + std::to_string((i * 37) % 2001 - 1000) + "," +
                                std::to_string((i * 53) % 199 - 99);
            // Every sixteenth piece closes its command and starts a PU; the others end in a comma.
            piece += i % 16 == 15 ? ";\nPU" : ",";
            total += piece.size();
            out.push_back(std::move(piece));
        }
        return out;
    }();
    return pieces;
}

int TempFile() {
    char name[] = "/tmp/penwork_bench_XXXXXX";
    int fd = ::mkstemp(name);
    // The file loses its name at once but lives until the descriptor is closed, so nothing has to
    // be removed at the end.
    if (fd >= 0)
        ::unlink(name);
    return fd;
}

struct FileSink final : PortSink {
    int fd = -1;
    int64_t writes = 0;
    bool Send(const char* data, size_t size) override {
        // write may take only part of the data, so the rest is offered again, and each attempt
        // counts as a call.
        while (size > 0) {
            ++writes;
            ssize_t n = ::write(fd, data, size);
            if (n <= 0)
                return false;
            data += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }
};

struct FilePorts final : PortDirectory {
    FileSink* sink;
    std::unique_ptr<PortSink> Open(const std::string&, int& error) override {
        error = 0;
        // The caller owns and destroys what Open returns, while the FileSink belongs to the
        // benchmark. This small forwarder can go at any time without losing the descriptor or the
        // count, but the FileSink must outlive it.
        struct Forward final : PortSink {
            FileSink* to;
            bool Send(const char* data, size_t size) override { return to->Send(data, size); }
        };
        auto forward = std::make_unique<Forward>();
        forward->to = sink;
        return forward;
    }
};

void BM_PlotThroughChannelToFile(benchmark::State& state) {
    const auto& pieces = Pieces();
    int fd = TempFile();
    FileSink sink;
    sink.fd = fd;
    FilePorts ports;
    ports.sink = &sink;
    usblink::Clock& clock = usblink::SystemClock();
    SpoolQueues spool(&ports);
    UsbPlotters usb(nullptr, clock, nullptr, {});
    PpdevLines lines;
    ChannelTable table(spool, usb, lines, clock);
    OutputChannel out(&table);
    HpglWriter writer(out);
    // The writer needs the channel and the channel needs the table, so the table can learn of the
    // writer only afterwards.
    table.SetWriter(&writer);
    PlotChannel request;
    request.queueName = "Plotter A3";
    request.portName = "COM1:";
    request.port = 1;
    table.SelectChannel(request);
    for (auto _ : state) {
        ::lseek(fd, 0, SEEK_SET);
        table.BeginPlotJob(true);
        for (const std::string& piece : pieces)
            out.Write(piece);
        if (table.EndPlotJob() != 0)
            state.SkipWithError("the job was not sent");
    }
    state.counters["writes_per_plot"] = benchmark::Counter(static_cast<double>(sink.writes) /
                                                           static_cast<double>(state.iterations()));
    state.SetBytesProcessed(static_cast<int64_t>(kPlotBytes) * state.iterations());
    // The writer is declared after the table and destroyed before it, so the table must let go of
    // the pointer first.
    table.SetWriter(nullptr);
    ::close(fd);
}
BENCHMARK(BM_PlotThroughChannelToFile)->Unit(benchmark::kMillisecond);

void BM_BufferedCopyToFile(benchmark::State& state) {
    const auto& pieces = Pieces();
    int fd = TempFile();
    std::vector<char> buffer(65536);
    int64_t writes = 0;
    bool failed = false;
    auto flush = [&](size_t used) {
        ++writes;
        // The flag stays set once a write falls short, so a failure in any pass is still reported
        // after the loop.
        failed |= ::write(fd, buffer.data(), used) != static_cast<ssize_t>(used);
    };
    for (auto _ : state) {
        ::lseek(fd, 0, SEEK_SET);
        size_t used = 0;
        for (const std::string& piece : pieces) {
            // Pieces are not split: with 65530 bytes used and a piece of 10, the 6 free bytes are
            // too few, so 65530 are written and the piece starts the next block. This relies on
            // each piece being smaller than the buffer.
            if (piece.size() > buffer.size() - used) {
                flush(used);
                used = 0;
            }
            std::memcpy(buffer.data() + used, piece.data(), piece.size());
            used += piece.size();
        }
        if (used > 0)
            flush(used);
    }
    if (failed)
        state.SkipWithError("write failed");
    state.counters["writes_per_plot"] =
        benchmark::Counter(static_cast<double>(writes) / static_cast<double>(state.iterations()));
    state.SetBytesProcessed(static_cast<int64_t>(kPlotBytes) * state.iterations());
    ::close(fd);
}
BENCHMARK(BM_BufferedCopyToFile)->Unit(benchmark::kMillisecond);

} // namespace

// Supplies main, so the program this is linked into may have no other.
BENCHMARK_MAIN();
