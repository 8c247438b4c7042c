// One-pixel lines and dot grids through the drawing surface, against QPainter on an image of the
// same size and format: inverting lines (NOT and NOT-XOR-pen) against the painter's copy mode and
// its RasterOp_NotDestination mode, 200,000 dots against as many QImage::setPixel calls. The
// argument is the lines' mean length class: 0 short rubber-band segments, 1 lines across the image.

#include "platform/surface/drawing_surface.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace platform;

namespace {

// Times one-pixel lines and dot grids on a DrawingSurface against the same work on a plain QImage.
// Lines and GridDots produce the input before the timed loops, and SurfaceLines and PainterLines
// hold the shared loops that the small BM_ functions call with a raster operation, pen style or
// composition mode. The surface cases install an update handler that unites the reported
// rectangles, so the cost of reporting is part of their time.
constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr int kLines = 2000;

struct Line {
    POINT from, to;
};

// The seed is fixed, so the cases of one length class draw the same lines.
std::vector<Line> Lines(int lengthClass) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1), d(-24, 24);
    std::vector<Line> lines(kLines);
    for (Line& l : lines) {
        l.from = {x(random), y(random)};
        // Class 0 ends within 24 pixels of the start on each axis, cut to the image: from x = 1270
        // an offset of 24 gives 1279. std::clamp needs three values of one type, so the sum must
        // be an int.
        l.to = lengthClass == 0 ? POINT{std::clamp(l.from.x + d(random), 0, kWidth - 1),
                                        std::clamp(l.from.y + d(random), 0, kHeight - 1)}
                                : POINT{x(random), y(random)};
    }
    return lines;
}

void SurfaceLines(benchmark::State& state, int rop, int penStyle) {
    const std::vector<Line> lines = Lines(int(state.range(0)));
    DrawingSurface surface(QSize(kWidth, kHeight));
    QRect dirty; // what the widget does with a report: unite it into its update area
    surface.SetUpdateHandler([&](const QRect& r) { dirty |= r; });
    surface.SetROP2(rop);
    // With a transparent background the gaps of a dotted pen are left as they are.
    surface.SetBkMode(TRANSPARENT);
    // Black is 0, so NOT-XOR-pen, ~(pen ^ pixel), comes to ~pixel, the same result as R2_NOT,
    // which ignores the pen colour.
    surface.SelectPen({penStyle, 1, RGB(0, 0, 0)});
    for (auto _ : state) {
        for (const Line& l : lines) {
            surface.MoveTo(l.from.x, l.from.y);
            surface.LineTo(l.to.x, l.to.y);
        }
        benchmark::DoNotOptimize(surface.Image().constBits());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_SurfaceNotLines(benchmark::State& state) {
    SurfaceLines(state, R2_NOT, PS_SOLID);
}
void BM_SurfaceNotXorPenLines(benchmark::State& state) {
    SurfaceLines(state, R2_NOTXORPEN, PS_SOLID);
}
void BM_SurfaceNotDottedLines(benchmark::State& state) {
    SurfaceLines(state, R2_NOT, PS_DOT);
}

void PainterLines(benchmark::State& state, QPainter::CompositionMode mode) {
    const std::vector<Line> lines = Lines(int(state.range(0)));
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setCompositionMode(mode);
        // Width 0 makes a cosmetic pen, one pixel wide.
        painter.setPen(QPen(Qt::black, 0));
        for (const Line& l : lines)
            painter.drawLine(l.from.x, l.from.y, l.to.x, l.to.y);
        // Ended inside the timed part, so the painter no longer holds the image when its bits are
        // read.
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_PainterCopyLines(benchmark::State& state) {
    // An opaque black source replaces the pixel, so this acts as copy mode.
    PainterLines(state, QPainter::CompositionMode_SourceOver);
}
void BM_PainterNotDestinationLines(benchmark::State& state) {
    PainterLines(state, QPainter::RasterOp_NotDestination);
}

// A grid of 500 x 400 dots every 2 pixels.
std::vector<POINT> GridDots() {
    std::vector<POINT> dots;
    // x runs from 3 to 1001 and y from 3 to 801, so all 200,000 dots lie inside the 1280 x 1024
    // surface.
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 500; ++x)
            dots.push_back({2 * x + 3, 2 * y + 3});
    return dots;
}

void BM_SurfaceGridDots(benchmark::State& state) {
    const std::vector<POINT> dots = GridDots();
    DrawingSurface surface(QSize(kWidth, kHeight));
    QRect dirty;
    surface.SetUpdateHandler([&](const QRect& r) { dirty |= r; });
    for (auto _ : state) {
        // One call for the whole grid, where BM_SurfaceGridSetPixel makes 200,000.
        surface.SetPixels(dots.data(), int(dots.size()), RGB(128, 128, 128));
        benchmark::DoNotOptimize(surface.Image().constBits());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(dots.size()));
}

// The same dots one SetPixel call (and one report) each.
void BM_SurfaceGridSetPixel(benchmark::State& state) {
    const std::vector<POINT> dots = GridDots();
    DrawingSurface surface(QSize(kWidth, kHeight));
    QRect dirty;
    surface.SetUpdateHandler([&](const QRect& r) { dirty |= r; });
    for (auto _ : state) {
        for (const POINT& p : dots)
            surface.SetPixel(p.x, p.y, RGB(128, 128, 128));
        benchmark::DoNotOptimize(surface.Image().constBits());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(dots.size()));
}

// Sets the same dots with no update handler involved; 0xff808080 is RGB(128, 128, 128) with full
// alpha.
void BM_ImageSetPixelGrid(benchmark::State& state) {
    const std::vector<POINT> dots = GridDots();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (auto _ : state) {
        for (const POINT& p : dots)
            image.setPixel(p.x, p.y, 0xff808080u);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(dots.size()));
}

} // namespace

// The argument is the length class, read through state.range(0); the grid cases take none.
BENCHMARK(BM_SurfaceNotLines)->Arg(0)->Arg(1);
BENCHMARK(BM_SurfaceNotXorPenLines)->Arg(0)->Arg(1);
BENCHMARK(BM_SurfaceNotDottedLines)->Arg(0)->Arg(1);
BENCHMARK(BM_PainterCopyLines)->Arg(0)->Arg(1);
BENCHMARK(BM_PainterNotDestinationLines)->Arg(0)->Arg(1);
BENCHMARK(BM_SurfaceGridDots);
BENCHMARK(BM_SurfaceGridSetPixel);
BENCHMARK(BM_ImageSetPixelGrid);
