// One drag-preview step of the CAD editor (the previous copy of a 1,000-line group erased in xor
// mode and the moved copy drawn) against one raw QPainter pass over the same device-space lines.

#include "random_lines.h"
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

constexpr int kWidth = 1280, kHeight = 1024, kLines = 1000;
constexpr double kPageWidth = 300000, kPageHeight = 250000; // fits the client at 96 dpi

std::vector<WorldLine> Lines() {
    return RandomLines(kLines, 11, kPageWidth, kPageHeight);
}

struct EditorFixture {
    DrawingSurface surface{QSize(kWidth, kHeight)};
    TDVecModel model;
    TDVecView view{&surface};
    TRMVecEditCad editor;
    TDVecGroup group;
    EditorFixture() {
        model.SetTopLeft(TDMatPoint(0, 0));
        model.SetBottomRight(TDMatPoint(kPageWidth, kPageHeight));
        view.SetModel(&model);
        view.SetMarginX(10000);
        view.SetMarginY(10000);
        editor.SetModel(&model);
        editor.AddView(&view);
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
