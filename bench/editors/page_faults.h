#pragma once

// Counts the page faults of the timed work: a run that takes fresh pages from the system (the
// heap gave its top back after the last run) pays for each, so the count shows whether a
// difference between sizes is work or fresh memory.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

class TimedPageFaults {
public:
    // Around the timed work of each iteration.
    void Start() { Before = MinorFaults(); }
    void Stop() { Total += MinorFaults() - Before; }
    // The mean per iteration, as the counter "faults".
    void Report(benchmark::State& state) const {
        state.counters["faults"] =
            state.iterations() ? double(Total) / double(state.iterations()) : 0.0;
    }

private:
    static long MinorFaults() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_minflt;
    }

    long Before = 0;
    long Total = 0;
};
