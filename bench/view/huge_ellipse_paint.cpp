// The first paint of a drawing that holds one huge ellipse: a circle of 2 km whose top crosses a
// window of 1280 x 800 at 96 dpi, drawn through the screen engine at the zoom given (in percent).
// The engine walks only the runs of the outline near the window, so the cost follows the window,
// not the circle's 7.5 million pixels (750 million at 10 000 %). And an ellipse 2 km long and
// 10 micrometres high (a pixel at 2000 %) whose end lies in the middle of the window, beside a
// circle of 1 cm drawn there the same way.

#include "platform/surface/drawing_surface.h"
#include "view/screen_engine.h"

#include <benchmark/benchmark.h>

namespace {

void BM_HugeEllipseFirstPaint(benchmark::State& state) {
    platform::DrawingSurface surface(QSize(1280, 800));
    TDGraphicEngineScreen engine(&surface);
    engine.SetMarginX(0);
    engine.SetMarginY(0);
    engine.SetZoom(double(state.range(0)) / 100.0);
    const double radius = 2e9;
    const double top = engine.DeviceToWorldY(400);
    const double x = engine.DeviceToWorldX(640);
    for (auto _ : state)
        engine.DrawEllipse(TDMatEllipse{x, top + radius, radius, radius, 30}, false);
}
BENCHMARK(BM_HugeEllipseFirstPaint)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// An ellipse of the long radius given whose right end lies in the middle of the window.
void EllipseEndFirstPaint(benchmark::State& state, double radiusX, double radiusY) {
    platform::DrawingSurface surface(QSize(1280, 800));
    TDGraphicEngineScreen engine(&surface);
    engine.SetMarginX(0);
    engine.SetMarginY(0);
    engine.SetZoom(double(state.range(0)) / 100.0);
    const double x = engine.DeviceToWorldX(640), y = engine.DeviceToWorldY(400);
    for (auto _ : state)
        engine.DrawEllipse(TDMatEllipse{x - radiusX, y, radiusX, radiusY, 0}, false);
}

void BM_ThinEllipseEndFirstPaint(benchmark::State& state) {
    EllipseEndFirstPaint(state, 1e9, 10);
}
BENCHMARK(BM_ThinEllipseEndFirstPaint)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_SmallCircleFirstPaint(benchmark::State& state) {
    EllipseEndFirstPaint(state, 10000, 10000);
}
BENCHMARK(BM_SmallCircleFirstPaint)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace
