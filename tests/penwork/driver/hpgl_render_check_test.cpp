// Renders HP-GL from the writer with an independent HP-GL interpreter (hp2xx, true size, DXF
// output in millimetres) and measures what it drew.

#include "hp2xx_render.h"
#include "plot_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace penwork;
using hp2xx::Hp2xxAvailable;
using hp2xx::Line;
using hp2xx::Render;

namespace {

// Starts inside out, so the first point added replaces all four limits. With no points the extents
// come out at -2e9, which fails the size checks instead of passing by accident.
struct Bounds {
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    void Add(double x, double y) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
};

// A plot job through the engine: pen up to the start, then the figure, then the job end.
template <typename Draw> std::string Plot(UserVector start, Draw draw) {
    PlotRig rig;
    rig.engine.SetPenMode(0);
    rig.engine.MoveUser(start, &rig.records.size);
    rig.engine.SetPenMode(3);
    draw(rig);
    rig.engine.SetPenMode(0);
    // The flush has to come before EndHpgl, and both before the sink is read, so that the returned
    // text is the whole plot.
    rig.engine.FlushPlot();
    rig.writer.EndHpgl();
    return rig.sink.bytes;
}

} // namespace

TEST(HpglRenderCheck, RectangleAndCircleMeasureTrue) {
    if (!Hp2xxAvailable())
        GTEST_SKIP() << "hp2xx is not installed";

    std::string rect = Plot({12.345, 6.789}, [](PlotRig& r) {
        // Moves are relative: the four steps add up to zero, which is why the last line must end
        // where the first began.
        r.engine.MoveUser({40.004, 0}, &r.records.size);
        r.engine.MoveUser({0, 25.003}, &r.records.size);
        r.engine.MoveUser({-40.004, 0}, &r.records.size);
        r.engine.MoveUser({0, -25.003}, &r.records.size);
    });
    std::vector<Line> lines = Render(rect);
    ASSERT_EQ(lines.size(), 4u);
    Bounds b;
    for (const Line& l : lines)
        b.Add(l.x0, l.y0), b.Add(l.x1, l.y1);
    EXPECT_NEAR(b.maxX - b.minX, 40.004, 0.01);
    EXPECT_NEAR(b.maxY - b.minY, 25.003, 0.01);
    EXPECT_NEAR(lines.back().x1, lines.front().x0, 0.01); // closed
    EXPECT_NEAR(lines.back().y1, lines.front().y0, 0.01);

    const double radius = 17.5;
    std::string circle = Plot({30, 30}, [radius](PlotRig& r) {
        r.engine.SetArcCenter({0, radius});
        // Centre and end are offsets from the current point, so an end of {0, 0} asks for the full
        // circle and not for an empty arc.
        r.engine.SetArcEnd({0, 0});
        r.engine.DrawArc(1, &r.records.size);
    });
    lines = Render(circle);
    // Chords cut inside the true circle. At 100 equal segments the shortfall is at most 17.5 * (1
    // - cos(pi/100)) = 0.0086 mm, just under the 0.01 tolerance.
    ASSERT_GT(lines.size(), 100u);
    Bounds c;
    for (const Line& l : lines)
        c.Add(l.x1, l.y1);
    EXPECT_NEAR(c.maxX - c.minX, 2 * radius, 0.01);
    EXPECT_NEAR(c.maxY - c.minY, 2 * radius, 0.01);
    const double cx = (c.maxX + c.minX) / 2, cy = (c.maxY + c.minY) / 2;
    for (const Line& l : lines)
        EXPECT_NEAR(std::hypot(l.x1 - cx, l.y1 - cy), radius, 0.01);
    EXPECT_NEAR(lines.back().x1, lines.front().x0, 0.01);
    EXPECT_NEAR(lines.back().y1, lines.front().y0, 0.01);
}
