// Running command-language programs of 10,000 commands: a straight program of moves and arcs, the
// same decoded only (a check-only run: the cost of parsing its lines), and a loop whose four
// lines run 2,500 times each (every pass parses its lines again).

#include "penwork/geometry/hpgl_writer.h"
#include "penwork/geometry/plot_geometry.h"
#include "penwork/interpreter/interpreter.h"
#include "penwork/ports/output_channel.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace penwork;

namespace {

// Measures how fast the interpreter runs or merely checks a program held in memory, with the
// output thrown away by a sink that reports full success. Job wires sink, channel, writer, engine
// and interpreter together, and Run executes the given text repeatedly on one such Job, so
// variables keep their values from one iteration to the next.
class DiscardSink : public ChannelSink {
public:
    int Open() override { return 0; }
    size_t Write(const char*, size_t size) override { return size; }
    int EndJob() override { return 0; }
};

// The order of the members matters: each is initialised from ones declared above it.
struct Job {
    DiscardSink sink;
    OutputChannel channel{&sink};
    HpglWriter writer{channel};
    TransformSet records;
    PlotEngine engine{writer, records};
    Interpreter interpreter{engine, writer, records};
    Job() {
        writer.StartHpgl(0);
        interpreter.ApplyContext();
    }
};

std::string StraightProgram() {
    std::string p = "P3\r";
    const char* lines[] = {"SX0.25Y0.1\r", "SX-0.1Y0.25\r", "CCX0.5\r", "CL A45\r",
                           "SY-0.2\r",     "A=A+1\r",       "TH3.5\r",  "RT10\r"};
    // P3 in front and P behind bring the 9,998 lines to the 10,000 that are reported; the closing
    // E is not counted.
    for (int i = 0; i < 9998; ++i)
        p += lines[i % 8];
    return p + "P\rE\r";
}

void Run(benchmark::State& state, const std::string& program, uint32_t flags, int commands) {
    Job job;
    // Gives A a value before the timing starts, since the straight program contains A=A+1.
    job.interpreter.RunProgram("A=0\rE\r");
    for (auto _ : state) {
        // A fresh context each time puts the next command back at the program's start; its
        // pointers lead into the program string, which must outlive the run.
        ExecutionContext c;
        CommandArgs args;
        c.memoryBase = c.programStart = c.nextCommand = program.data();
        c.memoryEnd = program.data() + program.size();
        c.args = &args;
        c.flags = flags;
        c.mode = kModeAll;
        benchmark::DoNotOptimize(job.interpreter.ExecuteCommands(c));
    }
    state.counters["commands_per_second"] =
        benchmark::Counter(double(commands), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_StraightProgram(benchmark::State& state) {
    Run(state, StraightProgram(), kRunExportProgram, 10000);
}
BENCHMARK(BM_StraightProgram)->Unit(benchmark::kMicrosecond);

void BM_StraightProgramParseOnly(benchmark::State& state) {
    Run(state, StraightProgram(), kRunCheckOnly, 10000);
}
BENCHMARK(BM_StraightProgramParseOnly)->Unit(benchmark::kMicrosecond);

void BM_LoopProgram(benchmark::State& state) {
    // N=N+1, the two moves and WEND make the four lines; N goes from 0 to 2500, which gives the
    // 10,000 commands reported.
    const std::string loop = "P3\rN=0\rWHILE N LT 2500\rN=N+1\rSX0.1Y0.05\rSY-0.05\rWEND\rP\rE\r";
    Run(state, loop, kRunExportProgram, 10000);
}
BENCHMARK(BM_LoopProgram)->Unit(benchmark::kMicrosecond);

} // namespace
