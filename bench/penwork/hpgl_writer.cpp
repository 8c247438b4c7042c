// Writing 200,000 relative moves through the geometry engine and the HP-GL writer, against a
// baseline that formats the same numbers with std::to_chars into one buffer.

#include "penwork/geometry/hpgl_writer.h"
#include "penwork/geometry/coordinate_transforms.h"
#include "penwork/geometry/plot_geometry.h"
#include "penwork/ports/output_channel.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <vector>

using namespace penwork;

namespace {

// Times three ways of turning the same 200,000 generated moves into text. The baseline formats the
// numbers into one buffer, the second case goes through PlotEngine, HpglWriter and OutputChannel
// down to a counting sink, and the third calls the writer directly, leaving the engine out. All
// three report moves as items, so their rates can be compared.
constexpr int kMoves = 200000;

// Output units of move i; a mix of widths and signs.
inline int32_t Dx(int i) {
    // Runs from -1000 to 1000: i = 0 gives -1000 and i = 1 gives -963.
    return (i * 37) % 2001 - 1000;
}
inline int32_t Dy(int i) {
    return (i * 53) % 199 - 99;
}

// Counts bytes and writes, keeps nothing.
class CountingSink : public ChannelSink {
public:
    int Open() override { return 0; }
    // Reports the full size as taken, so the caller sees no short write.
    size_t Write(const char* data, size_t size) override {
        ++writes;
        bytes += size;
        benchmark::DoNotOptimize(data);
        return size;
    }
    int EndJob() override { return 0; }
    int64_t writes = 0;
    int64_t bytes = 0;
};

void BM_ToCharsBaseline(benchmark::State& state) {
    // A move takes at most 10 bytes, as in "-1000,-99,", so 24 a move also leaves room for the
    // 12-byte windows given to to_chars.
    std::vector<char> buffer(size_t(kMoves) * 24 + 16);
    for (auto _ : state) {
        char* out = buffer.data();
        *out++ = 'P';
        *out++ = 'R';
        for (int i = 0; i < kMoves; ++i) {
            if (i)
                *out++ = ',';
            out = std::to_chars(out, out + 12, Dx(i)).ptr;
            *out++ = ',';
            out = std::to_chars(out, out + 12, Dy(i)).ptr;
        }
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMoves);
}
BENCHMARK(BM_ToCharsBaseline)->Unit(benchmark::kMillisecond);

void BM_EngineRelativeMoves(benchmark::State& state) {
    std::vector<PlotPoint> moves(kMoves);
    // The engine gets 256 times the output units: move 0 is {-256000, -25344}.
    for (int i = 0; i < kMoves; ++i)
        moves[i] = {Dx(i) * 256, Dy(i) * 256};
    CountingSink sink;
    int64_t writes = 0, bytes = 0;
    for (auto _ : state) {
        // Cleared each round so that the counters describe one iteration, not the sum.
        sink.writes = sink.bytes = 0;
        OutputChannel channel(&sink);
        HpglWriter writer(channel);
        TransformSet records;
        PlotEngine engine(writer, records);
        SetupTransforms(records, engine, {}, {}, {}, {});
        writer.StartHpgl(0);
        engine.SetPenMode(3);
        for (const PlotPoint& d : moves)
            engine.MoveRelative(d);
        engine.FlushPlot();
        writer.EndHpgl();
        // Read before the channel goes out of scope, so the counters cover what had reached the
        // sink by then.
        writes = sink.writes;
        bytes = sink.bytes;
    }
    state.SetItemsProcessed(state.iterations() * kMoves);
    state.counters["sink_writes"] = double(writes);
    state.counters["bytes_per_write"] = double(bytes) / double(writes ? writes : 1);
}
BENCHMARK(BM_EngineRelativeMoves)->Unit(benchmark::kMillisecond);

void BM_WriterStrokeAppend(benchmark::State& state) {
    CountingSink sink;
    for (auto _ : state) {
        OutputChannel channel(&sink);
        HpglWriter writer(channel);
        writer.StartHpgl(0);
        writer.StrokeControl(2, 3);
        for (int i = 0; i < kMoves; ++i)
            writer.StrokeAppend(Dx(i), Dy(i));
        writer.EndHpgl();
    }
    state.SetItemsProcessed(state.iterations() * kMoves);
}
BENCHMARK(BM_WriterStrokeAppend)->Unit(benchmark::kMillisecond);

} // namespace
