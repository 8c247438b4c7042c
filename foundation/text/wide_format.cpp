/*
 * Forwards wide formatting to format_engine::FormatV; the variadic form only packs its arguments
 * into a va_list and goes through FormatWideV.
 */
#include "foundation/text/wide_format.h"

#include "foundation/text/format_engine.h"

int FormatWideV(char16_t* buffer, size_t size, const char16_t* format, va_list args) {
    return format_engine::FormatV(buffer, size, format, args);
}

int FormatWide(char16_t* buffer, size_t size, const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    int n = FormatWideV(buffer, size, format, args);
    va_end(args);
    return n;
}
