#pragma once

// What the paired editor benchmarks share: the seconds since a start and the median of runs.

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench_times {

inline double SecondsSince(std::chrono::steady_clock::time_point started) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// The median of the runs' times; 0 for none.
inline double Median(std::vector<double> times) {
    if (times.empty())
        return 0;
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

} // namespace bench_times
