#pragma once

// Replays outside bytes as an HP-GL file through the plotter library's reader, with the font
// HP_2 selected as the exports do before HP-GL files. Shared by the fuzz target and the unit tests.

#include "fuzz/font_program_run.h"
#include "penwork/driver/hpgl_reader.h"
#include "penwork/geometry/hpgl_writer.h"
#include "penwork/geometry/plot_geometry.h"
#include "penwork/interpreter/interpreter.h"
#include "penwork/ports/output_channel.h"
#include "penwork/text/font_renderer.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace penwork_fuzz {

inline int RunHpglFileInput(const uint8_t* data, size_t size) {
    using namespace penwork;
    DiscardSink sink;
    OutputChannel channel(&sink);
    HpglWriter writer(channel);
    TransformSet records;
    PlotEngine engine(writer, records);
    Interpreter in(engine, writer, records);
    FontRenderer renderer(in);
    HpglReader reader(in, renderer);
    writer.StartHpgl(0);
    in.ApplyContext();
    renderer.SelectFont(35, 100, 0, 0, "HP_2");
    int r = reader.PlotHpglData(std::string_view(reinterpret_cast<const char*>(data), size), 1000,
                                0, 0, 0);
    engine.FlushPlot();
    writer.EndHpgl();
    return r;
}

} // namespace penwork_fuzz
