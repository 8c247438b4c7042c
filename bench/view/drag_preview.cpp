// One drag-preview step of the CAD editor (the previous copy of a 1,000-line group erased in xor
// mode and the moved copy drawn) against one raw QPainter pass over the same device-space lines.

#include "editor_page.h"
#include "vector/model/vec_group.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_line.h"
#include "view/vec_edit_cad.h"
#include "view/vector_view.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <vector>

using namespace platform;

namespace {

struct EditorFixture : EditorPage {
    TDVecGroup group;
    EditorFixture() {
        for (const WorldLine& l : Lines()) {
            auto* line = new TDVecLine();
            line->SetPoints(l.from, l.to);
            group.AddMember(line);
        }
        group.Update();
        view.Paint();
    }
};

void BM_DragPreviewStep(benchmark::State& state) {
    EditorFixture f;
    f.editor.ShowPreview(&f.group, true);
    double step = 500;
    for (auto _ : state) {
        f.group.Move(step, 0);
        step = -step;
        f.editor.ShowPreview(&f.group, true);
        benchmark::DoNotOptimize(f.surface.Image().constBits());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_PainterLinePass(benchmark::State& state) {
    EditorFixture f; // only for the same device transform
    TDGraphicEngineScreen& e = f.view.Engine();
    const std::vector<QLine> lines = DeviceLines(Lines(), e);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (auto _ : state) {
        PaintLines(image, lines);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

} // namespace

BENCHMARK(BM_DragPreviewStep);
BENCHMARK(BM_PainterLinePass);
