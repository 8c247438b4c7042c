#pragma once

// What the start benchmarks share: they start this very program again as a child (an
// environment variable tells it which part to play), or a program beside it, in folders of its
// own for settings, desktop files and the instance socket. A child run by RunChild reports on its
// standard output; one that watches its window with FirstPaint quits at the first paint of its
// window named "frmMain".

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace bench_start {

inline int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Quits the program once the first frame of its main window is painted, and notes the time of
// the first paint and of the frame's end (the first turn of the event loop after that paint).
class FirstPaint : public QObject {
public:
    int64_t at = 0;
    int64_t frameAt = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && at == 0 && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window()->objectName() == QLatin1String("frmMain")) {
            at = Now();
            QTimer::singleShot(0, qApp, [this] {
                frameAt = Now();
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }
};

// Prints the two times of the first paint, in nanoseconds from the start time (0 for none).
inline void PrintFirstPaint(const FirstPaint& paint, int64_t started) {
    std::printf("%lld %lld\n", static_cast<long long>(paint.at ? paint.at - started : 0),
                static_cast<long long>(paint.frameAt ? paint.frameAt - started : 0));
}

// A fresh folder for one child with its "run" folder (mode 0700); removed by the destructor.
class ChildFolder {
public:
    ChildFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ptl_start_XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        path_ = pattern;
        std::filesystem::create_directory(path_ / "run");
        std::filesystem::permissions(path_ / "run", std::filesystem::perms::owner_all);
    }
    ~ChildFolder() {
        std::error_code error;
        if (!path_.empty())
            std::filesystem::remove_all(path_, error);
    }
    ChildFolder(const ChildFolder&) = delete;
    ChildFolder& operator=(const ChildFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The path of this program.
inline std::string Self() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

// The environment of a child: the variables given, the folder's settings, data and runtime
// folders, and the caller's other variables (its own of the same names, and every PTL_BENCH_
// one, are left out).
inline std::vector<std::string> ChildEnvironment(const ChildFolder& folder,
                                                 std::vector<std::string> variables) {
    const std::filesystem::path& root = folder.Path();
    for (std::string v : {"XDG_RUNTIME_DIR=" + (root / "run").string(),
                          "XDG_CONFIG_HOME=" + (root / "config").string(),
                          "XDG_DATA_HOME=" + (root / "data").string(), "HOME=" + root.string()})
        variables.push_back(v);
    std::vector<std::string> environment = variables;
    for (char** e = environ; *e; ++e) {
        bool replaced = std::strncmp(*e, "PTL_BENCH_", 10) == 0;
        for (const std::string& v : variables)
            replaced = replaced || std::strncmp(*e, v.c_str(), v.find('=') + 1) == 0;
        if (!replaced)
            environment.push_back(*e);
    }
    return environment;
}

// Starts the program at the path without arguments in the environment given, its standard
// output on the descriptor output (-1: the caller's), closing closed in the child (-1: none);
// answers its process id, 0 when it could not start.
inline pid_t SpawnChild(const std::string& path, std::vector<std::string> environment,
                        int output = -1, int closed = -1) {
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output >= 0)
        posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    if (closed >= 0)
        posix_spawn_file_actions_addclose(&actions, closed);
    std::string program = path;
    char* argv[] = {program.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : 0;
}

// Starts the program at the path with the variables given in the folder (ChildEnvironment) and
// the start time (steady clock, nanoseconds) in the variable startedName; answers its standard
// output, empty when it could not start or did not end normally. The few microseconds of making
// the environment count as start time.
inline std::string RunChild(const std::string& path, const ChildFolder& folder,
                            std::vector<std::string> variables, const char* startedName) {
    const int64_t started = Now();
    variables.push_back(std::string(startedName) + "=" + std::to_string(started));
    int out[2];
    if (folder.Path().empty() || pipe(out) != 0)
        return {};
    const pid_t pid =
        SpawnChild(path, ChildEnvironment(folder, std::move(variables)), out[1], out[0]);
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof(buffer))) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    if (pid == 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return {};
    return text;
}

// RunChild on this very program.
inline std::string RunSelf(const ChildFolder& folder, std::vector<std::string> variables,
                           const char* startedName) {
    return RunChild(Self(), folder, std::move(variables), startedName);
}

} // namespace bench_start
