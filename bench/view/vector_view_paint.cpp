// A full repaint of the vector view holding 10,000 short lines (background, page, outline,
// objects, origin cross; no grid) against a raw QPainter loop that fills an image of the same
// size and draws the same lines in device pixels.

#include "random_lines.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_line.h"
#include "view/vector_view.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <vector>

using namespace platform;

namespace {

constexpr int kWidth = 1280, kHeight = 1024, kLines = 10000;
constexpr double kPageWidth = 300000, kPageHeight = 250000; // fits the client at 96 dpi

std::vector<WorldLine> Lines() {
    return RandomLines(kLines, 7, kPageWidth, kPageHeight);
}

struct ViewFixture {
    DrawingSurface surface{QSize(kWidth, kHeight)};
    TDVecModel model;
    TDVecView view{&surface};
    QRect dirty; // what the widget does with a report: unite it into its update area
    ViewFixture() {
        surface.SetUpdateHandler([this](const QRect& r) { dirty |= r; });
        model.SetTopLeft(TDMatPoint(0, 0));
        model.SetBottomRight(TDMatPoint(kPageWidth, kPageHeight));
        for (const WorldLine& l : Lines()) {
            auto* line = new TDVecLine();
            line->SetPoints(l.from, l.to);
            model.AddObject(line);
        }
        view.SetModel(&model);
        view.SetMarginX(10000);
        view.SetMarginY(10000);
        view.SetBackgroundColor(0xDFDFDF);
    }
};

void BM_VecViewFullRepaint(benchmark::State& state) {
    ViewFixture f;
    for (auto _ : state) {
        f.view.Paint();
        benchmark::DoNotOptimize(f.surface.Image().constBits());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_PainterLines(benchmark::State& state) {
    ViewFixture f; // only for the same device transform
    TDGraphicEngineScreen& e = f.view.Engine();
    const std::vector<QLine> lines = DeviceLines(Lines(), e);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        PaintLines(image, lines);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

} // namespace

BENCHMARK(BM_VecViewFullRepaint);
BENCHMARK(BM_PainterLines);
