/*
 * Allocates, duplicates, replaces and joins text through MemAlloc and MemFreeT. Each block is one
 * character longer than the text, and the copying functions write only the characters, relying on
 * the zeroed memory for the terminator. A returned text has to be freed by the caller or through
 * its holder.
 */
#include "foundation/text/text_heap.h"

#include "foundation/containers/memory.h"
#include "foundation/text/text_copy.h"

#include <cstring>

namespace {

template <typename Char> Char* Alloc(int length) {
    if (length < 0)
        return nullptr;
    return static_cast<Char*>(MemAlloc((static_cast<size_t>(length) + 1) * sizeof(Char)));
}

template <typename Char> Char* Dup(const Char* text, int length) {
    if (!text)
        return nullptr;
    Char* copy = Alloc<Char>(length);
    if (copy)
        std::memcpy(copy, text, static_cast<size_t>(length) * sizeof(Char));
    return copy;
}

} // namespace

char* StrAllocA(int length) {
    return Alloc<char>(length);
}
char16_t* StrAllocW(int length) {
    return Alloc<char16_t>(length);
}
char* StrDupA(const char* text) {
    return Dup(text, StrLenA(text));
}
char16_t* StrDupW(const char16_t* text) {
    return Dup(text, StrLenW(text));
}

// Assigning a null text frees the old one and leaves the holder null.
char* StrAssignA(char** holder, const char* text) {
    if (!holder)
        return nullptr;
    char* copy = StrDupA(text); // before freeing: text may be the old value itself
    StrFreeA(holder);
    *holder = copy;
    return copy;
}

void StrFreeA(char** holder) {
    if (holder)
        MemFreeT(*holder);
}

void StrFreeW(char16_t** holder) {
    if (holder)
        MemFreeT(*holder);
}

char16_t* StrJoinAllocVW(const char16_t* first, va_list args) {
    // The list is walked twice, to measure and then to copy, and a va_list cannot be rewound, so
    // the measuring pass runs on a copy.
    va_list measure;
    va_copy(measure, args);
    // A null first text counts as 0 characters and is skipped below; only a null among the further
    // texts ends the list.
    size_t total = StrLenW(first);
    for (const char16_t* t = va_arg(measure, const char16_t*); t;
         t = va_arg(measure, const char16_t*))
        total += StrLenW(t);
    va_end(measure);
    // Keeps the total within int for StrAllocW; the largest one accepted takes 2^30 characters
    // with its terminator, or 2^31 bytes.
    if (total > 0x3FFFFFFF)
        return nullptr;
    char16_t* joined = StrAllocW(static_cast<int>(total));
    if (!joined)
        return nullptr;
    char16_t* out = joined;
    auto put = [&out](const char16_t* t) {
        int n = StrLenW(t);
        std::memcpy(out, t, static_cast<size_t>(n) * sizeof(char16_t));
        out += n;
    };
    if (first)
        put(first);
    for (const char16_t* t = va_arg(args, const char16_t*); t; t = va_arg(args, const char16_t*))
        put(t);
    return joined;
}

char16_t* StrJoinAllocW(const char16_t* first, ...) {
    va_list args;
    va_start(args, first);
    char16_t* joined = StrJoinAllocVW(first, args);
    va_end(args);
    return joined;
}
