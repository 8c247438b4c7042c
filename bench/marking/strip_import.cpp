// Filling a strip by importing records cell by cell, as the strip editor pours imported records:
// the walk covers all cells; at the last cell a copy of the last block with emptied contents is
// appended and the walk refreshed, so that it continues into the copy. The refresh extends the
// walk by the new block alone, which keeps the whole import linear in the cells.

#include "marking/strips/continuous_strip.h"
#include "marking/strips/strip_iterators.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kCellsPerRow = 5;
constexpr int kRowsPerBlock = 2;

TDStripBlock* NewBlock(TDStrip& strip) {
    auto* block = TDStripBlock::New(&strip, 500, kCellsPerRow, 5200);
    for (int r = 0; r < kRowsPerBlock; ++r) {
        auto* row = TDStripRow::New(&strip, 6000, 100, 100);
        for (int c = 0; c < kCellsPerRow; ++c)
            row->AddCell(TDStripCell::NewWithOffsets(&strip, 5000, 100, 100));
        block->AddRow(row);
    }
    return block;
}

void StripImport(benchmark::State& state) {
    const int records = int(state.range(0));
    std::vector<std::u16string> texts;
    texts.reserve(size_t(records));
    for (int i = 0; i < records; ++i) {
        std::u16string text(1, u'X');
        for (char digit : std::to_string(i + 1))
            text.push_back(char16_t(digit));
        texts.push_back(text);
    }
    for (auto _ : state) {
        TDContinuousStrip strip(9000);
        strip.InsertBlock(NewBlock(strip), -1);
        TDStripCellIterator cells(&strip);
        for (int i = 0; i < records; ++i) {
            if (cells.IsLast()) {
                const TDStripDescriptor last = cells.Current();
                const TDStripBlock* source = last.Block ? last.Block : strip.GetBlock(0);
                TDStripBlock* copy = TDStripBlock::Clone(source, &strip);
                copy->ClearContents();
                strip.InsertBlock(copy, -1);
                cells.Refresh();
            }
            if (!cells.Next())
                break;
            cells.Current().Cell->GetContent()->SetText(texts[size_t(i)].c_str());
        }
        benchmark::DoNotOptimize(strip.GetBlockCount());
    }
    state.SetItemsProcessed(state.iterations() * records);
}

BENCHMARK(StripImport)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
