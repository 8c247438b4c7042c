// The plotter library's font files as the exported text calls read them. The first byte chooses a
// font whose image holds its glyph programs (HP_2) or one whose glyphs are files beside it
// (arial_we) with bit 0, mirroring with bit 1 and the angle in eighths of a turn with the
// bits above; three bytes (big-endian) give the length of the font
// file that follows; the bytes after it become the glyph files of "A" and "a" and a subprogram
// file. The font is selected, a text of letters, digits and punctuation is prepared, measured and
// drawn, and an HP-GL label is drawn with it.

#include "fuzz/font_program_run.h"
#include "penwork/driver/driver_text.h"
#include "penwork/geometry/hpgl_writer.h"
#include "penwork/geometry/plot_geometry.h"
#include "penwork/interpreter/interpreter.h"
#include "penwork/ports/output_channel.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One folder for the process's font files, removed at exit.
const char* FontFolder() {
    static char folder[] = "/tmp/plotter_font_XXXXXX";
    static const bool made = [] {
        if (!::mkdtemp(folder))
            return false;
        ::mkdir((std::string(folder) + "/arial").c_str(), 0700);
        std::atexit([] {
            for (const char* file :
                 {"/hp2.bin", "/0041.ncp", "/0061.plt", "/SUB.NCS", "/arial/we.bin",
                  "/arial/0041.ncp", "/arial/0061.plt", "/arial/SUB.NCS"})
                std::remove((std::string(folder) + file).c_str());
            ::rmdir((std::string(folder) + "/arial").c_str());
            ::rmdir(folder);
        });
        return true;
    }();
    return made ? folder : "/nonexistent";
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

// Letters, digits and punctuation, and the control characters a caller's text may hold.
std::string SampleText() {
    return "Label 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz .,:;-+()\t\r\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace penwork;
    if (size < 4)
        return 0;
    const bool hpglFont = data[0] & 1;
    const char* font = hpglFont ? "arial_we" : "HP_2";
    const std::string folder = std::string(FontFolder()) + (hpglFont ? "/arial" : "");
    const size_t length = size_t(data[1]) << 16 | size_t(data[2]) << 8 | data[3];
    const size_t imageSize = std::min(size - 4, length);
    const uint8_t* image = data + 4;
    WriteFile(folder + (hpglFont ? "/we.bin" : "/hp2.bin"), image, imageSize);
    for (const char* glyph : {"/0041.ncp", "/0061.plt", "/SUB.NCS"})
        WriteFile(folder + glyph, image + imageSize, size - 4 - imageSize);
    penwork_fuzz::DiscardSink sink;
    OutputChannel channel(&sink);
    HpglWriter writer(channel);
    TransformSet records;
    PlotEngine engine(writer, records);
    Interpreter in(engine, writer, records);
    std::unique_ptr<DriverText> text = MakeRendererText(in);
    writer.StartHpgl(0);
    in.ApplyContext();
    text->SetFontFolder(FontFolder());
    if (text->SelectFont(font, 35, 100, (data[0] >> 2) * 45, data[0] & 2) != 0)
        return 0;
    std::string prepared;
    if (text->PrepareApiText(SampleText(), prepared, 5120) == 0) {
        text->MeasureText(prepared);
        in.RunProgram("P\rBX10Y10\rUL1\rT/" + prepared + "\rUL0\rE\r");
    }
    const std::string label = std::string(FontFolder()) + "/label.plt";
    if (std::FILE* f = std::fopen(label.c_str(), "wb")) {
        std::fputs("IN;SI0.3,0.4;PA100,100;LBLabel\x03", f);
        std::fclose(f);
        text->PlotHpglFile(label, 1000, 0, 0, 0);
        std::remove(label.c_str());
    }
    engine.FlushPlot();
    writer.EndHpgl();
    return 0;
}
