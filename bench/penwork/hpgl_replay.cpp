// Replaying a 2 MB HP-GL file of 200,000 PR pairs through the reader into a memory sink, side by
// side with hp2xx reading the same file and writing it back as HP-GL, and with a baseline that
// only tokenises the file with strtod.

#include "penwork/driver/hpgl_reader.h"
#include "penwork/geometry/hpgl_writer.h"
#include "penwork/geometry/plot_geometry.h"
#include "penwork/interpreter/interpreter.h"
#include "penwork/ports/output_channel.h"
#include "penwork/text/font_renderer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace penwork;

namespace {

// Compares three ways of going through one generated HP-GL file: the reader with interpreter,
// engine and writer behind it, the external hp2xx program, and a bare number scan. FilePath writes
// the file on its first call, which each benchmark makes before its loop, and returns the same
// path later. The first benchmark also reports the size of its output.
constexpr int kPairs = 200000;

// The file: PU to a start, PD, then one PR of 200,000 pairs of mixed widths and signs, wrapped
// into lines of 40 pairs.
const std::string& FilePath() {
    static const std::string path = [] {
        std::string text = "IN;SP1;PU4000,4000;PD;PR";
        char pair[48];
        for (int i = 0; i < kPairs; ++i) {
            // The first pairs are -10000,-999 and -9963,-946; the products stay far below the int
            // limit for all 200,000 pairs.
            const int dx = (i * 37) % 20001 - 10000, dy = (i * 53) % 1999 - 999;
            // Only the first pair goes without a leading comma, so after a line break the next
            // line begins with one.
            std::snprintf(pair, sizeof pair, i ? ",%d,%d" : "%d,%d", dx, dy);
            text += pair;
            if (i % 40 == 39)
                text += "\n";
        }
        text += ";PU;SP0;";
        char name[] = "/tmp/penwork_replay_XXXXXX";
        const int fd = mkstemp(name);
        // mkstemp is used to create a file with a unique name; the stream below opens it again by
        // that name.
        if (fd >= 0)
            close(fd);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before anyone reads the file.
        std::ofstream(name, std::ios::binary) << text;
        // Constructed before the handler is registered, so at exit the handler runs while the
        // string still exists.
        static std::string removed = name;
        std::atexit([] { std::remove(removed.c_str()); });
        return std::string(name);
    }();
    return path;
}

void BM_ReaderReplay(benchmark::State& state) {
    const std::string& path = FilePath();
    int64_t bytes = 0;
    for (auto _ : state) {
        // The whole chain is built anew in each iteration, so every replay starts from the same
        // state and with an empty sink; the construction is part of the time.
        MemorySink sink;
        OutputChannel channel(&sink);
        HpglWriter writer(channel);
        TransformSet records;
        PlotEngine engine(writer, records);
        Interpreter in(engine, writer, records);
        FontRenderer renderer(in);
        HpglReader reader(in, renderer);
        writer.StartHpgl(0);
        renderer.SelectFont(35, 100, 0, 0, "HP_2");
        reader.PlotHpglFile(path, 1000, 0, 0, 0);
        engine.FlushPlot();
        writer.EndHpgl();
        // Taken after FlushPlot and EndHpgl, so whatever they still send is included.
        bytes = int64_t(sink.bytes.size());
        benchmark::DoNotOptimize(sink.bytes.data());
    }
    state.counters["output_bytes"] = double(bytes);
}
BENCHMARK(BM_ReaderReplay)->Unit(benchmark::kMillisecond);

void BM_Hp2xxToHpgl(benchmark::State& state) {
    const std::string& path = FilePath();
    if (std::system("command -v hp2xx >/dev/null 2>&1") != 0) {
        state.SkipWithError("hp2xx is not installed");
        return;
    }
    const std::string out = path + ".out.hpgl";
    const std::string cmd = "hp2xx -q -m hpgl -f " + out + " " + path + " >/dev/null 2>&1";
    for (auto _ : state)
        benchmark::DoNotOptimize(std::system(cmd.c_str()));
    std::remove(out.c_str());
}
// The work happens in a child process, whose CPU time is not counted for this one, so wall-clock
// time is used.
BENCHMARK(BM_Hp2xxToHpgl)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StrtodTokenise(benchmark::State& state) {
    const std::string& path = FilePath();
    for (auto _ : state) {
        FILE* f = std::fopen(path.c_str(), "rb");
        std::string text;
        char block[65536];
        for (size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;)
            text.append(block, n);
        std::fclose(f);
        double sum = 0;
        const char* p = text.c_str();
        while (*p) {
            char* end;
            const double v = std::strtod(p, &end);
            // strtod leaves end at p where no number begins, so one character is skipped; without
            // this step the loop would hang. In "PU4000,4000" P and U are skipped, 4000 is read,
            // the comma is skipped and the second 4000 is read.
            if (end == p) {
                ++p;
                continue;
            }
            sum += v;
            p = end;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_StrtodTokenise)->Unit(benchmark::kMillisecond);

} // namespace
