// Moving one line of a drawing of 100,000 lines by dragging it under the select-and-move tool, as
// the drawing window hands the editor the press, the moves and the release: the first line drawn
// against the last. The drag is one undo step: the journal snapshots the drawing at the press and
// compares it with the snapshot at the release, so its cost should not depend on where the line
// lies in the drawing's list. The paired benchmark moves the first and the last line in turn; its
// counter "ratio" is the median time of the first's over the last's.

#include "offscreen_editor_form.h"
#include "run_times.h"

#include "editors/vector/vector_editor.h"
#include "platform/input/input_codes.h"
#include "platform/surface/drawing_surface.h"
#include "vector/model/vec_document.h"
#include "vector/shapes/vec_line.h"
#include "view/operations/tool_ids.h"
#include "view/vec_view_input.h"
#include "view/vector_view.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kLines = 100000;
constexpr int kColumns = 400;
constexpr int32_t kPitch = 10000; // one line in each square of 10 mm, 6 mm long

// The vector window around the editor: a 400 by 300 pixel view that paints nothing itself.
class VectorWindow : public TDVectorEditorHost, public OffscreenEditorForm {
public:
    VectorWindow() : OffscreenEditorForm(400, 300) {}
    TDVecView& GetVectorView() override { return view; }
    void RepaintView() override {}
    void OperationVariablesChanged() override {}
    void ToolStartedOrEnding() override {}
    void ContextMenuRequested() override {}

    TDVecView view{&surface};
};

TDMatPoint LineStart(int index) {
    return TDMatPoint((index % kColumns) * kPitch + 2000, (index / kColumns) * kPitch + 3000);
}

// A drawing of the lines, opened under the select-and-move tool as the main window opens one.
struct Drawing {
    VectorWindow window;
    TDPtlVectorEditor editor{&window, window, 20};

    Drawing() {
        const int rows = kLines / kColumns;
        auto* drawing =
            new TDVecDocument(TDMatPoint(0, 0), TDMatPoint(kColumns * kPitch, rows * kPitch));
        for (int i = 0; i < kLines; ++i) {
            auto* line = new TDVecLine();
            const TDMatPoint start = LineStart(i);
            line->SetPoints(start, TDMatPoint(start.X + 6000, start.Y));
            drawing->GetModel()->AddObject(line);
        }
        editor.GetViewInput()->AddView(&window.view);
        editor.SetDocument(std::unique_ptr<TDVecDocument>(drawing));
        editor.SetSelectedToolId(kToolSelectMoveNodeObject);
        editor.SetOperation(kToolSelectMoveNodeObject);
    }

    // A press on the line's middle, four moves of 1 mm down and the release there (back up the
    // next time, so the line stays in its square).
    void DragLine(int index, bool down) {
        const TDMatPoint start = LineStart(index);
        const double x = start.X + 3000;
        const double y = start.Y + (down ? 0 : 4000);
        const double step = down ? 1000 : -1000;
        TDVecViewInput* cad = editor.GetViewInput();
        cad->MouseDown(&window.view, Qt::LeftButton, platform::kStateLeft, x, y);
        for (int i = 1; i <= 4; ++i)
            cad->MouseMove(&window.view, platform::kStateLeft, x, y + step * i);
        cad->MouseUp(&window.view, Qt::LeftButton, 0, x, y + step * 4);
    }
};

double TimedDrag(Drawing& drawing, int index, bool down) {
    const auto started = std::chrono::steady_clock::now();
    drawing.DragLine(index, down);
    return bench_times::SecondsSince(started);
}

// Argument: the line's index in the drawing's list.
void BM_DragOneOf100000Lines(benchmark::State& state) {
    Drawing drawing;
    const int index = int(state.range(0));
    bool down = true;
    for (auto _ : state) {
        state.SetIterationTime(TimedDrag(drawing, index, down));
        down = !down;
    }
    state.counters["steps"] = drawing.editor.GetUndoBuffer().GetIndex();
}
BENCHMARK(BM_DragOneOf100000Lines)
    ->Arg(0)
    ->Arg(kLines - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The first line and the last in turn, the other one first each iteration; the iteration's
// time is the first line's.
void BM_DragFirstAgainstLastLine(benchmark::State& state) {
    Drawing drawing;
    std::vector<double> first, last;
    bool down = true, firstFirst = true;
    for (auto _ : state) {
        double one = 0;
        if (firstFirst)
            one = TimedDrag(drawing, 0, down);
        last.push_back(TimedDrag(drawing, kLines - 1, down));
        if (!firstFirst)
            one = TimedDrag(drawing, 0, down);
        first.push_back(one);
        firstFirst = !firstFirst;
        down = !down;
        state.SetIterationTime(one);
    }
    state.counters["first_ms"] = bench_times::Median(first) * 1e3;
    state.counters["last_ms"] = bench_times::Median(last) * 1e3;
    if (bench_times::Median(last) > 0)
        state.counters["ratio"] = bench_times::Median(first) / bench_times::Median(last);
}
BENCHMARK(BM_DragFirstAgainstLastLine)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

} // namespace
