// Flattening a circle of radius 2000 pixels with the midpoint walk, against a plain loop of
// std::sin and std::cos over the same number of points; and clicks beside ellipses of 10 m radius
// (the outline walked up to the click) and 100 m (the distance from the ring) at 10 micrometres a
// pixel; and the runs in a window of 1920 x 1080 of an ellipse kilometres long at 2000 % (the
// pixels of its long radius given) that is a micrometre, one pixel or four pixels high.

#include "mapping_engine.h"
#include "vector/geometry/ellipse_runs.h"
#include "vector/geometry/geometry_helpers.h"
#include "vector/shapes/vec_ellipse.h"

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

// Clicks two pixels outside the ring of a turned ellipse whose long radius is the metres given and
// whose short one is half that, at points round it.
void BM_HugeEllipseHitTest(benchmark::State& state) {
    const double length = 1e6 * double(state.range(0));
    TDVecEllipse ellipse;
    ellipse.SetGeometry(TDMatEllipse{0, 0, length, length / 2, 30});
    MappingEngine engine(10.0);
    constexpr int kProbes = 16;
    size_t probe = 0;
    for (auto _ : state) {
        const double a = 6.283185307179586 * double(probe++ % kProbes) / kProbes;
        const double c = std::cos(a) * (length + 20), s = std::sin(a) * (length / 2 + 20);
        const double turn = 30 * 0.017453292519943295;
        const double x = std::cos(turn) * c + std::sin(turn) * s;
        const double y = -std::sin(turn) * c + std::cos(turn) * s;
        benchmark::DoNotOptimize(ellipse.HitTest(&engine, x, y, 5));
    }
}
BENCHMARK(BM_HugeEllipseHitTest)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_FlatEllipseRunsInWindow(benchmark::State& state) {
    const TDMatEllipse e{960, 540, double(state.range(1)), double(state.range(0)), 0};
    const RECT window{0, 0, 1920, 1080};
    int points = 0;
    for (auto _ : state) {
        points = 0;
        EllipseRunsNearRect(e, window, 1, [&](const POINT*, int count) { points += count; });
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = points;
}
BENCHMARK(BM_FlatEllipseRunsInWindow)
    ->Args({0, 76000000})
    ->Args({1, 10000000})
    ->Args({4, 76000000})
    ->Unit(benchmark::kMicrosecond);

} // namespace
