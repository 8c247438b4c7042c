// The start of the program to its main window shown, with its menus, tool bars, docked windows
// and status bar, against the start of a bare Qt program to an empty QMainWindow shown, both on
// a private X server (Xvfb, started here). The runs are paired: each iteration starts both
// programs in alternating order, the program as this very program (PTL_BENCH_WINDOW=program),
// the bare one as bench_bare_main_window beside it, a process linked with Qt Widgets alone; each
// child quits once the first frame of its window is painted and reports the times from its
// start to the first paint and to the end of that frame. The program runs from its own main, its
// window watched through the start hooks. It starts for a new user without settings
// (own_folders:0), or with the settings of a user whose explorer roots are empty folders of their
// own (own_folders:1). A second benchmark pairs the bare window furnished with a status text,
// menus, an icon and a tool bar (content:1 to 4) against it empty, as a yardstick of what such
// content costs a program written on Qt alone. The third pairs the program's start for a new user
// with bench_furnished_main_window, a Qt program furnished like the program's first window
// (yardstick:0), and with the bare window of content 4 (yardstick:4).

#include "child_start.h"
#include "foundation/program/preferences.h"
#include "foundation/ui/message_box.h"
#include "mainwin/program/program_start.h"
#include "platform/settings/registry.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

const char kWindow[] = "PTL_BENCH_WINDOW"; // "program"
const char kStartedAt[] = "PTL_BENCH_WINDOW_STARTED_AT";

int RunProgram(int argc, char** argv, int64_t started) {
    bench_start::FirstPaint firstPaint;
    SetMessageBoxHook([](const MessageBoxRequest&) { return IDOK; });
    ProgramHooks hooks;
    hooks.formCreated = [&firstPaint](TfrmMain&) { qApp->installEventFilter(&firstPaint); };
    const int code = ProgramMain(argc, argv, hooks);
    bench_start::PrintFirstPaint(firstPaint, started);
    return code;
}

// A private X server for the children, ended with the benchmark.
class PrivateXServer {
public:
    PrivateXServer() {
        char folder[] = "/tmp/ptl_bench_x_XXXXXX";
        if (!mkdtemp(folder))
            return;
        folder_ = folder;
        const std::string displays = folder_ + "/display";
        const std::string script = "exec Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 "
                                   "3>'" +
                                   displays + "' 2>/dev/null";
        char shell[] = "/bin/sh", dashC[] = "-c";
        std::string command = script;
        char* argv[] = {shell, dashC, command.data(), nullptr};
        if (posix_spawn(&pid_, "/bin/sh", nullptr, nullptr, argv, environ) != 0) {
            pid_ = 0;
            return;
        }
        for (int i = 0; i < 100 && display_.empty(); ++i) {
            usleep(100000);
            // The server writes its display number and a line end once it listens.
            std::ifstream file(displays);
            std::string number;
            if (std::getline(file, number) && !file.eof() && !number.empty())
                display_ = ":" + number;
        }
    }
    ~PrivateXServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        std::error_code error;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, error);
    }
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = 0;
    std::string folder_;
    std::string display_;
};

// The settings of a user who has worked with the program: the explorer's three roots are
// folders of their own (else the explorer would show the root of the file system).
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

// Seconds from a child's start to its first paint and to the end of its first frame.
struct StartTimes {
    double paint = 0, frame = 0;
};

// Starts the child on the display; its times, 0 on failure.
StartTimes StartChild(const Child& child, const std::string& display) {
    const bench_start::ChildFolder folder;
    if (folder.Path().empty())
        return {};
    if (child.program && child.ownFolders)
        PrepareSettings(folder);
    std::vector<std::string> variables{"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display};
    std::string path = bench_start::Self();
    if (child.program) {
        variables.push_back(std::string(kWindow) + "=program");
    } else if (child.furnished) {
        path = (std::filesystem::path(path).parent_path() / "bench_furnished_main_window").string();
    } else {
        path = (std::filesystem::path(path).parent_path() / "bench_bare_main_window").string();
        variables.push_back("PTL_BENCH_WINDOW_CONTENT=" + std::to_string(child.content));
    }
    const std::string text = bench_start::RunChild(path, folder, variables, kStartedAt);
    long long paint = 0, frame = 0;
    if (std::sscanf(text.c_str(), "%lld %lld", &paint, &frame) != 2 || paint <= 0 || frame <= 0)
        return {};
    return {paint * 1e-9, frame * 1e-9};
}

// Starts the measured child and the bare window in alternating order each iteration; the
// iteration's time is the measured child's to its first paint. The counters give both means and
// their ratio, to the first paint and to the end of the first frame ("frame_"), which counts
// what the window draws in its first paint too.
void PairedStarts(benchmark::State& state, const Child& measured, const std::string& name,
                  const Child& yardstick = Child{}) {
    static PrivateXServer server;
    if (server.Display().empty()) {
        state.SkipWithError("no X server (Xvfb) could be started");
        return;
    }
    StartTimes sums[2];
    bool measuredFirst = true;
    for (auto _ : state) {
        StartTimes times[2];
        for (int i = 0; i < 2; ++i) {
            const int which = (i == 0) == measuredFirst ? 0 : 1;
            times[which] = StartChild(which == 0 ? measured : yardstick, server.Display());
        }
        measuredFirst = !measuredFirst;
        if (times[0].paint <= 0 || times[1].paint <= 0) {
            state.SkipWithError("a window was not shown");
            return;
        }
        state.SetIterationTime(times[0].paint);
        for (int i = 0; i < 2; ++i) {
            sums[i].paint += times[i].paint;
            sums[i].frame += times[i].frame;
        }
    }
    const double n = static_cast<double>(state.iterations());
    if (n > 0 && sums[1].paint > 0 && sums[1].frame > 0) {
        state.counters[name + "_ms"] = sums[0].paint / n * 1e3;
        state.counters["bare_ms"] = sums[1].paint / n * 1e3;
        state.counters["ratio"] = sums[0].paint / sums[1].paint;
        state.counters["frame_" + name + "_ms"] = sums[0].frame / n * 1e3;
        state.counters["frame_bare_ms"] = sums[1].frame / n * 1e3;
        state.counters["frame_ratio"] = sums[0].frame / sums[1].frame;
    }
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
    ->Iterations(20);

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
    ->Iterations(20);

// The program's start for a new user against the Qt program furnished like its window
// (yardstick:0; the counters' "bare" is that program), or against the bare window of content 4.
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
    ->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    const char* window = std::getenv(kWindow);
    const char* startedAt = std::getenv(kStartedAt);
    if (window && startedAt && std::strcmp(window, "program") == 0)
        return RunProgram(argc, argv, std::strtoll(startedAt, nullptr, 10));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
