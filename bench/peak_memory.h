#pragma once

// The peak resident memory of a piece of work: the process's high-water mark, reset before each
// run after the heap has handed its free pages back, less the resident size at that moment.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// A /proc/self/status field in kB; 0 when missing.
inline long StatusKb(const char* field) {
    FILE* file = std::fopen("/proc/self/status", "r");
    if (!file)
        return 0;
    char line[256];
    long value = 0;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, file))
        if (std::strncmp(line, field, length) == 0 && line[length] == ':')
            value = std::atol(line + length + 1);
    std::fclose(file);
    return value;
}

// The resident size after the heap gave back its free pages, with the high-water mark reset to
// it; false where the system cannot reset the mark.
inline bool ResetPeak(long& residentKb) {
    malloc_trim(0);
    FILE* file = std::fopen("/proc/self/clear_refs", "w");
    if (!file)
        return false;
    const bool written = std::fputs("5", file) >= 0;
    std::fclose(file);
    residentKb = StatusKb("VmRSS");
    return written;
}

// Runs open() in each iteration and reports its peak above the resident size before it.
template <typename Open> void MeasurePeak(benchmark::State& state, size_t bytes, Open open) {
    double peakKb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        long before = 0;
        if (!ResetPeak(before)) {
            state.SkipWithError("the high-water mark cannot be reset here");
            return;
        }
        state.ResumeTiming();
        open();
        state.PauseTiming();
        peakKb += double(StatusKb("VmHWM") - before);
        state.ResumeTiming();
    }
    const double meanKb = peakKb / double(state.iterations());
    state.counters["peak_MB"] = meanKb / 1024.0;
    state.counters["peak_per_byte"] = meanKb * 1024.0 / double(bytes);
    state.counters["file_MB"] = double(bytes) / (1024.0 * 1024.0);
}
