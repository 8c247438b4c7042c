#pragma once

// The pen plotters of direct measuring and the HP-GL they are driven with: each plotter's
// initialisation, the height of its plot area, its micrometres a plotter unit and whether its
// axes are swapped; positions as plotter units with hundredths, clamped to the 32767 units
// HP-GL coordinates reach (a clamped position is reported, never moved to silently).

#include <cstdint>
#include <string>

struct MeasurePlotter {
    const char* Name;
    const char* Initialisation;
    int32_t PlotHeight;         // micrometres
    int32_t MicrometresPerUnit; // of one plotter unit
    bool SwapAxes;
};

constexpr int kMeasurePlotterCount = 4;
// The plotter of a model value; an unknown value is the first.
const MeasurePlotter& GetMeasurePlotter(int model);

// A length in micrometres as plotter units: a minus sign, the whole units (at most 32767), and a
// point and two digits of hundredths when they are not 0. clamped is set when the length was
// beyond the range, left alone otherwise.
std::string PlotterPositionText(int32_t micrometres, int32_t perUnit, bool* clamped);

// The absolute move to the document position (x, y) in micrometres, y running down from the
// plot area's top edge: "PA x,y;" in the plotter's units and axes.
std::string PlotterMoveCommand(const MeasurePlotter& plotter, int32_t x, int32_t y, bool* clamped);

inline constexpr char kPlotterPenUp[] = "PU;";
inline constexpr char kPlotterPenDown[] = "PD;";
