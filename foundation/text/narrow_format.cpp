/*
 * Narrow entry points to the shared printf engine: the variadic form packs its arguments into a
 * va_list and forwards to the other.
 */
#include "foundation/text/narrow_format.h"

#include "foundation/text/format_engine.h"

int FormatNarrowV(char* buffer, size_t size, const char* format, va_list args) {
    return format_engine::FormatV(buffer, size, format, args);
}

int FormatNarrow(char* buffer, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = FormatNarrowV(buffer, size, format, args);
    va_end(args);
    return n;
}
