#pragma once

#include <cstdarg>

// Formats "<source name>(<line>): <message>" in per-thread buffers and sends it to the
// developer output. The source name is what follows the last path separator of sourceFile.
// Messages and lines too long for the buffers are cut.
void TraceMessage(const char* sourceFile, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// The line TraceMessage would send, for tests and for callers that keep traces themselves.
const char* FormatTraceLine(const char* sourceFile, int line, const char* format, va_list args);

#define PTL_TRACE(...) TraceMessage(__FILE__, __LINE__, __VA_ARGS__)
