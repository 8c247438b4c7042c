#pragma once

// Starts the program (its test build ptl_observed, beside the test program) as a process of its
// own with a private environment: its own socket, settings and data folders and a test log
// (mainwin/observed/ptl_observed.cpp). Every wait is bounded;
// every process started leads a process group of its own, and a group still running at the end
// of the fixture is killed whole, so that a script's children (an X server, the program) go too.

#include "child_process.h"
#include "platform/files/program_folder.h"
#include "temp_folder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

class ProgramSandbox {
public:
    ProgramSandbox() {
        for (const char* sub : {"/run", "/config", "/data", "/home"})
            mkdir((temp_.path() + sub).c_str(), 0700);
    }
    ~ProgramSandbox() {
        for (auto& process : processes_) {
            if (process->state() != QProcess::NotRunning) {
                if (::kill(-static_cast<pid_t>(process->processId()), SIGKILL) != 0)
                    process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    const std::string& Folder() const { return temp_.path(); }
    // Makes the sandbox's folders and files the unprivileged user's when the test runs as root,
    // so that a program started unprivileged has them as its own; true when they are.
    bool GiveToUnprivileged() const { return GiveTo(kUnprivilegedUser, kUnprivilegedGroup); }
    // The same for the user and group given.
    bool GiveTo(uid_t user, gid_t group) const {
        if (geteuid() != 0)
            return true;
        bool given = chown(temp_.path().c_str(), user, group) == 0;
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(temp_.path(), error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            given = lchown(it->path().c_str(), user, group) == 0 && given;
        return given && !error;
    }
    std::string LogPath() const { return temp_.path() + "/test.log"; }
    static std::string ProgramPath() { return platform::ProgramFolder() + "/ptl_observed"; }

    // The environment of a start on the given platform ("offscreen" or "xcb").
    QProcessEnvironment Environment(const QString& qpa = "offscreen") const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString root = QString::fromStdString(temp_.path());
        env.insert("XDG_RUNTIME_DIR", root + "/run");
        env.insert("XDG_CONFIG_HOME", root + "/config");
        env.insert("XDG_DATA_HOME", root + "/data");
        env.insert("HOME", root + "/home");
        env.insert("QT_QPA_PLATFORM", qpa);
        env.insert("PTL_TEST_LOG", QString::fromStdString(LogPath()));
        // Leaks are the unit tests' business; a start that ends early must not fail on them.
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        return env;
    }

    // Starts the program with the arguments on the offscreen platform, in the working folder
    // given (else the test's own).
    QProcess* Start(const QStringList& arguments, const std::string& workingFolder = {}) {
        return StartProgram(QString::fromStdString(ProgramPath()), arguments, Environment(),
                            workingFolder);
    }

    // Starts any program; it is killed with the sandbox like the others. Unprivileged, a test run
    // as root starts it as the unprivileged user of child_process.h (see GiveToUnprivileged).
    QProcess* StartProgram(const QString& program, const QStringList& arguments,
                           const QProcessEnvironment& env, const std::string& workingFolder = {},
                           bool unprivileged = false) {
        return StartProgramAs(program, arguments, env, workingFolder,
                              unprivileged ? kUnprivilegedUser : geteuid());
    }
    // The same as the user given (by number, his group the same number, no other groups), when
    // the test runs as root; as the test's own user otherwise.
    QProcess* StartProgramAs(const QString& program, const QStringList& arguments,
                             const QProcessEnvironment& env, const std::string& workingFolder,
                             uid_t user) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        if (!workingFolder.empty())
            process->setWorkingDirectory(QString::fromStdString(workingFolder));
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setChildProcessModifier([user] {
            setpgid(0, 0);
            if (user != geteuid() && geteuid() == 0 &&
                (setgroups(0, nullptr) != 0 || setgid(static_cast<gid_t>(user)) != 0 ||
                 setuid(user) != 0))
                _exit(125);
        });
        process->start(program, arguments);
        process->waitForStarted(5000);
        processes_.push_back(std::move(process));
        return processes_.back().get();
    }

    // The lines of the test log so far.
    std::vector<std::string> Log() const {
        std::ifstream in(LogPath());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    bool LogHas(const std::string& line) const { return LogCount(line) > 0; }
    int LogCount(const std::string& line) const {
        int count = 0;
        for (const std::string& l : Log())
            count += l == line;
        return count;
    }
    // The lines that begin with a prefix.
    std::vector<std::string> LogStarting(const std::string& prefix) const {
        std::vector<std::string> lines;
        for (const std::string& l : Log())
            if (l.rfind(prefix, 0) == 0)
                lines.push_back(l);
        return lines;
    }

    // Runs a tool to its end (bounded) in the environment given; its standard output, or
    // nothing when it failed or took too long.
    static std::optional<std::string> RunTool(const QString& program, const QStringList& arguments,
                                              const QProcessEnvironment& env, int timeoutMs) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            process.waitForFinished(1000);
            return std::nullopt;
        }
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return std::nullopt;
        return process.readAllStandardOutput().toStdString();
    }

    // Waits at most timeoutMs for a condition.
    static bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 15000) {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > timeoutMs)
                return false;
            QThread::msleep(20);
        }
        return true;
    }

private:
    TempFolder temp_;
    std::vector<std::unique_ptr<QProcess>> processes_;
};
