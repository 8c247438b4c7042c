/*
 * Formats text into a caller's buffer through format_engine::Format; the variadic form only opens
 * and closes the list it hands to the va_list form.
 */
#include "foundation/narrow_format.h"

#include "foundation/format_engine.h"

int FormatNarrowV(char* buffer, size_t size, const char* format, va_list args) {
    // Formatting consumes this copy, so the caller's list is left for the caller to end.
    format_engine::Args copy;
    va_copy(copy.ap, args);
    int n = format_engine::Format(buffer, size, format, copy);
    va_end(copy.ap);
    return n;
}

int FormatNarrow(char* buffer, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = FormatNarrowV(buffer, size, format, args);
    va_end(args);
    return n;
}
