#pragma once

// Runs outside input through the plotter library's interpreter: the bytes after the first as a
// font image (scan, character set 1, the programs of eight characters from the code the first
// byte names), then all bytes as a program of an export. Shared by the fuzz target and the unit
// tests.

#include "penwork/geometry/hpgl_writer.h"
#include "penwork/geometry/plot_geometry.h"
#include "penwork/interpreter/interpreter.h"
#include "penwork/ports/output_channel.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace penwork_fuzz {

// Runs a character's program the way the text renderer does: in the font's memory, mode 8.
inline uint16_t RunGlyph(penwork::Interpreter& in, uint16_t code) {
    using namespace penwork;
    const char* start = nullptr;
    const char* end = nullptr;
    uint32_t page = 0;
    int r = in.FindGlyphProgram(code, start, end, page);
    if (r != 0)
        return static_cast<uint16_t>(r < 0 ? kResultFontError : r);
    ExecutionContext c;
    CommandArgs args;
    c.memoryBase = in.memory.format == 2 ? start : in.memory.Base();
    c.memoryEnd = end;
    c.programStart = c.nextCommand = start;
    c.args = &args;
    c.flags = kRunFontMemory;
    c.mode = kModeFont;
    c.pageBase = page;
    return in.ExecuteCommands(c);
}

// Takes every byte and keeps none.
class DiscardSink : public penwork::ChannelSink {
public:
    int Open() override { return 0; }
    size_t Write(const char*, size_t size) override { return size; }
    int EndJob() override { return 0; }
};

inline void RunFontProgramInput(const uint8_t* data, size_t size) {
    using namespace penwork;
    DiscardSink sink;
    OutputChannel channel(&sink);
    HpglWriter writer(channel);
    TransformSet records;
    PlotEngine engine(writer, records);
    Interpreter in(engine, writer, records);
    writer.StartHpgl(0);
    in.ApplyContext();
    const char* bytes = reinterpret_cast<const char*>(data);
    if (size > 0) {
        in.memory.Load(std::vector<char>(bytes + 1, bytes + size));
        if (in.InitInterpreter() == 0)
            for (int code = data[0]; code < data[0] + 8; ++code)
                RunGlyph(in, static_cast<uint16_t>(code & 0xFF));
    }
    in.RunProgram(std::string_view(bytes, size));
    engine.FlushPlot();
    writer.EndHpgl();
}

} // namespace penwork_fuzz
