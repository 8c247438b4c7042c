/*
 * Formats wide text through the shared engine; the variadic form only gathers its arguments for
 * FormatWideV.
 */
#include "foundation/wide_format.h"

#include "foundation/format_engine.h"

int FormatWideV(char16_t* buffer, size_t size, const char16_t* format, va_list args) {
    format_engine::Args copy;
    // The engine works on a copy, so the caller's list is not advanced.
    va_copy(copy.ap, args);
    int n = format_engine::Format(buffer, size, format, copy);
    va_end(copy.ap);
    return n;
}

int FormatWide(char16_t* buffer, size_t size, const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    int n = FormatWideV(buffer, size, format, args);
    va_end(args);
    return n;
}
