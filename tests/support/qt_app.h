#pragma once

// One QApplication for a whole test program, created on first use (offscreen under CTest).
// Tests that need widgets, the clipboard or an event loop call EnsureQApplication() first;
// never construct a QApplication of your own in a test.

#include <QApplication>

inline QApplication* EnsureQApplication() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return app;
    static int argc = 1;
    static char name[] = "ptl_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return app;
}
