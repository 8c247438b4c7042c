/*
 * Wraps the platform's string conversions for callers that use plain buffers. Each function first
 * converts the whole source into a temporary string; Deliver then copies it into the caller's
 * buffer or reports the size, and AllocCopy puts it in a new heap block.
 */
#include "foundation/text/code_page_helpers.h"

#include "foundation/containers/memory.h"
#include "platform/text/code_page.h"

#include <climits>
#include <cstring>
#include <string>

namespace {

template <typename Char> int Deliver(const std::basic_string<Char>& text, Char* target, int size) {
    // Keeps needed + 1 within int.
    if (text.size() >= static_cast<size_t>(INT_MAX))
        return 0;
    int needed = static_cast<int>(text.size());
    if (!target || size < 0)
        return needed;
    // A text is delivered whole or not at all. "abc" with size 4 is copied and answers 4; size 3
    // empties the target and answers 0; a null target answers 3.
    if (size < needed + 1) {
        if (size > 0)
            target[0] = 0;
        return 0;
    }
    std::memcpy(target, text.c_str(), (text.size() + 1) * sizeof(Char));
    return needed + 1;
}

template <typename Char> Char* AllocCopy(const std::basic_string<Char>& text) {
    // The extra character is the terminator: only the text is copied, and the zeroed block
    // supplies the final zero. The caller owns the block.
    auto* copy = static_cast<Char*>(MemAlloc((text.size() + 1) * sizeof(Char)));
    if (copy)
        std::memcpy(copy, text.data(), text.size() * sizeof(Char));
    return copy;
}

} // namespace

int Utf8ToWide(char16_t* target, int size, const char* source) {
    return source ? Deliver(platform::Utf8ToWide(source), target, size) : -1;
}

int AnsiToWide(char16_t* target, int size, const char* source) {
    return source ? Deliver(platform::AnsiToWide(source), target, size) : -1;
}

int WideToUtf8(const char16_t* source, char* target, int size) {
    return source ? Deliver(platform::WideToUtf8(source), target, size) : -1;
}

int WideToAnsi(char* target, const char16_t* source, int size) {
    return source ? Deliver(platform::WideToAnsi(source), target, size) : -1;
}

int Utf8ToAnsi(char* target, int size, const char* source) {
    return source ? Deliver(platform::Utf8ToAnsi(source), target, size) : -1;
}

// The source comes first here but last in Utf8ToAnsi, so check the argument order when switching
// between the two.
int AnsiToUtf8(const char* source, char* target, int size) {
    return source ? Deliver(platform::AnsiToUtf8(source), target, size) : -1;
}

char16_t* Utf8ToWideAlloc(const char* source) {
    return source ? AllocCopy(platform::Utf8ToWide(source)) : nullptr;
}

char16_t* AnsiToWideAlloc(const char* source) {
    return source ? AllocCopy(platform::AnsiToWide(source)) : nullptr;
}

char* WideToUtf8Alloc(const char16_t* source) {
    return source ? AllocCopy(platform::WideToUtf8(source)) : nullptr;
}

char* WideToAnsiAlloc(const char16_t* source) {
    return source ? AllocCopy(platform::WideToAnsi(source)) : nullptr;
}

char* AnsiToUtf8Alloc(const char* source) {
    return source ? AllocCopy(platform::AnsiToUtf8(source)) : nullptr;
}
