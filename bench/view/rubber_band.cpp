// One pointer move of the default tool's rubber band (pressed on an empty spot beside the page,
// the band erased in xor mode and drawn to the new position) over a drawing of 10,000 lines,
// against the same step over 1,000 lines: the band's cost should not grow with the drawing. The
// runs are paired: each iteration makes one step on each drawing, in alternating order; the
// iteration's time is the large drawing's, the counters give both means and their ratio.

#include "editor_page.h"
#include "platform/input_codes.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_line.h"
#include "view/operations/operation_manager.h"
#include "view/operations/tool_ids.h"
#include "view/vec_edit_cad.h"
#include "view/vector_view.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace platform;

namespace {

constexpr double kPressX = -5000, kPressY = -5000; // in the margin left of and above the page

// The lines on the page, none selected, the select tool current and its band begun.
struct BandFixture : EditorPage {
    std::unique_ptr<TDViewOperationManager> manager;
    double x = 150000;
    explicit BandFixture(int lines) {
        for (const WorldLine& l : RandomLines(lines, 11, kPageWidth, kPageHeight)) {
            auto* line = new TDVecLine();
            line->SetPoints(l.from, l.to);
            model.AddObject(line);
        }
        manager = std::make_unique<TDViewOperationManager>(&model, &editor);
        manager->SetSelectedToolId(kToolSelectMoveNodeObject);
        manager->SetOperation(kToolSelectMoveNodeObject);
        view.Paint();
        editor.MouseDown(&view, Qt::LeftButton, kStateLeft, kPressX, kPressY);
        editor.MouseMove(&view, kStateLeft, x, 120000);
    }
    ~BandFixture() { editor.MouseUp(&view, Qt::LeftButton, 0, kPressX, kPressY); }
    // One move of the pointer; the seconds it took.
    double Step() {
        x = x == 150000 ? 150500 : 150000;
        const auto started = std::chrono::steady_clock::now();
        editor.MouseMove(&view, kStateLeft, x, 120000);
        benchmark::DoNotOptimize(surface.Image().constBits());
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
};

void BM_RubberBandStepTenThousandAgainstOneThousand(benchmark::State& state) {
    BandFixture small(1000), large(10000);
    double smallTime = 0, largeTime = 0;
    bool largeFirst = true;
    for (auto _ : state) {
        double times[2] = {};
        for (int i = 0; i < 2; ++i) {
            if ((i == 0) == largeFirst)
                times[0] = large.Step();
            else
                times[1] = small.Step();
        }
        largeFirst = !largeFirst;
        state.SetIterationTime(times[0]);
        largeTime += times[0];
        smallTime += times[1];
    }
    const double n = double(state.iterations());
    if (n > 0 && smallTime > 0) {
        state.counters["large_us"] = largeTime / n * 1e6;
        state.counters["small_us"] = smallTime / n * 1e6;
        state.counters["ratio"] = largeTime / smallTime;
    }
}
BENCHMARK(BM_RubberBandStepTenThousandAgainstOneThousand)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000);

} // namespace
