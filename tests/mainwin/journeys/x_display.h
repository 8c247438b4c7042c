#pragma once

// A private X server (Xvfb) for one test with a window manager (openbox) on it, as a desktop has
// one: windows are framed, placed and activated by it, on its own timing. The server picks a free
// display itself (-displayfd), so that tests running at the same time never share one; both are
// started through the sandbox, which kills them with their process groups at the end.

#include "program_process.h"

#include <QProcessEnvironment>
#include <QString>

#include <string>

class XDisplay {
public:
    // Starts the server with a screen of the size given, then the window manager; Name() is
    // empty when the server did not start, Managed() false when the window manager did not.
    XDisplay(ProgramSandbox& sandbox, int width = 1280, int height = 1024);

    // ":<number>", or empty.
    const QString& Name() const { return name_; }
    // Whether the window manager runs on the server.
    bool Managed() const { return managed_; }
    // The environment given with DISPLAY set to this server.
    QProcessEnvironment On(QProcessEnvironment env) const;

    // Whether the programs a display test needs are installed (Xvfb, openbox, xdotool, xprop,
    // xwininfo).
    static bool ToolsInstalled(std::string* missing);

private:
    void StartWindowManager(ProgramSandbox& sandbox);

    QString name_;
    bool managed_ = false;
};
