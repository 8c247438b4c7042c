#pragma once

// A private X server (Xvfb) for one test: it picks a free display itself (-displayfd), so that
// tests running at the same time never share one, and it is started through the sandbox, which
// kills it with its process group at the end.

#include "program_process.h"

#include <QProcessEnvironment>
#include <QString>

#include <string>

class XDisplay {
public:
    // Starts the server with a screen of the size given; Name() is empty when it did not start.
    XDisplay(ProgramSandbox& sandbox, int width = 1280, int height = 1024);

    // ":<number>", or empty.
    const QString& Name() const { return name_; }
    // The environment given with DISPLAY set to this server.
    QProcessEnvironment On(QProcessEnvironment env) const;

    // Whether the programs a display test needs are installed (Xvfb, xdotool, xwininfo).
    static bool ToolsInstalled(std::string* missing);

private:
    QString name_;
};
