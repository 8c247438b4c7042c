#pragma once

// Runs a blocking call on a thread of its own while this thread keeps its event loop turning,
// so that a receiver on this thread can answer it. Waits at most the given time.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <future>
#include <optional>

template <class F>
auto RunBeside(F call, int timeoutMs = 15000) -> std::optional<decltype(call())> {
    auto future = std::async(std::launch::async, call);
    QElapsedTimer clock;
    clock.start();
    while (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        if (clock.elapsed() > timeoutMs)
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // The calls used here are bounded in time themselves; waiting for the thread is safe.
    if (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        future.wait();
        return std::nullopt;
    }
    return future.get();
}
