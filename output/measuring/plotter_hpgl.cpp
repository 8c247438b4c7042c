/*
 * Writes micrometre positions as HP-GL absolute moves in a plotter's own units. The model number
 * selects a table entry, whose unit size, plot height and axis order steer PlotterMoveCommand;
 * each coordinate then passes through UnitsText, which scales and limits it.
 */
#include "output/measuring/plotter_hpgl.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int64_t kMaxUnits = 32767;

constexpr MeasurePlotter kPlotters[kMeasurePlotterCount] = {
    {"Roland DXY 1150", "IN;PA0,0;SP1;VS1;", 276000, 25, false},
    {"MUTOH IP-220", "IN;PA0,0;SP1;VS1;", 276000, 25, false},
    {"Roland CAMM SCRIBE CS-20 Rotate", "IN;PA0,0;SP1;VS50;!VZ10;", 205000, 10, true},
    {"Roland CAMM SCRIBE CS-20", "IN;PA0,0;SP1;VS50;!VZ10;", 205000, 10, false},
};

// A coordinate that may lie beyond 32 bits once the plot height is subtracted.
std::string UnitsText(int64_t micrometres, int32_t perUnit, bool* clamped) {
    // The sign is written as text because integer division would lose it for small values: −10 µm
    // at 25 per unit is 0 units and 40 hundredths, \"-0.40\".
    const int64_t size = std::llabs(micrometres);
    int64_t units = size / perUnit;
    int64_t hundredths = size % perUnit * 100 / perUnit;
    // Exactly 32767 passes; 32767.01 is cut back. The flag is only ever set, so one flag can cover
    // both coordinates, and the caller clears it beforehand.
    if (units > kMaxUnits || (units == kMaxUnits && hundredths != 0)) {
        units = kMaxUnits;
        hundredths = 0;
        if (clamped)
            *clamped = true;
    }
    char text[64];
    if (hundredths != 0)
        std::snprintf(text, sizeof text, "%s%lld.%02lld", micrometres < 0 ? "-" : "",
                      static_cast<long long>(units), static_cast<long long>(hundredths));
    else
        std::snprintf(text, sizeof text, "%s%lld", micrometres < 0 ? "-" : "",
                      static_cast<long long>(units));
    return text;
}

} // namespace

const MeasurePlotter& GetMeasurePlotter(int model) {
    // Any model number outside the table gets the first entry.
    return kPlotters[model > 0 && model < kMeasurePlotterCount ? model : 0];
}

std::string PlotterPositionText(int32_t micrometres, int32_t perUnit, bool* clamped) {
    return UnitsText(micrometres, perUnit, clamped);
}

std::string PlotterMoveCommand(const MeasurePlotter& plotter, int32_t x, int32_t y, bool* clamped) {
    const int32_t u = plotter.MicrometresPerUnit;
    if (plotter.SwapAxes)
        return "PA " + UnitsText(y, u, clamped) + "," + UnitsText(x, u, clamped) + ";";
    return "PA " + UnitsText(x, u, clamped) + "," +
           UnitsText(int64_t(plotter.PlotHeight) - y, u, clamped) + ";";
}
