#pragma once

// One QGuiApplication for a test program of model-level libraries (no widgets), created on
// first use (offscreen under CTest): what the clipboard needs.

#include <QGuiApplication>

inline QGuiApplication* EnsureQGuiApplication() {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return app;
    static int argc = 1;
    static char name[] = "ptl_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return app;
}
