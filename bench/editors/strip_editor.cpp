// The strip editor: filling a continuous strip by numbering (the time per cell should not grow
// with the strip; the counter "faults" gives the fresh pages a run took; a paired benchmark
// numbers a strip and one of half its cells in turn, and its counter "ratio" is the median time of
// the one over the other's; another numbers each size in a process of its own, so that no earlier
// size has warmed the heap), and the full repaint of a strip of 1000 blocks against a plain
// QPainter loop that outlines and fills the same cell rectangles.

#include "fresh_process.h"
#include "offscreen_editor_form.h"
#include "page_faults.h"
#include "run_times.h"

#include "editors/strips/strip_editor.h"
#include "foundation/documents/undo_redo_buffer.h"
#include "foundation/persistence/font_selection.h"
#include "marking/strips/continuous_strip.h"
#include "marking/strips/strip.h"
#include "platform/input/input_codes.h"

#include <benchmark/benchmark.h>

#include <QPainter>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCellsPerBlock = 10;

// Blocks of one row of ten cells, 6 mm wide and 9 mm high.
std::unique_ptr<TDStrip> MakeStrip(int blocks) {
    auto* strip = TDContinuousStrip::New(9000);
    for (int b = 0; b < blocks; ++b) {
        auto* block = TDStripBlock::New(strip, 2000, kCellsPerBlock, 6000);
        auto* row = TDStripRow::New(strip, 9000);
        for (int c = 0; c < kCellsPerBlock; ++c)
            row->AddCell(TDStripCell::New(strip, 6000));
        block->AddRow(row);
        strip->InsertBlock(block, -1);
    }
    return std::unique_ptr<TDStrip>(strip);
}

TDStripTextRun Numbers(int count) {
    return [count](const TDStripTextSink& sink) {
        char16_t text[16];
        for (int i = 1; i <= count; ++i) {
            const std::string digits = std::to_string(i);
            text[0] = u'X';
            size_t n = 0;
            for (; n < digits.size(); ++n)
                text[n + 1] = char16_t(digits[n]);
            text[n + 1] = 0;
            if (!sink(i, text))
                return;
        }
    };
}

struct NumberedEditor {
    OffscreenEditorForm form{800, 600};
    TDPtlStripEditor editor{&form};
};

// One numbering of a new strip of the cells on the default heap; its time. Making and dropping
// the strip and its editor are not timed.
double TimedNumbering(int cells, TimedPageFaults& faults) {
    auto e = std::make_unique<NumberedEditor>();
    e->editor.SetDocument(MakeStrip(cells / kCellsPerBlock), nullptr);
    const auto started = std::chrono::steady_clock::now();
    faults.Start();
    e->editor.DistributeText(Numbers(cells), false, TDFontSelection());
    faults.Stop();
    benchmark::DoNotOptimize(e->editor.GetStrip());
    return bench_times::SecondsSince(started);
}

// The bytes a cell takes in memory (the cell's block of its pool, with its content in it) and in
// the undo snapshot of a strip of 40,000 cells, empty as the numbering finds them and numbered as
// it leaves them.
void ReportCellBytes(benchmark::State& state) {
    constexpr int kCells = 40000;
    constexpr size_t kAlignment = alignof(TDStripCell);
    state.counters["cell_bytes"] =
        double((sizeof(TDStripCell) + kAlignment - 1) & ~(kAlignment - 1));
    auto e = std::make_unique<NumberedEditor>();
    e->editor.SetDocument(MakeStrip(kCells / kCellsPerBlock), nullptr);
    TDPtlUndoRedoBuffer snapshots(1);
    const auto perCell = [&] {
        TDPtlUndoRedoBuffer::TDUndoEntry entry = snapshots.TakeSnapshot(e->editor.GetStrip());
        TDPtlUndoRedoBuffer::ReleaseBlock(entry.buffer);
        return double(entry.size) / kCells;
    };
    state.counters["snapshot_bytes_empty"] = perCell();
    e->editor.DistributeText(Numbers(kCells), false, TDFontSelection());
    state.counters["snapshot_bytes_numbered"] = perCell();
}

