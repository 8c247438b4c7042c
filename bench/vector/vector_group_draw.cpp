// Drawing one group of 10,000 lines to an engine that counts its calls, against drawing the same
// lines ungrouped.

#include "mapping_engine.h"
#include "vector/model/vec_group.h"
#include "vector/shapes/vec_line.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int kLines = 10000;

// Counts lines and colour changes, and inherits the empty bodies for the other shapes. The sum
// takes a coordinate from both ends of each line, so the lines' values have to be delivered, not
// just the calls.
class CountingEngine : public MappingEngine {
public:
    CountingEngine() : MappingEngine(10.0) {}
    void DrawLine(const TDMatLine& line, bool, bool, double) override {
        ++lines;
        sum += line.P1.X + line.P2.Y;
    }
    // The colour is counted but not stored, so GetColor keeps returning 0.
    void SetColor(int32_t) override { ++colors; }
    long lines = 0;
    long colors = 0;
    double sum = 0.0;
};

// Line i runs from (10i, 0) to (10i + 5, 100), so no two lines are alike.
std::vector<std::unique_ptr<TDVecLine>> MakeLines() {
    std::vector<std::unique_ptr<TDVecLine>> lines;
    for (int i = 0; i < kLines; ++i) {
        auto line = std::make_unique<TDVecLine>();
        line->SetPoints(TDMatPoint(i * 10.0, 0), TDMatPoint(i * 10.0 + 5, 100));
        lines.push_back(std::move(line));
    }
    return lines;
}

void BM_DrawLinesUngrouped(benchmark::State& state) {
    const auto lines = MakeLines();
    CountingEngine engine;
    for (auto _ : state)
        for (const auto& line : lines)
            line->Draw(&engine, false);
    benchmark::DoNotOptimize(engine.sum);
    state.SetItemsProcessed(int64_t(state.iterations()) * kLines);
}
BENCHMARK(BM_DrawLinesUngrouped);

void BM_DrawGroupOfLines(benchmark::State& state) {
    TDVecGroup group;
    // The vector returned by MakeLines lives until the loop ends. Each release gives up ownership,
    // so the vector then deletes only null pointers.
    for (auto& line : MakeLines())
        group.AddMember(line.release());
    group.TakeMembers();
    group.Scale(0, 0, 2, 1); // a group that is also scaled
    CountingEngine engine;
    for (auto _ : state)
        group.Draw(&engine, false);
    benchmark::DoNotOptimize(engine.sum);
    // Items are lines here as in the ungrouped run, so the two rates compare directly.
    state.SetItemsProcessed(int64_t(state.iterations()) * kLines);
}
BENCHMARK(BM_DrawGroupOfLines);

} // namespace
