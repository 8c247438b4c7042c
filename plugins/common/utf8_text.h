#pragma once

// Wide (UTF-16) texts turned into UTF-8 for the records a filter hands the host. An unpaired
// surrogate becomes U+FFFD.

#include <cstddef>
#include <cstdint>

namespace plugin {

// Converts a zero-terminated wide text into the target, never splitting a character and always
// terminating (size > 0), and returns the bytes written without the terminator. Without a
// target or with size < 0 it returns the UTF-8 length of the whole text; -1 for a null text.
int64_t WideToUtf8(const char16_t* text, char* target, int64_t size);
// The same for a counted text (units), with no terminator needed.
int64_t WideToUtf8(const char16_t* text, size_t units, char* target, int64_t size);
// A new zero-terminated heap string (the host's heap) with the text in UTF-8; null for null.
char* WideToUtf8Dup(const char16_t* text);
char* WideToUtf8Dup(const char16_t* text, size_t units);

} // namespace plugin
