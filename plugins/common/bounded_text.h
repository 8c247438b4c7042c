#pragma once

// Bounded copies, appends and formatting of narrow zero-terminated texts. Null arguments do
// nothing and give zero or false.

#include <cstdarg>
#include <cstddef>

namespace plugin {

// Copies at most size - 1 characters and a terminator; size < 0 copies without bound; size 0
// or a null source gives an empty target (when size allows one). False only for a null target.
bool StrCopyBounded(char* target, const char* source, ptrdiff_t size);
size_t StrLength(const char* text);
// Appends while the target is shorter than size - 1, keeping the total within size; size < 0
// appends without bound; null texts or size 0 do nothing.
void StrAppendBounded(char* target, const char* source, ptrdiff_t size);
// printf-style formatting through a per-thread scratch of 3072 characters, copied into the
// target bounded by size (size < 0: unbounded); a null target or format, or size 0, do nothing.
void FormatBounded(char* target, ptrdiff_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void FormatBoundedV(char* target, ptrdiff_t size, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));

} // namespace plugin
