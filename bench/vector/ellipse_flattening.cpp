// Flattening a circle of radius 2000 pixels with the midpoint walk, against a plain loop of
// std::sin and std::cos over the same number of points.

#include "vector/geometry_helpers.h"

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

} // namespace
