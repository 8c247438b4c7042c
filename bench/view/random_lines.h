#pragma once

// Short lines scattered over a page, the same for every run of a seed, and their device-space
// copies through a screen engine, for the view benchmarks and their raw QPainter baselines.

#include "vector/geometry/geometry_types.h"
#include "view/screen_engine.h"

#include <QImage>
#include <QLine>
#include <QPainter>

#include <random>
#include <vector>

struct WorldLine {
    TDMatPoint from, to;
};

// Lines starting anywhere on the page, each up to 6 mm long along either axis.
inline std::vector<WorldLine> RandomLines(int count, unsigned seed, double pageWidth,
                                          double pageHeight) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> x(0, pageWidth), y(0, pageHeight), d(-6000, 6000);
    std::vector<WorldLine> lines(static_cast<size_t>(count));
    for (WorldLine& l : lines) {
        l.from = TDMatPoint(x(random), y(random));
        l.to = TDMatPoint(l.from.X + d(random), l.from.Y + d(random));
    }
    return lines;
}

inline std::vector<QLine> DeviceLines(const std::vector<WorldLine>& world,
                                      TDGraphicEngineScreen& e) {
    std::vector<QLine> lines;
    for (const WorldLine& l : world)
        lines.emplace_back(e.WorldToDeviceX(l.from.X), e.WorldToDeviceY(l.from.Y),
                           e.WorldToDeviceX(l.to.X), e.WorldToDeviceY(l.to.Y));
    return lines;
}

// The raw baseline: one QPainter pass drawing the lines one pixel wide in black.
inline void PaintLines(QImage& image, const std::vector<QLine>& lines) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 0));
    for (const QLine& l : lines)
        painter.drawLine(l);
}
