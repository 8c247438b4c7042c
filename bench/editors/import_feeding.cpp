// Feeding imported records into a strip through the strip editor, as the strip window's import
// feeds it, against the text filter's own parse of the same file. The records are those the text
// filter hands back for the file's first column: its reader and its record maker on the host's
// heap. Each feeding starts from a strip of one block of 10 cells open in an editor, so the strip
// grows by empty copies of its last block to the end; the same feeding into a strip long enough
// already shows what setting the cells' texts alone takes. The feeding is one undo step of the
// editor: its journal snapshots the strip before and compares it after, as in the program.
//
// Both sides are timed alone, on the default heap: the editor with its strip is made and freed,
// and the filter's sheet made and freed, outside the timing. The rows are plain ASCII, or carry an
// umlaut in their first field. The paired benchmark times the feeding and the parse in turn,
// starting with the other one each iteration; its counter "ratio" is the feeding's time over the
// parse's.

#include "editors/import/import_feeding.h"
#include "editors/import/import_reading.h"
#include "editors/strips/strip_import_target.h"
#include "foundation/modules/import_host_services.h"
#include "marking/strips/continuous_strip.h"
#include "plugins/common/cell_grid.h"
#include "plugins/common/host_context.h"
#include "plugins/common/import_records.h"
#include "plugins/textfilter/delimited_text.h"

#include "offscreen_editor_form.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

// Rows of three fields, the first a terminal's label, with an umlaut or in ASCII only.
std::string SampleFile(int rows, bool umlauts) {
    const std::string label = umlauts ? "Kl\xC3\xA4mme " : "Klemme ";
    std::string text;
    for (int row = 0; row < rows; ++row)
        text += label + std::to_string(row + 1) + ";X" + std::to_string(row % 40) + ";24 V\r\n";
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

// The strip window's editor with a strip open.
struct StripWindow {
    OffscreenEditorForm form{800, 600};
    TDPtlStripEditor editor{&form};
};

// A strip of one block, or one long enough for all the records already.
std::unique_ptr<TDStrip> StripFor(const ImportRecordList& list, bool longEnough) {
    std::unique_ptr<TDStrip> strip = OneBlockStrip();
    for (int i = 1; longEnough && i <= list.count / 10; ++i)
        strip->InsertBlock(TDStripBlock::Clone(strip->GetBlock(0), strip.get()), -1);
    return strip;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// One feeding into a new strip, as the strip window's import applies the records; its time.
double TimedFeeding(const ImportRecordList& list, bool longEnough) {
    auto window = std::make_unique<StripWindow>();
    window->editor.SetDocument(StripFor(list, longEnough), nullptr);
    const auto started = std::chrono::steady_clock::now();
    {
        TDStripImportTarget target(window->editor);
        FeedStrip(&target, {}, &list);
    }
    benchmark::DoNotOptimize(window->editor.GetStrip()->GetBlockCount());
    return Seconds(started);
}

// One parse into a new sheet; its time.
double TimedParse(const std::string& file) {
    auto grid = std::make_unique<plugin::CellGrid>();
    const auto started = std::chrono::steady_clock::now();
    Parse(file, *grid);
    benchmark::DoNotOptimize(grid->RowCount());
    return Seconds(started);
}

// Arguments: rows, umlauts (0 or 1).
void FeedStripRuns(benchmark::State& state, bool longEnough) {
    const std::string file = SampleFile(int(state.range(0)), state.range(1) != 0);
    ImportRecordList* list = FilterRecords(file);
    for (auto _ : state)
        state.SetIterationTime(TimedFeeding(*list, longEnough));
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
    const std::string file = SampleFile(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
        state.SetIterationTime(TimedParse(file));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The feeding into a strip of one block against the parse of the same file, in turn.
void BM_FeedStripAgainstParse(benchmark::State& state) {
    const std::string file = SampleFile(int(state.range(0)), state.range(1) != 0);
    ImportRecordList* list = FilterRecords(file);
    double feeding = 0, parse = 0;
    bool feedingFirst = true;
    for (auto _ : state) {
        double fed = 0;
        if (feedingFirst)
            fed = TimedFeeding(*list, false);
        parse += TimedParse(file);
        if (!feedingFirst)
            fed = TimedFeeding(*list, false);
        feedingFirst = !feedingFirst;
        feeding += fed;
        state.SetIterationTime(fed);
    }
    const double n = double(state.iterations());
    if (n > 0 && parse > 0) {
        state.counters["feed_ms"] = feeding / n * 1e3;
        state.counters["parse_ms"] = parse / n * 1e3;
        state.counters["ratio"] = feeding / parse;
    }
    FreeImportRecords(&list);
}

void RowsAndKinds(benchmark::internal::Benchmark* b) {
    b->ArgNames({"rows", "umlauts"});
    for (int rows : {10000, 20000})
        for (int umlauts : {0, 1})
            b->Args({rows, umlauts});
    b->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_FeedStripAgainstParse)->Apply(RowsAndKinds)->Iterations(60);
BENCHMARK(BM_FeedStrip)->Apply(RowsAndKinds);
BENCHMARK(BM_FeedStripNoGrowth)->Apply(RowsAndKinds);
BENCHMARK(BM_FilterParse)->Apply(RowsAndKinds);

} // namespace
