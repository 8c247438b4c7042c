/*
 * Builds a trace line in two steps, the message first and then the prefixed line, and hands it to
 * the debugger output. Both buffers belong to the calling thread, so no lock is needed, but each
 * call overwrites the line returned by the thread's previous call.
 */
#include "foundation/system/debug_trace.h"

#include "platform/process/debugger_output.h"

#include <cstdio>
#include <cstring>

namespace {

thread_local char messageBuffer[1024];
thread_local char lineBuffer[3072];

const char* SourceName(const char* path) {
    const char* name = path;
    // "src/a/b.cpp" gives "b.cpp"; a path without separators is returned whole.
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/')
            name = p + 1;
    return name;
}

} // namespace

const char* FormatTraceLine(const char* sourceFile, int line, const char* format, va_list args) {
    messageBuffer[0] = 0; // a null format gives an empty message
    if (format)
        std::vsnprintf(messageBuffer, sizeof(messageBuffer), format, args);
    std::snprintf(lineBuffer, sizeof(lineBuffer), "%s(%d): %s",
                  SourceName(sourceFile ? sourceFile : ""), line, messageBuffer);
    return lineBuffer;
}

void TraceMessage(const char* sourceFile, int line, const char* format, ...) {
    // Tested first so that a disabled output costs no formatting.
    if (!platform::DebuggerOutputEnabled())
        return;
    va_list args;
    va_start(args, format);
    const char* text = FormatTraceLine(sourceFile, line, format, args);
    va_end(args);
    platform::OutputDebugLine(text);
}
