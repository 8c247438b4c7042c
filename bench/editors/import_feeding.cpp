// Feeding imported records into a strip, against the text filter's own parse of the same file.
// The records are those the text filter hands back for the file's first column: its reader and
// its record maker on the host's heap. Each feeding starts from a strip of one block of 10 cells,
// so the strip grows by empty copies of its last block to the end; the same feeding into a strip
// long enough already shows what setting the cells' texts alone takes.
//
// Both sides are timed alone: the strip is made and freed, and the filter's sheet freed, outside
// the timing. The heap keeps what is freed for reuse, as a program's heap that has held documents
// before does, instead of handing it back to the system after each run: otherwise whether a run
// pays for the system's fresh zeroed pages turns on where the last block freed happened to lie,
// and the figures scatter by half.

#include "editors/import/import_feeding.h"
#include "editors/import/import_reading.h"
#include "foundation/modules/import_host_services.h"
#include "marking/strips/continuous_strip.h"
#include "plugins/common/cell_grid.h"
#include "plugins/common/host_context.h"
#include "plugins/common/import_records.h"
#include "plugins/textfilter/delimited_text.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <malloc.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

const bool kHeapKept = [] {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    return true;
}();

// Freeing leaves part of its work to the next large allocation, when the heap merges the small
// blocks freed; asking for one here does that work in the set-up that freed them.
void SettleHeap() {
    void* large = std::malloc(1 << 20);
    benchmark::DoNotOptimize(large);
    std::free(large);
}

// Rows of three fields, the first a terminal's label with a character outside ASCII.
std::string SampleFile(int rows) {
    std::string text;
    for (int row = 0; row < rows; ++row)
        text += "Kl\xC3\xA4mme " + std::to_string(row + 1) + ";X" + std::to_string(row % 40) +
                ";24 V\r\n";
    return text;
}

void Parse(const std::string& file, plugin::CellGrid& grid) {
    textfilter::ReadDelimitedText(reinterpret_cast<const uint8_t*>(file.data()), file.size(), ';',
                                  grid);
}

// The filter's records for the first column of the file.
ImportRecordList* FilterRecords(const std::string& file) {
    plugin::CellGrid grid;
    Parse(file, grid);
    std::vector<std::u16string> entries;
    for (int32_t row = 0; row < grid.RowCount(); ++row) {
        std::string_view cell = grid.Cell(row, 0);
        entries.push_back(QString::fromUtf8(cell.data(), qsizetype(cell.size())).toStdU16String());
    }
    ImportHostData host{};
    host.services = GetImportHostServices();
    plugin::SetHostData(host);
    auto* list =
        static_cast<ImportRecordList*>(GetImportHostServices()->MemAlloc(sizeof(ImportRecordList)));
    plugin::MakeImportRecords(entries, host, list);
    return list;
}

std::unique_ptr<TDStrip> OneBlockStrip() {
    auto strip = std::make_unique<TDContinuousStrip>(12000);
    auto* block = TDStripBlock::New(strip.get(), 500, 5, 5200);
    for (int r = 0; r < 2; ++r) {
        auto* row = TDStripRow::New(strip.get(), 6000, 100, 100);
        for (int c = 0; c < 5; ++c)
            row->AddCell(TDStripCell::NewWithOffsets(strip.get(), 5000, 100, 100));
        block->AddRow(row);
    }
    strip->InsertBlock(block, -1);
    return strip;
}

class StripEditor : public TDImportStripTarget {
public:
    TDStrip* strip = nullptr;
    void BeginImportStep() override {}
    void EndImportStep() override {}
    TDStrip* GetStrip() override { return strip; }
    void Invalidate() override {}
};

// The records into a strip of one block, or into one long enough for all of them already.
void FeedStripRuns(benchmark::State& state, bool longEnough) {
    const std::string file = SampleFile(int(state.range(0)));
    ImportRecordList* list = FilterRecords(file);
    StripEditor editor;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TDStrip> strip = OneBlockStrip();
        for (int i = 1; longEnough && i <= list->count / 10; ++i)
            strip->InsertBlock(TDStripBlock::Clone(strip->GetBlock(0), strip.get()), -1);
        editor.strip = strip.get();
        state.ResumeTiming();
        FeedStrip(&editor, {}, list);
        benchmark::DoNotOptimize(strip->GetBlockCount());
        state.PauseTiming();
        strip.reset();
        SettleHeap();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * list->count);
    FreeImportRecords(&list);
}

void BM_FeedStrip(benchmark::State& state) {
    FeedStripRuns(state, false);
}

void BM_FeedStripNoGrowth(benchmark::State& state) {
    FeedStripRuns(state, true);
}

void BM_FilterParse(benchmark::State& state) {
    const std::string file = SampleFile(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = std::make_unique<plugin::CellGrid>();
        state.ResumeTiming();
        Parse(file, *grid);
        benchmark::DoNotOptimize(grid->RowCount());
        state.PauseTiming();
        grid.reset();
        SettleHeap();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_FeedStrip)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FeedStripNoGrowth)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterParse)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
