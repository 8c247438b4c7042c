// The start of the program to the end of the first frame its main window puts on the screen,
// with its menus, tool bars, docked windows and status bar, against Qt programs timed the same
// way, each a process of its own on a private X server (Xvfb, started here). The frame is seen
// from outside the programs (screen_frames.h): the server tells this benchmark of every drawing
// into the window, and the benchmark reads the window's pixels from the server's screen file after
// each; the first frame ends with the drawing after which the pixels are those they settle to
// (nothing drawn for a second changes them). A program that draws its first picture and then
// corrects it has its frame end at the correction; one that repaints the same pixels later does
// not. Each round starts the measured program and its yardstick in alternating order; the
// counters give the medians of both (and of the times to each window's map and first drawing),
// the round ratios' minimum, median and maximum, the rounds in which the measured window's first
// drawing was corrected later ("corrected"), and the load of the machine (one-minute average)
// before and after.
//
// The program is ptl beside this benchmark, for a new user without settings (own_folders:0), or
// with the settings of a user whose explorer roots are empty folders of their own
// (own_folders:1), against bench_bare_main_window, an empty QMainWindow in a process linked with
// Qt Widgets alone. A second benchmark pairs the bare window furnished with a status text, menus,
// an icon and a tool bar (content:1 to 4) against it empty, as a yardstick of what such content
// costs a program written on Qt alone. The third pairs the program's start for a new user with
// bench_furnished_main_window, a Qt program furnished like the program's first window
// (yardstick:0), and with the bare window of content 4 (yardstick:4).

#include "child_start.h"
#include "foundation/program/preferences.h"
#include "platform/settings/registry.h"
#include "screen_frames.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The settings of a user who has worked with the program: the explorer's three roots are
// folders of their own (a new user's are made below the user's data folder, the system library
// is the program's).
void PrepareSettings(const bench_start::ChildFolder& folder) {
    const std::filesystem::path& root = folder.Path();
    for (const char* name : {"WorkSpace", "SysLib", "UsrLib"})
        std::filesystem::create_directory(root / name);
    platform::SetRegistryFolders((root / "config").string(), (root / "machine").string());
    {
        platform::RegistryBatch batch;
        WritePrefWorkDir((root / "WorkSpace").string());
        WritePrefSysTemplateDir((root / "SysLib").string());
        WritePrefUsrTemplateDir((root / "UsrLib").string());
    }
    platform::SetRegistryFolders("", "");
}

// One child: the program, for a new user or one with folders of their own, or the bare Qt
// window with the content it is furnished with (0: none).
struct Child {
    bool program = false;
    bool ownFolders = false;
    int content = 0;
    bool furnished = false; // the Qt program furnished like the program's window
};

// The X server the children show their windows on, and the watcher of their frames.
struct Screen {
    screen_frames::PrivateXServer server;
    screen_frames::FrameWatcher watcher{server.Display(), server.ScreenFile()};
};

constexpr int64_t kQuietNs = 1'000'000'000;    // no drawing for this long: the window has settled
constexpr int64_t kTimeoutNs = 30'000'000'000; // a start that takes longer fails

// Starts the child on the screen and watches its window's first frame; the times are 0 when it
// did not settle.
screen_frames::WindowFrames StartChild(const Child& child, Screen& screen) {
    const bench_start::ChildFolder folder;
    if (folder.Path().empty())
        return {};
    if (child.program && child.ownFolders)
        PrepareSettings(folder);
    std::vector<std::string> variables{"QT_QPA_PLATFORM=xcb", "DISPLAY=" + screen.server.Display()};
    const std::filesystem::path beside = std::filesystem::path(bench_start::Self()).parent_path();
    std::string path = (beside / "ptl").string();
    if (child.furnished) {
        path = (beside / "bench_furnished_main_window").string();
    } else if (!child.program) {
        path = (beside / "bench_bare_main_window").string();
        variables.push_back("PTL_BENCH_WINDOW_CONTENT=" + std::to_string(child.content));
    }
    const std::vector<std::string> environment =
        bench_start::ChildEnvironment(folder, std::move(variables));
    return screen.watcher.Watch([&] { return bench_start::SpawnChild(path, environment); },
                                kQuietNs, kTimeoutNs);
}

