/*
 * Copies, appends and formats C strings within a caller-given size. FormatBounded hands its
 * arguments to FormatBoundedV, and both that function and the bounded append finish in
 * StrCopyBounded, so the cut and the terminator are decided in one place.
 */
#include "plugins/common/bounded_text.h"

#include <cstdio>
#include <cstring>

namespace plugin {

bool StrCopyBounded(char* target, const char* source, ptrdiff_t size) {
    if (!target)
        return false;
    if (size == 0)
        return true; // no room even for a terminator
    if (!source) {
        target[0] = '\0';
        return true;
    }
    size_t length = std::strlen(source);
    // A negative size skips this cut. With size 4, "abcdef" is cut to 3 characters and the
    // terminator lands in target[3].
    if (size > 0 && length > size_t(size) - 1)
        length = size_t(size) - 1;
    // memmove lets source and target overlap.
    std::memmove(target, source, length);
    target[length] = '\0';
    return true;
}

size_t StrLength(const char* text) {
    return text ? std::strlen(text) : 0;
}

void StrAppendBounded(char* target, const char* source, ptrdiff_t size) {
    if (!target || !source || size == 0)
        return;
    size_t used = std::strlen(target);
    if (size < 0) {
        std::memmove(target + used, source, std::strlen(source) + 1);
        return;
    }
    if (used + 1 >= size_t(size))
        return;
    // The copy gets the room that is left: with size 8 and 5 characters used it is passed 3, so 2
    // more characters and a terminator fit.
    StrCopyBounded(target + used, source, size - ptrdiff_t(used));
}

void FormatBoundedV(char* target, ptrdiff_t size, const char* format, va_list args) {
    if (!target || !format || size == 0)
        return;
    thread_local char scratch[3072];
    // Longer output is cut to 3071 characters here, even when size is negative.
    std::vsnprintf(scratch, sizeof scratch, format, args);
    StrCopyBounded(target, scratch, size);
}

void FormatBounded(char* target, ptrdiff_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatBoundedV(target, size, format, args);
    va_end(args);
}

} // namespace plugin
