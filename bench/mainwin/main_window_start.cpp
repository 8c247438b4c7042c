// The start of the program to its main window shown, with its menus, tool bars, docked windows
// and status bar, against the start of a bare Qt program to an empty QMainWindow shown, both on
// a private X server (Xvfb, started here). The runs are paired: each iteration starts both
// programs, in alternating order, from this program itself (PTL_BENCH_WINDOW names which); each
// child quits at the first paint of its window and reports the time from its start to that
// paint. The iteration's time is the program's; the counters give both means and their ratio.

#include "foundation/ui/message_box.h"
#include "mainwin/program_start.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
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

const char kWindow[] = "PTL_BENCH_WINDOW"; // "program" or "bare"
const char kStartedAt[] = "PTL_BENCH_WINDOW_STARTED_AT";

int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Quits at the first paint of the window named "frmMain" and notes the time.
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

int RunChild(int argc, char** argv, const std::string& window, int64_t started) {
    QApplication application(argc, argv);
    FirstPaint firstPaint;
    application.installEventFilter(&firstPaint);
    int code = 0;
    if (window == "program") {
        SetMessageBoxHook([](const MessageBoxRequest&) { return IDOK; });
        code = WinMain();
    } else {
        QMainWindow bare;
        bare.setObjectName("frmMain");
        bare.show();
        code = QApplication::exec();
    }
    std::printf("%lld\n", static_cast<long long>(firstPaint.at ? firstPaint.at - started : 0));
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
            if (FILE* file = std::fopen(displays.c_str(), "r")) {
                char line[32] = {};
                if (std::fgets(line, sizeof(line), file) && std::strchr(line, '\n'))
                    display_ = ":" + std::string(line, std::strcspn(line, "\n"));
                std::fclose(file);
            }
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

std::string SelfPath() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

// Starts this program as the given child on the display, in folders of its own; the seconds
// from the start to the first paint, 0 on failure.
double StartChild(const std::string& window, const std::string& display) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ptl_window_XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 0;
    const std::filesystem::path folder = pattern;
    std::filesystem::create_directory(folder / "run");
    std::filesystem::permissions(folder / "run", std::filesystem::perms::owner_all);
    int out[2];
    if (pipe(out) != 0)
        return 0;
    const int64_t started = Now();
    std::vector<std::string> environment = {"QT_QPA_PLATFORM=xcb",
                                            "DISPLAY=" + display,
                                            "XDG_RUNTIME_DIR=" + (folder / "run").string(),
                                            "XDG_CONFIG_HOME=" + (folder / "config").string(),
                                            "XDG_DATA_HOME=" + (folder / "data").string(),
                                            "HOME=" + folder.string(),
                                            std::string(kWindow) + "=" + window,
                                            std::string(kStartedAt) + "=" +
                                                std::to_string(started)};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "XDG_", 4) && std::strncmp(*e, "QT_QPA_PLATFORM=", 16) &&
            std::strncmp(*e, "HOME=", 5) && std::strncmp(*e, "DISPLAY=", 8) &&
            std::strncmp(*e, "PTL_BENCH_", 10))
            environment.push_back(*e);
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string self = SelfPath();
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
    const bool ended = spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status);
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    const long long nanoseconds = ended ? std::atoll(text.c_str()) : 0;
    return nanoseconds > 0 ? nanoseconds * 1e-9 : 0;
}

void BM_MainWindowStartAgainstABareWindow(benchmark::State& state) {
    static PrivateXServer server;
    if (server.Display().empty()) {
        state.SkipWithError("no X server (Xvfb) could be started");
        return;
    }
    double program = 0, bare = 0;
    bool programFirst = true;
    for (auto _ : state) {
        double times[2] = {};
        for (int i = 0; i < 2; ++i) {
            const bool isProgram = (i == 0) == programFirst;
            times[isProgram ? 0 : 1] = StartChild(isProgram ? "program" : "bare", server.Display());
        }
        programFirst = !programFirst;
        if (times[0] <= 0 || times[1] <= 0) {
            state.SkipWithError("a window was not shown");
            return;
        }
        state.SetIterationTime(times[0]);
        program += times[0];
        bare += times[1];
    }
    const double n = static_cast<double>(state.iterations());
    if (n > 0 && bare > 0) {
        state.counters["program_ms"] = program / n * 1e3;
        state.counters["bare_ms"] = bare / n * 1e3;
        state.counters["ratio"] = program / bare;
    }
}
BENCHMARK(BM_MainWindowStartAgainstABareWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    const char* window = std::getenv(kWindow);
    const char* startedAt = std::getenv(kStartedAt);
    if (window && startedAt)
        return RunChild(argc, argv, window, std::strtoll(startedAt, nullptr, 10));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