// Numbering 10,000, 20,000 and 40,000 cells, each in a child process forked from a heap that has
// numbered nothing yet, in a rotating order; the iteration's time is the largest size's. The
// counters give each size's median and, for each doubling, the lowest, median and highest ratio
// of the rounds and the ratio of the two sizes' medians, and the bytes a cell takes.
void BM_NumberStripCellsInFreshProcesses(benchmark::State& state) {
    constexpr int kSizes[3] = {10000, 20000, 40000};
    std::vector<double> times[3], doubling[2];
    int round = 0;
    for (auto _ : state) {
        double seconds[3] = {};
        for (int k = 0; k < 3; ++k) {
            const int size = (round + k) % 3;
            seconds[size] = bench_fresh::TimedInChild([&] {
                TimedPageFaults faults;
                return TimedNumbering(kSizes[size], faults);
            });
        }
        ++round;
        if (seconds[0] <= 0 || seconds[1] <= 0 || seconds[2] <= 0) {
            state.SkipWithError("a child failed");
            return;
        }
        for (int size = 0; size < 3; ++size)
            times[size].push_back(seconds[size]);
        doubling[0].push_back(seconds[1] / seconds[0]);
        doubling[1].push_back(seconds[2] / seconds[1]);
        state.SetIterationTime(seconds[2]);
    }
    const char* const names[3] = {"10k_ms", "20k_ms", "40k_ms"};
    for (int size = 0; size < 3; ++size)
        state.counters[names[size]] = bench_times::Median(times[size]) * 1e3;
    const char* const ratios[2] = {"20k/10k", "40k/20k"};
    for (int d = 0; d < 2; ++d) {
        const auto [low, high] = std::minmax_element(doubling[d].begin(), doubling[d].end());
        state.counters[std::string(ratios[d]) + "_min"] = *low;
        state.counters[std::string(ratios[d]) + "_med"] = bench_times::Median(doubling[d]);
        state.counters[std::string(ratios[d]) + "_max"] = *high;
        state.counters[std::string(ratios[d]) + "_of_medians"] =
            bench_times::Median(times[d + 1]) / bench_times::Median(times[d]);
    }
    ReportCellBytes(state);
}
// First, so that the parent's heap has numbered nothing when the children are forked.
BENCHMARK(BM_NumberStripCellsInFreshProcesses)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(21);

// Numbering every cell of a strip of range(0) cells, nothing marked. Making and dropping the
// strip is not timed.
void BM_NumberStripCells(benchmark::State& state) {
    const int cells = int(state.range(0));
    std::unique_ptr<NumberedEditor> e;
    TimedPageFaults faults;
    for (auto _ : state) {
        state.PauseTiming();
        e.reset();
        e = std::make_unique<NumberedEditor>();
        e->editor.SetDocument(MakeStrip(cells / kCellsPerBlock), nullptr);
        state.ResumeTiming();
        faults.Start();
        e->editor.DistributeText(Numbers(cells), false, TDFontSelection());
        faults.Stop();
        benchmark::DoNotOptimize(e->editor.GetStrip());
    }
    faults.Report(state);
    state.SetItemsProcessed(state.iterations() * cells);
}
BENCHMARK(BM_NumberStripCells)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

