/*
 * Checks the conversion of positions in micrometres into the number texts and move commands of the
 * measuring plotters, including their range limits and the start-up text of two models.
 */
#include "output/measuring/plotter_hpgl.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PlotterHpgl, PositionsAsUnitsWithHundredths) {
    // A fraction appears only when needed, with two digits: 1234 / 25 is 49.36 but 1250 / 25 is
    // 50. The limit is ±32767 units: 819175 / 25 meets it exactly, and one micrometre more is
    // clamped and flagged.
    const struct {
        int32_t micrometres, perUnit;
        const char* text;
        bool clamped;
    } cases[] = {
        {1234, 25, "49.36", false},    {1250, 25, "50", false},
        {-10, 25, "-0.40", false},     {0, 25, "0", false},
        {-1250, 10, "-125", false},    {819175, 25, "32767", false},
        {819176, 25, "32767", true},   {900000, 25, "32767", true},
        {-900000, 25, "-32767", true}, {INT32_MIN, 10, "-32767", true},
    };
    for (const auto& c : cases) {
        bool clamped = false;
        EXPECT_EQ(PlotterPositionText(c.micrometres, c.perUnit, &clamped), c.text) << c.micrometres;
        EXPECT_EQ(clamped, c.clamped) << c.micrometres;
    }
}

TEST(PlotterHpgl, MovesForEachPlotterModel) {
    // Models 0 and 1 count y down from 276000: (276000 - 20000) / 25 = 10240. Model 2 swaps the
    // axes, so y = 20000 gives the first number, 2000. Model 3 counts y down from 205000 in steps
    // of 10: 18500. One clamped axis is enough to set the flag.
    const struct {
        int model;
        int32_t x, y;
        const char* command;
        bool clamped;
    } cases[] = {
        {0, 10000, 20000, "PA 400,10240;", false},
        {1, 10000, 20000, "PA 400,10240;", false},
        {2, 10000, 20000, "PA 2000,1000;", false},
        {3, 10000, 20000, "PA 1000,18500;", false},
        {0, 0, 0, "PA 0,11040;", false}, // the origin
        {2, 0, 0, "PA 0,0;", false},
        {0, -10, 276010, "PA -0.40,-0.40;", false}, // beyond the plot area's corner
        {3, 900000, 0, "PA 32767,20500;", true},
        {2, 0, -400000, "PA -32767,0;", true},
        {7, 10000, 20000, "PA 400,10240;", false}, // an unknown model is the first
    };
    for (const auto& c : cases) {
        bool clamped = false;
        EXPECT_EQ(PlotterMoveCommand(GetMeasurePlotter(c.model), c.x, c.y, &clamped), c.command)
            << c.model << " " << c.x << " " << c.y;
        EXPECT_EQ(clamped, c.clamped) << c.model << " " << c.x;
    }
    EXPECT_STREQ(GetMeasurePlotter(0).Initialisation, "IN;PA0,0;SP1;VS1;");
    EXPECT_STREQ(GetMeasurePlotter(2).Initialisation, "IN;PA0,0;SP1;VS50;!VZ10;");
}

} // namespace
