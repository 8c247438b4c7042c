// The CAD editor's hit test at a point over 10,000 short lines (the topmost object wins, the
// search stopping at the first hit from the top) against a bare loop over the same objects'
// bounding rectangles. The bare loop visits exactly the objects the hit test visits for each probe
// (from the top down to its hit, or all of them) and tests the point against each rectangle grown
// by the tolerance, so the two compare like with like. Items are the objects visited.

#include "random_lines.h"
#include "vector/model/vec_model.h"
#include "vector/shapes/vec_line.h"
#include "view/vec_edit_cad.h"
#include "view/vector_view.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

using namespace platform;

namespace {

constexpr int kWidth = 1280, kHeight = 1024, kLines = 10000, kProbes = 64;
constexpr double kPageWidth = 300000, kPageHeight = 250000; // fits the client at 96 dpi

struct Box {
    double minX, minY, maxX, maxY;
};

struct HitFixture {
    DrawingSurface surface{QSize(kWidth, kHeight)};
    TDVecModel model;
    TDVecView view{&surface};
    TRMVecEditCad editor;
    std::vector<Box> boxes; // the objects' bounding rectangles, taken once
    std::vector<QPoint> probes;
    std::vector<int> stops; // for each probe, the lowest index the search visits
    int64_t visited = 0;    // objects visited over all probes

    HitFixture() {
        model.SetTopLeft(TDMatPoint(0, 0));
        model.SetBottomRight(TDMatPoint(kPageWidth, kPageHeight));
        for (const WorldLine& l : RandomLines(kLines, 13, kPageWidth, kPageHeight)) {
            auto* line = new TDVecLine();
            line->SetPoints(l.from, l.to);
            model.AddObject(line);
            const TDMatQuad q = line->GetBoundingCorners();
            boxes.push_back(Box{std::min(q.P1.X, q.P3.X), std::min(q.P1.Y, q.P3.Y),
                                std::max(q.P1.X, q.P3.X), std::max(q.P1.Y, q.P3.Y)});
        }
        view.SetModel(&model);
        view.SetMarginX(10000);
        view.SetMarginY(10000);
        editor.SetModel(&model);
        editor.AddView(&view);
        std::mt19937 random(17);
        std::uniform_int_distribution<int> x(0, int(kPageWidth)), y(0, int(kPageHeight));
        for (int i = 0; i < kProbes; ++i) {
            probes.emplace_back(x(random), y(random));
            const int hit = editor.HitTestObjects(&Engine(), probes.back().x(), probes.back().y());
            stops.push_back(std::max(hit, 0));
            visited += kLines - stops.back();
        }
    }

    TDGraphicEngineScreen& Engine() { return view.Engine(); }

    // Objects visited in a run that went through the probes round-robin.
    int64_t Visited(int64_t iterations) const {
        int64_t items = iterations / kProbes * visited;
        for (int64_t i = 0; i < iterations % kProbes; ++i)
            items += kLines - stops[size_t(i)];
        return items;
    }
};

HitFixture& TheFixture() {
    static HitFixture fixture;
    return fixture;
}

void BM_EditorHitTest(benchmark::State& state) {
    HitFixture& f = TheFixture();
    size_t probe = 0;
    for (auto _ : state) {
        const QPoint& p = f.probes[probe++ % f.probes.size()];
        benchmark::DoNotOptimize(f.editor.HitTestObjects(&f.Engine(), p.x(), p.y()));
    }
    state.SetItemsProcessed(f.Visited(int64_t(state.iterations())));
}
BENCHMARK(BM_EditorHitTest);

// The point against each rectangle grown by the tolerance, from the top down to the probe's stop;
// answers how many hold it.
int RectanglesHolding(const std::vector<Box>& boxes, double x, double y, double slack, int stop) {
    int count = 0;
    for (int i = int(boxes.size()) - 1; i >= stop; --i) {
        const Box& b = boxes[size_t(i)];
        count += x >= b.minX - slack && x <= b.maxX + slack && y >= b.minY - slack &&
                 y <= b.maxY + slack;
    }
    return count;
}

void BM_BoundingRectLoop(benchmark::State& state) {
    HitFixture& f = TheFixture();
    const double slack = f.Engine().DeviceLengthToWorldX(f.Engine().GetHitTolerance());
    size_t probe = 0;
    for (auto _ : state) {
        const size_t k = probe++ % f.probes.size();
        benchmark::DoNotOptimize(
            RectanglesHolding(f.boxes, f.probes[k].x(), f.probes[k].y(), slack, f.stops[k]));
    }
    state.SetItemsProcessed(f.Visited(int64_t(state.iterations())));
}
BENCHMARK(BM_BoundingRectLoop);

} // namespace
