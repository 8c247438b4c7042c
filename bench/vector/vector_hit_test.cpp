// Hit-testing a point against a drawing of 100,000 lines and polygons, the first hit searched from
// the top, against a bare loop over the same objects' bounding rectangles. The bare loops visit
// exactly the objects the hit test visits for each probe (from the top down to its first hit, or
// all of them), so the times compare like with like; a frame holding the point does not stop them,
// as frames are hit far more often than shapes. Items are the objects visited. The same search
// runs through the objects one by one and through the model that holds copies of them.

#include "mapping_engine.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_line.h"
#include "vector/shapes/vec_polygon.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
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
    TDVecModel model; // copies of the objects, in the same order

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
        // Copied after all objects are made, so that the objects lie in memory as before.
        for (const auto& object : objects)
            model.AddObject(object->Clone());
        MappingEngine engine(kScale);
        for (int i = 0; i < 64; ++i) {
            probes.emplace_back(where(random), where(random));
            const int hit = FirstHit(engine, probes.back());
            // The model answers as the objects do.
            if (model.HitObject(&engine, probes.back().X, probes.back().Y, kTolerance) != hit)
                std::abort();
            stops.push_back(std::max(hit, 0));
            visited += kObjects - stops.back();
        }
    }

    // The index of the first object hit from the top, -1 when none.
    int FirstHit(MappingEngine& engine, const TDMatPoint& p) const {
        for (int i = kObjects - 1; i >= 0; --i)
            if (objects[size_t(i)]->HitTest(&engine, p.X, p.Y, kTolerance))
                return i;
        return -1;
    }

    std::vector<int> stops; // for each probe, the last index the search visits
    int64_t visited = 0;    // objects visited over all probes
};

const Drawing& TheDrawing() {
    static const Drawing drawing;
    return drawing;
}

// Objects visited in a run that went through the probes round-robin.
int64_t VisitedObjects(const Drawing& d, int64_t iterations) {
    const int64_t n = int64_t(d.probes.size());
    int64_t items = iterations / n * d.visited;
    for (int64_t i = 0; i < iterations % n; ++i)
        items += kObjects - d.stops[size_t(i)];
    return items;
}

void BM_HitTestFromTheTop(benchmark::State& state) {
    const Drawing& d = TheDrawing();
    MappingEngine engine(kScale);
    size_t probe = 0;
    for (auto _ : state) {
        const TDMatPoint& p = d.probes[probe++ % d.probes.size()];
        benchmark::DoNotOptimize(d.FirstHit(engine, p));
    }
    state.SetItemsProcessed(VisitedObjects(d, int64_t(state.iterations())));
}
BENCHMARK(BM_HitTestFromTheTop);

// The same search as the editor asks it, through the model.
void BM_ModelHitTestFromTheTop(benchmark::State& state) {
    const Drawing& d = TheDrawing();
    MappingEngine engine(kScale);
    size_t probe = 0;
    for (auto _ : state) {
        const TDMatPoint& p = d.probes[probe++ % d.probes.size()];
        benchmark::DoNotOptimize(d.model.HitObject(&engine, p.X, p.Y, kTolerance));
    }
    state.SetItemsProcessed(VisitedObjects(d, int64_t(state.iterations())));
}
BENCHMARK(BM_ModelHitTestFromTheTop);

// How many frames from the top down to the probe's stop hold the point, widened by the tolerance.
template <typename Frame> int FramesHit(const TDMatPoint& p, int stop, Frame frameOf) {
    const double slack = kTolerance * kScale;
    int count = 0;
    for (int i = kObjects - 1; i >= stop; --i) {
        const TDMatQuad q = frameOf(i);
        const double minX = q.P1.X < q.P3.X ? q.P1.X : q.P3.X;
        const double maxX = q.P1.X < q.P3.X ? q.P3.X : q.P1.X;
        const double minY = q.P1.Y < q.P3.Y ? q.P1.Y : q.P3.Y;
        const double maxY = q.P1.Y < q.P3.Y ? q.P3.Y : q.P1.Y;
        count += p.X >= minX - slack && p.X <= maxX + slack && p.Y >= minY - slack &&
                 p.Y <= maxY + slack;
    }
    return count;
}

// The bare loop: the point against each frame, the frames taken once beforehand.
void BM_BoundingRectLoop(benchmark::State& state) {
    const Drawing& d = TheDrawing();
    size_t probe = 0;
    for (auto _ : state) {
        const size_t k = probe++ % d.probes.size();
        benchmark::DoNotOptimize(
            FramesHit(d.probes[k], d.stops[k], [&](int i) { return d.boxes[size_t(i)]; }));
    }
    state.SetItemsProcessed(VisitedObjects(d, int64_t(state.iterations())));
}
BENCHMARK(BM_BoundingRectLoop);

// The same loop with each frame taken from its object as it goes.
void BM_BoundingCornersLoop(benchmark::State& state) {
    const Drawing& d = TheDrawing();
    size_t probe = 0;
    for (auto _ : state) {
        const size_t k = probe++ % d.probes.size();
        benchmark::DoNotOptimize(FramesHit(d.probes[k], d.stops[k], [&](int i) {
            return d.objects[size_t(i)]->GetBoundingCorners();
        }));
    }
    state.SetItemsProcessed(VisitedObjects(d, int64_t(state.iterations())));
}
BENCHMARK(BM_BoundingCornersLoop);

} // namespace
