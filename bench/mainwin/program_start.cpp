// The program's start with the built-in font installed: the time from starting the process to
// the first paint of its main window (offscreen), and the part of it that installing the
// built-in font takes. Each iteration starts this program again as the program itself (the
// environment variable PTL_BENCH_STARTED_AT holds the start time, so that the command line stays
// empty): the same start-up as ptl, in folders of its own for settings, desktop files and the
// instance socket. The child reports its times on its standard output.

#include "mainwin/program/program_start.h"
#include "child_start.h"
#include "foundation/ui/message_box.h"
#include "platform/surface/font_configuration_load.h"
#include "vector/fonts/builtin_font_loader.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const char kStartedAt[] = "PTL_BENCH_STARTED_AT";

// The child: the program's start from main, timed against the start time the parent passed.
int RunAsProgram(int argc, char** argv, int64_t started) {
    using bench_start::Now;
    const int64_t entered = Now();
    const platform::FontConfigurationLoad fonts; // as the program's main does
    QApplication application(argc, argv);
    const int64_t applicationMade = Now();
    SetMessageBoxHook([](const MessageBoxRequest&) { return IDOK; });
    bench_start::FirstPaint firstPaint;
    application.installEventFilter(&firstPaint);
    const int code = WinMain();
    // The same installation once more, timed alone, now that the window is up.
    const int64_t fontStart = Now();
    const bool fontInstalled = LoadBuiltInVectorFont();
    const int64_t fontNs = Now() - fontStart;
    std::printf("%lld %lld %lld %lld %d\n", static_cast<long long>(entered - started),
                static_cast<long long>(applicationMade - started),
                static_cast<long long>(firstPaint.at ? firstPaint.at - started : 0),
                static_cast<long long>(fontNs), fontInstalled ? 1 : 0);
    return code;
}

struct ChildTimes {
    double toMain = 0, toApplication = 0, toFirstPaint = 0, font = 0; // seconds
    bool ok = false;
};

ChildTimes StartChild(const bench_start::ChildFolder& folder) {
    ChildTimes times;
    const std::string text =
        bench_start::RunSelf(folder, {"QT_QPA_PLATFORM=offscreen"}, kStartedAt);
    long long entered = 0, app = 0, paint = 0, font = 0;
    int installed = 0;
    if (std::sscanf(text.c_str(), "%lld %lld %lld %lld %d", &entered, &app, &paint, &font,
                    &installed) != 5 ||
        paint <= 0 || !installed)
        return times;
    times = {entered * 1e-9, app * 1e-9, paint * 1e-9, font * 1e-9, true};
    return times;
}

void BM_ProgramStartToMainWindowShown(benchmark::State& state) {
    double font = 0, toMain = 0, toApplication = 0, shown = 0;
    for (auto _ : state) {
        const bench_start::ChildFolder folder;
        if (folder.Path().empty()) {
            state.SkipWithError("no temporary folder");
            break;
        }
        const ChildTimes times = StartChild(folder);
        if (!times.ok) {
            state.SkipWithError("the program did not show its window");
            break;
        }
        state.SetIterationTime(times.toFirstPaint);
        font += times.font;
        toMain += times.toMain;
        toApplication += times.toApplication;
        shown += times.toFirstPaint;
    }
    const double n = static_cast<double>(state.iterations());
    if (n > 0 && shown > 0) {
        state.counters["to_main_ms"] = toMain / n * 1e3;
        state.counters["to_qapp_ms"] = toApplication / n * 1e3;
        state.counters["font_ms"] = font / n * 1e3;
        state.counters["font_share_pct"] = font / shown * 100.0;
    }
}
BENCHMARK(BM_ProgramStartToMainWindowShown)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    if (const char* startedAt = std::getenv(kStartedAt))
        return RunAsProgram(argc, argv, std::strtoll(startedAt, nullptr, 10));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