// Numbering range(0) cells against half as many, in turn, the other one first each iteration;
// the iteration's time is the larger strip's.
void BM_NumberStripCellsAgainstHalf(benchmark::State& state) {
    const int cells = int(state.range(0));
    std::vector<double> larger, smaller;
    TimedPageFaults faults, halfFaults;
    bool largerFirst = true;
    for (auto _ : state) {
        double large = 0;
        if (largerFirst)
            large = TimedNumbering(cells, faults);
        smaller.push_back(TimedNumbering(cells / 2, halfFaults));
        if (!largerFirst)
            large = TimedNumbering(cells, faults);
        largerFirst = !largerFirst;
        larger.push_back(large);
        state.SetIterationTime(large);
    }
    const double half = bench_times::Median(smaller);
    if (half > 0) {
        state.counters["median_ms"] = bench_times::Median(larger) * 1e3;
        state.counters["half_median_ms"] = half * 1e3;
        state.counters["ratio"] = bench_times::Median(larger) / half;
    }
    faults.Report(state);
    state.counters["half_faults"] = state.counters["faults"];
    halfFaults.Report(state);
    std::swap(state.counters["faults"], state.counters["half_faults"]);
}
BENCHMARK(BM_NumberStripCellsAgainstHalf)
    ->Arg(20000)
    ->Arg(40000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

// Numbering from the first cell of a one-block strip that grows block by block to range(0) cells.
void BM_NumberAppendingBlocks(benchmark::State& state) {
    const int cells = int(state.range(0));
    std::unique_ptr<NumberedEditor> e;
    for (auto _ : state) {
        state.PauseTiming();
        e.reset();
        e = std::make_unique<NumberedEditor>();
        e->editor.SetDocument(MakeStrip(1), nullptr);
        TDStripIndices first;
        first.InitCell(0, 0, 0);
        e->editor.SetCellMarked(first, TDPtlStripEditor::kMark);
        state.ResumeTiming();
        e->editor.DistributeText(Numbers(cells), true, TDFontSelection());
        benchmark::DoNotOptimize(e->editor.GetStrip());
    }
    state.SetItemsProcessed(state.iterations() * cells);
}
BENCHMARK(BM_NumberAppendingBlocks)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// A character typed into a cell of a strip of 100,000 cells, as the window hands it to the
// editor, and written back as its own undo step, as the window's commit of a pending edit does:
// the journal snapshots the strip and compares it after the write-back. A backspace written back
// the same way, not timed, takes the character out again. Argument: the cell's index in reading
// order.
void BM_TypeCharacterInStripOf100000Cells(benchmark::State& state) {
    constexpr int kCells = 100000;
    NumberedEditor e;
    e.editor.SetDocument(MakeStrip(kCells / kCellsPerBlock), nullptr);
    const int index = int(state.range(0));
    TDStripIndices cell;
    cell.InitCell(index / kCellsPerBlock, 0, index % kCellsPerBlock);
    e.editor.SetCellMarked(cell, TDPtlStripEditor::kMark);
    e.editor.SetEditMode(TDPtlStripEditor::kModeTextEdit);
    bool handled = false, popup = false;
    for (auto _ : state) {
        e.editor.KeyChar(u'7', handled);
        e.editor.CommitPendingEdit();
        state.PauseTiming();
        e.editor.KeyDown(platform::VK_BACK, 0, popup);
        e.editor.CommitPendingEdit();
        state.ResumeTiming();
    }
    state.counters["steps"] = e.editor.GetUndoBuffer().GetIndex();
}
BENCHMARK(BM_TypeCharacterInStripOf100000Cells)->Arg(0)->Arg(99999)->Unit(benchmark::kMillisecond);

struct PaintedStrip {
    OffscreenEditorForm form{1200, 900};
    TDPtlStripEditor editor{&form};
    std::vector<QRect> cells;
    // zoom 0: the whole strip in the window.
    explicit PaintedStrip(int32_t zoom) {
        editor.SetDocument(MakeStrip(1000), nullptr);
        if (zoom > 0)
            editor.SetZoom(zoom, nullptr);
        else
            editor.ZoomToFit();
        const TDStrip* strip = editor.GetStrip();
        for (int b = 0; b < strip->GetBlockCount(); ++b)
            for (int c = 0; c < kCellsPerBlock; ++c) {
                TDStripIndices place;
                place.InitCell(b, 0, c);
                const TDRect r = editor.GetView().DocToDeviceRect(strip->GetCellRect(place, false));
                cells.emplace_back(r.X, r.Y, r.Width, r.Height);
            }
    }
};

// Argument: the zoom, 0 for the whole strip in the window.
void BM_PaintStrip1000Blocks(benchmark::State& state) {
    PaintedStrip p(int32_t(state.range(0)));
    for (auto _ : state) {
        p.editor.Paint();
        benchmark::DoNotOptimize(p.form.surface.Image().constBits());
    }
}
BENCHMARK(BM_PaintStrip1000Blocks)->Arg(0)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

// The baseline: one painter outlines and fills every cell rectangle.
void BM_RawPainterCells(benchmark::State& state) {
    PaintedStrip p(int32_t(state.range(0)));
    QImage image(1200, 900, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(image.rect(), QColor(0xCF, 0xCF, 0xCF));
        painter.setPen(QColor(0xAA, 0xAA, 0xAA));
        painter.setBrush(Qt::white);
        for (const QRect& cell : p.cells)
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RawPainterCells)->Arg(0)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
