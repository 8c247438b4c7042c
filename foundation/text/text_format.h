#pragma once

// printf-style formatting through the thread's 1024-character scratch buffers, and scanf-style
// reading. Formats follow the Windows rules (see foundation/text/narrow_format.h and
// foundation/text/wide_format.h: %s is the function's own text width, l is 32-bit); numbers are
// always in the C locale. A text longer than 1023 characters is cut there; the target gets a
// bounded copy (a negative size copies the whole, at most 1023 characters).
//
// Not re-entrant within a thread: no argument may point into the thread's scratch buffer.

#include <cstdarg>

// Answer the number of characters copied into the target; nothing is written (0) for a null
// target, a size of 0 or a null format, nor when the format holds the refused %n.
int StrFormatA(char* target, int size, const char* format, ...);
int StrFormatVA(char* target, int size, const char* format, va_list args);
int StrFormatW(char16_t* target, int size, const char16_t* format, ...);
int StrFormatVW(char16_t* target, int size, const char16_t* format, va_list args);

// sscanf in the C locale with the Windows integer sizes (%ld fills an int32_t, %I64d and %lld an
// int64_t, %Lf a double). Wide-text conversions (%ls, %S, %lc, %C) are not supported: such a
// format reads nothing. Answers the number of values read, 0 for a null text or format or at the
// end of the text.
int StrScanA(const char* text, const char* format, ...);
int StrScanVA(const char* text, const char* format, va_list args);

// The value as "%f" (six decimals, C locale), built in 64 characters: a value of 1e55 or more
// is cut to its first 63 characters. Copied bounded into the buffer when it is given and the
// size is positive; answers the length of the built text.
int FormatDoubleA(double value, char* buffer, int size);
