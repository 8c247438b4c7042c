#pragma once

// printf-style formatting of narrow (Windows-1252) text by the Windows rules of the narrow
// functions: %s and %c take narrow text, %ls / %ws / %S and %lc / %wc / %C wide text (char16_t*,
// char16_t; characters without a Windows-1252 byte become '?'), %hs and %hc narrow. Everything
// else, the bound and the results are as for FormatWideV (foundation/text/wide_format.h): integer
// sizes of Windows (l is int32_t), C-locale numbers, %n refused, output cut at the buffer.

#include <cstdarg>
#include <cstddef>

int FormatNarrowV(char* buffer, size_t size, const char* format, va_list args);
int FormatNarrow(char* buffer, size_t size, const char* format, ...);
