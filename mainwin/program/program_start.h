#pragma once

// The program entry (WinMain): one instance of the program per user. A start that finds a running
// instance hands it its command line and ends with the instance's answer as its exit code;
// otherwise it opens its own instance window, creates the main window and runs the message loop.

#include <functional>

class TfrmMain;

// Points at which a build of the program may watch its main window (a test build records what
// the window does); the program itself sets none.
struct ProgramHooks {
    std::function<void(TfrmMain&)> formCreated; // before the form is first shown
    std::function<void(TfrmMain&)> formShown;
};

// Runs the program in the QApplication that the caller has made; returns the exit code.
int WinMain(const ProgramHooks& hooks = {});

// The whole program from main: the application object, the services every window relies on, and
// WinMain; the font configuration loads on a thread of its own meanwhile.
int ProgramMain(int argc, char** argv, const ProgramHooks& hooks = {});
