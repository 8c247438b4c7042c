#include "program_process.h"

#include "qt_app.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

#include <regex>

// The program opens a real window on an X server: the window that the server lists carries the
// main window's caption and the size the program gave it.
TEST(RealWindow, TheMainWindowAppearsOnAnXServerWithItsCaptionAndSize) {
    EnsureQApplication();
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    const QString xwininfo = QStandardPaths::findExecutable("xwininfo");
    if (xvfb.isEmpty() || xwininfo.isEmpty())
        GTEST_SKIP() << "Xvfb or xwininfo is not installed";

    ProgramSandbox sandbox;
    // Starts a private X server on a display it picks itself (so that runs at the same time never
    // share one), starts the program on it, waits (bounded) until its window is listed, prints the
    // server's window tree and ends the program and the server.
    const std::string script = "displays=$(mktemp)\n"
                               "\"$XVFB\" -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 "
                               "3>\"$displays\" 2>/dev/null & server=$!\n"
                               "for i in $(seq 1 100); do\n"
                               "  [ -s \"$displays\" ] && break\n"
                               "  sleep 0.1\n"
                               "done\n"
                               "export DISPLAY=:$(head -n 1 \"$displays\")\n"
                               "rm -f \"$displays\"\n"
                               "\"$PTL\" & pid=$!\n"
                               "for i in $(seq 1 100); do\n"
                               "  xwininfo -root -tree | grep -q '\"VELK MARQWELL\"' && break\n"
                               "  sleep 0.1\n"
                               "done\n"
                               "sleep 0.3\n"
                               "xwininfo -root -tree\n"
                               "kill $pid; wait $pid\n"
                               "kill $server; wait $server\n";
    QProcessEnvironment env = sandbox.Environment("xcb");
    env.insert("PTL", QString::fromStdString(ProgramSandbox::ProgramPath()));
    env.insert("XVFB", xvfb);
    QProcess* run = sandbox.StartProgram("/bin/sh", {"-c", QString::fromStdString(script)}, env);
    ASSERT_TRUE(run->waitForFinished(60000)) << "the X server run did not end";
    const std::string tree = run->readAllStandardOutput().toStdString();

    std::smatch match;
    ASSERT_TRUE(
        std::regex_search(tree, match, std::regex("\"VELK MARQWELL\": \\(.*?\\)\\s+(\\d+)x(\\d+)")))
        << tree;
    const std::string size = "size " + match[1].str() + "x" + match[2].str();
    EXPECT_TRUE(sandbox.LogHas(size)) << size;
    EXPECT_GE(std::stoi(match[1].str()), 200);
    EXPECT_GE(std::stoi(match[2].str()), 150);
}
