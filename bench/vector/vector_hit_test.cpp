// Hit-testing a point against a drawing of 100,000 lines and polygons, the first hit searched from
// the top, against a bare loop over the same objects' bounding rectangles.

#include "mapping_engine.h"
#include "vector/vec_line.h"
#include "vector/vec_polygon.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kObjects = 100000;
constexpr int32_t kTolerance = 5;
constexpr double kScale = 10.0; // micrometres a pixel

struct Drawing {
    std::vector<std::unique_ptr<TDVecObject>> objects;
    std::vector<TDMatQuad> boxes; // the same objects' frames, taken once
    std::vector<TDMatPoint> probes;

    Drawing() {
        std::mt19937 random(42);
        std::uniform_real_distribution<double> where(0.0, 300000.0); // a 300 mm square
        std::uniform_real_distribution<double> size(-2000.0, 2000.0);
        for (int i = 0; i < kObjects; ++i) {
            const TDMatPoint start(where(random), where(random));
            if (i % 2 == 0) {
                auto line = std::make_unique<TDVecLine>();
                line->SetPoints(start, TDMatPoint(start.X + size(random), start.Y + size(random)));
                objects.push_back(std::move(line));
            } else {
                auto polygon = std::make_unique<TDVecPolygon>();
                TDMatPoint p = start;
                for (int k = 0; k < 4; ++k) {
                    polygon->AddPoint(p);
                    p = TDMatPoint(p.X + size(random), p.Y + size(random));
                }
                objects.push_back(std::move(polygon));
            }
            boxes.push_back(objects.back()->GetBoundingCorners());
        }
        for (int i = 0; i < 64; ++i)
            probes.emplace_back(where(random), where(random));
    }
};

const Drawing& TheDrawing() {
    static const Drawing drawing;
    return drawing;
}

void BM_HitTestFromTheTop(benchmark::State& state) {
    const Drawing& d = TheDrawing();
    MappingEngine engine(kScale);
    size_t probe = 0;
    for (auto _ : state) {
        const TDMatPoint& p = d.probes[probe++ % d.probes.size()];
        int found = -1;
        for (int i = kObjects - 1; i >= 0; --i)
            if (d.objects[size_t(i)]->HitTest(&engine, p.X, p.Y, kTolerance)) {
                found = i;
                break;
            }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjects);
}
BENCHMARK(BM_HitTestFromTheTop);

// The first frame from the top that holds the point, widened by the tolerance.
template <typename Frame> int FirstFrameHit(const TDMatPoint& p, Frame frameOf) {
    const double slack = kTolerance * kScale;
    for (int i = kObjects - 1; i >= 0; --i) {
        const TDMatQuad q = frameOf(i);
        const double minX = q.P1.X < q.P3.X ? q.P1.X : q.P3.X;
        const double maxX = q.P1.X < q.P3.X ? q.P3.X : q.P1.X;
        const double minY = q.P1.Y < q.P3.Y ? q.P1.Y : q.P3.Y;
        const double maxY = q.P1.Y < q.P3.Y ? q.P3.Y : q.P1.Y;
        if (p.X >= minX - slack && p.X <= maxX + slack && p.Y >= minY - slack &&
            p.Y <= maxY + slack)
            return i;
    }
    return -1;
}

// The bare loop: the point against each frame, the frames taken once beforehand.
void BM_BoundingRectLoop(benchmark::State& state) {
    const Drawing& d = TheDrawing();
    size_t probe = 0;
    for (auto _ : state) {
        const TDMatPoint& p = d.probes[probe++ % d.probes.size()];
        benchmark::DoNotOptimize(FirstFrameHit(p, [&](int i) { return d.boxes[size_t(i)]; }));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjects);
}
BENCHMARK(BM_BoundingRectLoop);

// The same loop with each frame taken from its object as it goes.
void BM_BoundingCornersLoop(benchmark::State& state) {
    const Drawing& d = TheDrawing();
    size_t probe = 0;
    for (auto _ : state) {
        const TDMatPoint& p = d.probes[probe++ % d.probes.size()];
        benchmark::DoNotOptimize(
            FirstFrameHit(p, [&](int i) { return d.objects[size_t(i)]->GetBoundingCorners(); }));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjects);
}
BENCHMARK(BM_BoundingCornersLoop);

} // namespace
