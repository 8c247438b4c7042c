// The strip editor: filling a continuous strip by numbering (the time per cell should not grow
// with the strip; the counter "faults" gives the fresh pages a run took; a paired benchmark
// numbers a strip and one of half its cells in turn, and its counter "ratio" is the median time of
// the one over the other's), and the full repaint of a
// strip of 1000 blocks against a plain QPainter loop that outlines and fills the same cell
// rectangles.

#include "offscreen_editor_form.h"
#include "page_faults.h"

#include "editors/strips/strip_editor.h"
#include "foundation/persistence/font_selection.h"
#include "marking/strips/continuous_strip.h"
#include "marking/strips/strip.h"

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
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

double Median(std::vector<double> times) {
    if (times.empty())
        return 0;
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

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
    const double half = Median(smaller);
    if (half > 0) {
        state.counters["median_ms"] = Median(larger) * 1e3;
        state.counters["half_median_ms"] = half * 1e3;
        state.counters["ratio"] = Median(larger) / half;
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
