/*
 * Writes trace lines to stderr; the environment is read once, on the first call, so changing
 * PTL_TRACE later has no effect.
 */
#include "platform/process/debugger_output.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

bool DebuggerOutputEnabled() {
    static const bool enabled = [] {
        const char* v = std::getenv("PTL_TRACE");
        return v != nullptr && *v != '\0' && std::strcmp(v, "0") != 0;
    }();
    return enabled;
}

void OutputDebugLine(const char* line) {
    if (!DebuggerOutputEnabled())
        return;
    std::fprintf(stderr, "%s\n", line);
}

} // namespace platform
