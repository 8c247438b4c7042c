#pragma once

// printf-style formatting of wide (UTF-16) text by the Windows rules of the wide functions:
// %s and %c take wide text (char16_t*, char16_t), %hs / %S and %hc / %C narrow Windows-1252 text
// (char*, char), %ls / %ws and %lc / %wc wide again. Integer sizes are those of Windows: none is
// int, h short, hh char, l int32_t (long), ll / I64 int64_t, I32 int32_t, I / z / t / j the
// 64-bit pointer-sized types. Flags "-+ #0", width and precision (also as "*"), the conversions
// d i u o x X c C s S f F e E g G a A p and %%. Numbers are in the C locale ("." as decimal
// point). A null text prints "(null)"; %p prints 16 upper-case hexadecimal digits.
//
// The output is bounded: at most size - 1 characters are written and the text is always
// terminated when size > 0 (a longer result is cut at the buffer). The result is the length of
// the whole text as if there were no bound, so result >= size means it was cut; a null buffer
// with size 0 only measures. %n is refused: the result is then -1 and the buffer holds an empty
// text. An unknown conversion is copied to the output as it stands.

#include <cstdarg>
#include <cstddef>

int FormatWideV(char16_t* buffer, size_t size, const char16_t* format, va_list args);
int FormatWide(char16_t* buffer, size_t size, const char16_t* format, ...);
