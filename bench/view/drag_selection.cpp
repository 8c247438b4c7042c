// One step of dragging 1,000 selected lines with the default tool through the CAD editor (the
// tool moves its copy of the selection, erases the copies where they were and draws them where
// they went) against one raw QPainter pass over the same device-space lines.

#include "editor_page.h"
#include "platform/input/input_codes.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_line.h"
#include "view/operations/operation_manager.h"
#include "view/operations/tool_ids.h"
#include "view/vec_edit_cad.h"
#include "view/vector_view.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <vector>

using namespace platform;

namespace {

struct DragFixture : EditorPage {
    TDViewOperationManager* manager = nullptr;
    TDMatPoint press;
    DragFixture() {
        const std::vector<WorldLine> lines = Lines();
        for (const WorldLine& l : lines) {
            auto* line = new TDVecLine();
            line->SetPoints(l.from, l.to);
            model.AddObject(line);
        }
        model.SelectAll();
        manager = new TDViewOperationManager(&model, &editor);
        manager->SetSelectedToolId(kToolSelectMoveNodeObject);
        manager->SetOperation(kToolSelectMoveNodeObject);
        view.Paint();
        // Press on the last line's start and drag past the drag distance, so that every step
        // of the benchmark moves and draws the preview.
        press = lines.back().from;
        editor.MouseDown(&view, Qt::LeftButton, kStateLeft, press.X, press.Y);
        editor.MouseMove(&view, kStateLeft, press.X + 5000, press.Y);
    }
    ~DragFixture() {
        editor.MouseUp(&view, Qt::LeftButton, 0, press.X + 5000, press.Y);
        delete manager;
    }
};

void BM_DragSelectionStep(benchmark::State& state) {
    DragFixture f;
    double x = f.press.X + 5000;
    double step = 500;
    for (auto _ : state) {
        x += step;
        step = -step;
        f.editor.MouseMove(&f.view, kStateLeft, x, f.press.Y);
        benchmark::DoNotOptimize(f.surface.Image().constBits());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_PainterLinePass(benchmark::State& state) {
    DragFixture f; // only for the same device transform
    const std::vector<QLine> lines = DeviceLines(Lines(), f.view.Engine());
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (auto _ : state) {
        PaintLines(image, lines);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

} // namespace

BENCHMARK(BM_DragSelectionStep);
BENCHMARK(BM_PainterLinePass);
