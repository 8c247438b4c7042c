// The bare Qt program the main-window start is measured against, in a process of its own and
// linked with Qt Widgets alone, as a program written straight on Qt would be: an empty
// QMainWindow named "frmMain" shown; it ends at its first paint and prints the nanoseconds from
// the start time in PTL_BENCH_WINDOW_STARTED_AT to that paint.

#include "child_start.h"

#include <QApplication>
#include <QMainWindow>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const char* startedAt = std::getenv("PTL_BENCH_WINDOW_STARTED_AT");
    if (!startedAt)
        return 2;
    const long long started = std::strtoll(startedAt, nullptr, 10);
    QApplication application(argc, argv);
    bench_start::FirstPaint firstPaint;
    application.installEventFilter(&firstPaint);
    QMainWindow window;
    window.setObjectName("frmMain");
    window.show();
    const int code = QApplication::exec();
    std::printf("%lld\n", firstPaint.at ? static_cast<long long>(firstPaint.at) - started : 0);
    return code;
}
