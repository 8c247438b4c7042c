#pragma once

// How much the process's peak of resident memory grows while a call runs, for tests that check
// that a call's memory stays bounded whatever it is given: the kernel's peak is reset to the
// present use first (/proc/self/clear_refs), then read after the call.

#include <cstdio>
#include <cstring>
#include <functional>

namespace test_support {

// A "Vm...:" line of /proc/self/status in kilobytes; -1 when missing.
inline long long ProcessStatusKb(const char* key) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long long kb = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, key, std::strlen(key)) == 0 && line[std::strlen(key)] == ':')
            std::sscanf(line + std::strlen(key) + 1, "%lld", &kb);
    std::fclose(status);
    return kb;
}

// The growth in bytes; -1 where the system cannot reset the peak.
inline long long PeakMemoryGrowth(const std::function<void()>& call) {
    std::FILE* reset = std::fopen("/proc/self/clear_refs", "w");
    if (!reset)
        return -1;
    const bool cleared = std::fputs("5", reset) >= 0;
    if (std::fclose(reset) != 0 || !cleared)
        return -1;
    const long long before = ProcessStatusKb("VmRSS");
    call();
    const long long peak = ProcessStatusKb("VmHWM");
    return before < 0 || peak < 0 ? -1 : (peak - before) * 1024;
}

} // namespace test_support
