#include "x_display.h"

#include <QDir>
#include <QStandardPaths>

XDisplay::XDisplay(ProgramSandbox& sandbox, int width, int height) {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty())
        return;
    // The server writes the number of the display it chose to its standard output once it
    // accepts clients.
    // Its notes on standard error (displays it found taken) are no test's business. -noreset: a
    // server that resets when its last client leaves refuses the next one for a moment, which is
    // just when the program starts after a tool of the test has asked something.
    QProcess* server = sandbox.StartProgram(
        "/bin/sh",
        {"-c", "exec \"$0\" -displayfd 1 -noreset -nolisten tcp -screen 0 \"$1\" 2>/dev/null", xvfb,
         QString("%1x%2x24").arg(width).arg(height)},
        QProcessEnvironment::systemEnvironment());
    std::string number;
    ProgramSandbox::WaitFor([&] {
        server->waitForReadyRead(20);
        number += server->readAllStandardOutput().toStdString();
        return number.find('\n') != std::string::npos || server->state() == QProcess::NotRunning;
    });
    if (const size_t end = number.find('\n'); end != std::string::npos && end > 0) {
        name_ = ":" + QString::fromStdString(number.substr(0, end));
        StartWindowManager(sandbox);
    }
}

void XDisplay::StartWindowManager(ProgramSandbox& sandbox) {
    // Its own home and cache in the sandbox; no session manager. It tells that it manages the
    // screen by the check window it names on the root window.
    QProcessEnvironment env = On(QProcessEnvironment::systemEnvironment());
    const QString home = QString::fromStdString(sandbox.Folder()) + "/wm";
    QDir().mkpath(home);
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_CACHE_HOME", home + "/cache");
    QProcess* manager =
        sandbox.StartProgram(QStandardPaths::findExecutable("openbox"), {"--sm-disable"}, env);
    managed_ = ProgramSandbox::WaitFor([&] {
                   if (manager->state() == QProcess::NotRunning)
                       return true;
                   const auto check = ProgramSandbox::RunTool(
                       "xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}, env, 5000);
                   return check && check->find("window id") != std::string::npos;
               }) &&
               manager->state() != QProcess::NotRunning;
}

QProcessEnvironment XDisplay::On(QProcessEnvironment env) const {
    env.insert("DISPLAY", name_);
    return env;
}

bool XDisplay::ToolsInstalled(std::string* missing) {
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop", "xwininfo"}) {
        if (QStandardPaths::findExecutable(tool).isEmpty()) {
            *missing = tool;
            return false;
        }
    }
    return true;
}
