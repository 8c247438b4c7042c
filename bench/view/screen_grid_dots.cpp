// The screen engine's dot grid against setting the same dots one QImage::setPixel each: a grid of
// about 200,000 dots on a window of 1600 by 1200 pixels.

#include "view/screen_engine.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <vector>

using namespace platform;

namespace {

constexpr int kWidth = 1600, kHeight = 1200;
// At 254 dpi and zoom 1 a pixel is 100 um: lines every 19 pixels, a dot on every pixel of them.
constexpr int32_t kPageWidth = kWidth * 100, kPageHeight = kHeight * 100;
constexpr int32_t kSpacing = 1900, kDivisions = 19;

std::vector<QPoint> GridDots() {
    std::vector<QPoint> dots;
    for (int y = 19; y < kHeight; y += 19)
        for (int x = 1; x < kWidth; ++x)
            dots.emplace_back(x, y);
    for (int x = 19; x < kWidth; x += 19)
        for (int y = 1; y < kHeight; ++y)
            dots.emplace_back(x, y);
    return dots;
}

void BM_EngineGridDots(benchmark::State& state) {
    DrawingSurface surface(QSize(kWidth, kHeight));
    QRect dirty;
    surface.SetUpdateHandler([&](const QRect& r) { dirty |= r; });
    TDGraphicEngineScreen engine(&surface, 254, 254);
    engine.SetMarginX(0);
    engine.SetMarginY(0);
    for (auto _ : state) {
        engine.DrawGridDots(kPageWidth, kPageHeight, kSpacing, kDivisions, RGB(128, 128, 128), 1);
        benchmark::DoNotOptimize(surface.Image().constBits());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(GridDots().size()));
}

void BM_ImageSetPixelDots(benchmark::State& state) {
    const std::vector<QPoint> dots = GridDots();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (auto _ : state) {
        for (const QPoint& p : dots)
            image.setPixel(p, 0xff808080u);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(dots.size()));
}

} // namespace

BENCHMARK(BM_EngineGridDots);
BENCHMARK(BM_ImageSetPixelDots);
