// The program's start with the built-in font installed: the time from starting the process to
// the first paint of its main window (offscreen), and the part of it that installing the
// built-in font takes. Each iteration starts this program again as the program itself (the
// environment variable PTL_BENCH_STARTED_AT holds the start time, so that the command line stays
// empty): the same start-up as ptl, in folders of its own for settings, desktop files and the
// instance socket. The child reports its times on its standard output.

#include "mainwin/program_start.h"
#include "foundation/ui/message_box.h"
#include "vector/fonts/builtin_font_loader.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

const char kStartedAt[] = "PTL_BENCH_STARTED_AT";

int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Quits the program at the first paint of its main window (object name "frmMain"), and notes the
// time.
class FirstPaint : public QObject {
public:
    int64_t at = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && at == 0 && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window()->objectName() == QLatin1String("frmMain")) {
            at = Now();
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }
};

// The child: the program's start from main, timed against the start time the parent passed.
int RunAsProgram(int argc, char** argv, int64_t started) {
    const int64_t entered = Now();
    QApplication application(argc, argv);
    const int64_t applicationMade = Now();
    SetMessageBoxHook([](const MessageBoxRequest&) { return IDOK; });
    FirstPaint firstPaint;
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

ChildTimes StartChild(const std::string& self, const std::filesystem::path& folder) {
    ChildTimes times;
    int out[2];
    if (pipe(out) != 0)
        return times;
    // Started from here: the few microseconds of making the environment count as start time.
    const int64_t started = Now();
    std::vector<std::string> environment = {"QT_QPA_PLATFORM=offscreen",
                                            "XDG_RUNTIME_DIR=" + (folder / "run").string(),
                                            "XDG_CONFIG_HOME=" + (folder / "config").string(),
                                            "XDG_DATA_HOME=" + (folder / "data").string(),
                                            "HOME=" + folder.string(),
                                            std::string(kStartedAt) + "=" +
                                                std::to_string(started)};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "XDG_", 4) && std::strncmp(*e, "QT_QPA_PLATFORM=", 16) &&
            std::strncmp(*e, "HOME=", 5) && std::strncmp(*e, "PTL_BENCH_", 10))
            environment.push_back(*e);
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string program = self;
    char* argv[] = {program.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof(buffer))) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return times;
    long long entered = 0, app = 0, paint = 0, font = 0;
    int installed = 0;
    if (std::sscanf(text.c_str(), "%lld %lld %lld %lld %d", &entered, &app, &paint, &font,
                    &installed) != 5 ||
        paint <= 0 || !installed)
        return times;
    times = {entered * 1e-9, app * 1e-9, paint * 1e-9, font * 1e-9, true};
    return times;
}

std::string SelfPath() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

void BM_ProgramStartToMainWindowShown(benchmark::State& state) {
    const std::string self = SelfPath();
    double font = 0, toMain = 0, toApplication = 0, shown = 0;
    for (auto _ : state) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ptl_start_XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            state.SkipWithError("no temporary folder");
            break;
        }
        const std::filesystem::path folder = pattern;
        std::filesystem::create_directory(folder / "run");
        std::filesystem::permissions(folder / "run", std::filesystem::perms::owner_all);
        const ChildTimes times = StartChild(self, folder);
        std::error_code error;
        std::filesystem::remove_all(folder, error);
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