double LoadAverage() {
    double load = 0;
    if (FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &load) != 1)
            load = 0;
        std::fclose(file);
    }
    return load;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Starts the measured child and its yardstick in alternating order each round; a round's time is
// the measured child's to the end of its first frame.
void PairedStarts(benchmark::State& state, const Child& measured, const std::string& name,
                  const Child& yardstick = Child{}) {
    static Screen screen;
    if (!screen.watcher.Ready()) {
        state.SkipWithError("no X server (Xvfb) with its screen file and damage reports");
        return;
    }
    const double loadBefore = LoadAverage();
    std::vector<double> frames[2], mapped[2], firstDrawn[2], ratios;
    int corrected = 0; // rounds in which the measured child's first drawing was not its frame
    bool measuredFirst = true;
    for (auto _ : state) {
        screen_frames::WindowFrames times[2];
        for (int i = 0; i < 2; ++i) {
            const int which = (i == 0) == measuredFirst ? 0 : 1;
            times[which] = StartChild(which == 0 ? measured : yardstick, screen);
        }
        measuredFirst = !measuredFirst;
        if (times[0].settled <= 0 || times[1].settled <= 0) {
            state.SkipWithError("a window was not shown, or did not settle");
            return;
        }
        state.SetIterationTime(static_cast<double>(times[0].settled) * 1e-9);
        for (int i = 0; i < 2; ++i) {
            frames[i].push_back(static_cast<double>(times[i].settled) * 1e-6);
            mapped[i].push_back(static_cast<double>(times[i].mapped) * 1e-6);
            firstDrawn[i].push_back(static_cast<double>(times[i].firstDrawn) * 1e-6);
        }
        ratios.push_back(frames[0].back() / frames[1].back());
        corrected += times[0].settled > times[0].firstDrawn ? 1 : 0;
    }
    if (ratios.empty())
        return;
    state.counters[name + "_ms"] = Median(frames[0]);
    state.counters["yardstick_ms"] = Median(frames[1]);
    // Where the time goes: to the window's map, and to its first drawing.
    state.counters[name + "_mapped_ms"] = Median(mapped[0]);
    state.counters[name + "_drawn_ms"] = Median(firstDrawn[0]);
    state.counters["yardstick_mapped_ms"] = Median(mapped[1]);
    state.counters["yardstick_drawn_ms"] = Median(firstDrawn[1]);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_median"] = Median(ratios);
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["corrected"] = corrected;
    state.counters["load_before"] = loadBefore;
    state.counters["load_after"] = LoadAverage();
}

void BM_MainWindowStartAgainstABareWindow(benchmark::State& state) {
    PairedStarts(state, Child{true, state.range(0) != 0, 0}, "program");
}
BENCHMARK(BM_MainWindowStartAgainstABareWindow)
    ->ArgName("own_folders")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(11);

// The same Qt-only window furnished step by step against it empty: what a first text, menu
// bar, icon and tool bar cost any Qt program at its start.
void BM_FurnishedQtWindowAgainstABareWindow(benchmark::State& state) {
    PairedStarts(state, Child{false, false, static_cast<int>(state.range(0))}, "furnished");
}
BENCHMARK(BM_FurnishedQtWindowAgainstABareWindow)
    ->ArgName("content")
    ->DenseRange(1, 4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(11);

// The program's start for a new user against the Qt program furnished like its window
// (yardstick:0), or against the bare window of content 4: the goal's pair, in more rounds, as the
// load of a shared machine spreads single rounds widely.
void BM_MainWindowStartAgainstAFurnishedWindow(benchmark::State& state) {
    const int yardstick = static_cast<int>(state.range(0));
    PairedStarts(state, Child{true, false, 0}, "program",
                 yardstick == 0 ? Child{false, false, 0, true} : Child{false, false, yardstick});
}
BENCHMARK(BM_MainWindowStartAgainstAFurnishedWindow)
    ->ArgName("yardstick")
    ->Arg(0)
    ->Arg(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(21);

} // namespace
