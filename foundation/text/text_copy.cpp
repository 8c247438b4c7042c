/*
 * Measures, copies, appends and joins zero-terminated text. The shared algorithms are templates
 * over the character type, and the A and W functions pick the instance. Sizes and counts are in
 * characters, except in StrSizeA and StrSizeW, which answer bytes. Nothing here allocates, so the
 * caller provides and owns the memory.
 */
#include "foundation/text/text_copy.h"

#include <cstdarg>
#include <cstring>

namespace {

template <typename Char> int Length(const Char* text) {
    if (!text)
        return 0;
    int n = 0;
    while (text[n])
        ++n;
    return n;
}

template <typename Char> bool Copy(Char* target, const Char* source, int size) {
    if (!target)
        return false;
    // This must come before any write: with a size of 0 there is no room even for a terminator.
    if (size == 0)
        return true;
    if (!source) {
        target[0] = 0;
        return true;
    }
    int i = 0;
    // With size 4 and "abcdef", i stops at 3, so "abc" is copied and the terminator lands in
    // target[3], the last place.
    for (; source[i] && (size < 0 || i < size - 1); ++i)
        target[i] = source[i];
    target[i] = 0;
    return true;
}

template <typename Char> bool Append(Char* target, const Char* source, int size) {
    if (!target || !source || size == 0)
        return false;
    int length = 0;
    // The scan stops at size, so a target without a terminator inside its bounds is not read past
    // them; the room test below then leaves it unchanged.
    while ((size < 0 || length < size) && target[length])
        ++length;
    if (size >= 0 && size - length < 2)
        return true;
    int i = 0;
    for (; source[i] && (size < 0 || length + i < size - 1); ++i)
        target[length + i] = source[i];
    target[length + i] = 0;
    return true;
}

template <typename Char> int Join(Char* target, int size, const Char* first, va_list args) {
    bool measureOnly = !target;
    if (!measureOnly && size == 0)
        return 0;
    int written = 0;
    const Char* text = first ? first : va_arg(args, const Char*);
    for (; text; text = va_arg(args, const Char*)) {
        for (int i = 0; text[i]; ++i) {
            // The break leaves only the inner loop. The outer one still walks the remaining texts
            // to the null, adding nothing, so a cut result answers exactly size.
            if (!measureOnly && size > 0 && written >= size - 1)
                break;
            if (!measureOnly)
                target[written] = text[i];
            ++written;
        }
    }
    if (!measureOnly)
        target[written] = 0;
    return written + 1;
}

} // namespace

int StrLenA(const char* text) {
    return Length(text);
}
int StrLenW(const char16_t* text) {
    return Length(text);
}
int StrSizeA(const char* text) {
    return text ? Length(text) + 1 : 0;
}
int StrSizeW(const char16_t* text) {
    return text ? 2 * Length(text) + 2 : 0;
}

bool StrCopyA(char* target, const char* source, int size) {
    return Copy(target, source, size);
}
bool StrCopyW(char16_t* target, const char16_t* source, int size) {
    return Copy(target, source, size);
}

bool StrAppendA(char* target, const char* source, int size) {
    return Append(target, source, size);
}
bool StrAppendW(char16_t* target, const char16_t* source, int size) {
    return Append(target, source, size);
}

bool StrCopyMidA(char* target, const char* source, int start, int count) {
    if (!target)
        return false;
    const int length = Length(source);
    if (!source || start < 0 || start > length) {
        target[0] = 0;
        return false;
    }
    int available = length - start;
    int n = (count < 0 || count > available) ? available : count;
    // memmove, because target and source may overlap, as when a text is shortened within its own
    // buffer.
    std::memmove(target, source + start, static_cast<size_t>(n));
    target[n] = 0;
    return true;
}

bool StrCopyLeftA(char* target, const char* source, int count) {
    return StrCopyMidA(target, source, 0, count);
}

void StrClearA(char* target, int count) {
    if (target)
        std::memset(target, 0, count < 0 ? 1 : static_cast<size_t>(count));
}

void StrClearW(char16_t* target, int count) {
    if (target)
        std::memset(target, 0, (count < 0 ? 1 : static_cast<size_t>(count)) * sizeof(char16_t));
}

void StrSetEmptyA(char* target) {
    if (target)
        target[0] = 0;
}

// The arguments must end with a null pointer, since Join finds the end of the list by it alone.
int StrJoinA(char* target, int size, const char* first, ...) {
    va_list args;
    va_start(args, first);
    int n = Join(target, size, first, args);
    va_end(args);
    return n;
}

int StrJoinW(char16_t* target, int size, const char16_t* first, ...) {
    va_list args;
    va_start(args, first);
    int n = Join(target, size, first, args);
    va_end(args);
    return n;
}
