// Flattening a circle of radius 2000 pixels with the midpoint walk, against a plain loop of
// std::sin and std::cos over the same number of points; and a click beside an ellipse of 100 m at
// 10 micrometres a pixel, which walks only the outline up to the click.

#include "mapping_engine.h"
#include "vector/geometry_helpers.h"
#include "vector/vec_ellipse.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

TDMatEllipse Circle() {
    TDMatEllipse e;
    e.CenterX = 5000;
    e.CenterY = 5000;
    e.RadiusX = e.RadiusY = 2000;
    e.Angle = 0;
    return e;
}

int PointCount() {
    TDObjArray<POINT> points;
    EllipseToPolyline(Circle(), &points);
    return points.GetCount();
}

void BM_EllipseToPolyline(benchmark::State& state) {
    const TDMatEllipse e = Circle();
    int count = 0;
    for (auto _ : state) {
        TDObjArray<POINT> points;
        EllipseToPolyline(e, &points);
        count = points.GetCount();
        benchmark::DoNotOptimize(points.GetItem(0));
    }
    state.counters["points"] = count;
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}
BENCHMARK(BM_EllipseToPolyline);

void BM_SinCosLoop(benchmark::State& state) {
    const int count = PointCount();
    const TDMatEllipse e = Circle();
    for (auto _ : state) {
        TDObjArray<POINT> points;
        POINT* out = points.AppendSlots(count);
        for (int i = 0; i < count; ++i) {
            const double t = 6.283185307179586 * i / count;
            out[i] = POINT{int32_t(e.CenterX + e.RadiusX * std::cos(t)),
                           int32_t(e.CenterY + e.RadiusY * std::sin(t))};
        }
        benchmark::DoNotOptimize(points.GetItem(0));
    }
    state.counters["points"] = count;
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}
BENCHMARK(BM_SinCosLoop);

// Clicks two pixels outside the ring of a turned 100 m by 50 m ellipse, at points round it.
void BM_HugeEllipseHitTest(benchmark::State& state) {
    TDVecEllipse ellipse;
    ellipse.SetGeometry(TDMatEllipse{0, 0, 1e8, 5e7, 30});
    MappingEngine engine(10.0);
    constexpr int kProbes = 16;
    size_t probe = 0;
    for (auto _ : state) {
        const double a = 6.283185307179586 * double(probe++ % kProbes) / kProbes;
        const double c = std::cos(a) * (1e8 + 20), s = std::sin(a) * (5e7 + 20);
        const double turn = 30 * 0.017453292519943295;
        const double x = std::cos(turn) * c + std::sin(turn) * s;
        const double y = -std::sin(turn) * c + std::cos(turn) * s;
        benchmark::DoNotOptimize(ellipse.HitTest(&engine, x, y, 5));
    }
}
BENCHMARK(BM_HugeEllipseHitTest)->Unit(benchmark::kMillisecond);

} // namespace
