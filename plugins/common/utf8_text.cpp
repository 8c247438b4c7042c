/*
 * Converts UTF-16 to UTF-8, either into a caller's buffer, cut to fit, or into a new block of the
 * host's heap. The overloads without a length measure up to the terminator first.
 */
#include "plugins/common/utf8_text.h"

#include "platform/text/code_page.h"
#include "plugins/common/plugin_heap.h"

#include <string>

namespace plugin {

int64_t WideToUtf8(const char16_t* text, size_t units, char* target, int64_t size) {
    if (!text)
        return -1;
    std::string utf8 = platform::WideToUtf8(std::u16string_view(text, units));
    // Without a target the answer is the length needed, terminator not counted.
    if (!target || size < 0)
        return int64_t(utf8.size());
    if (size == 0)
        return 0;
    size_t length = utf8.size();
    // One byte is kept for the terminator. "aéé" takes 5 bytes; with size 5 the cut starts at 4,
    // inside the last character, and moves back to 3.
    if (length > size_t(size - 1)) {
        length = size_t(size - 1);
        while (length > 0 && (uint8_t(utf8[length]) & 0xC0) == 0x80)
            --length; // never cut a character in two
    }
    utf8.copy(target, length);
    target[length] = '\0';
    return int64_t(length);
}

int64_t WideToUtf8(const char16_t* text, char* target, int64_t size) {
    return text ? WideToUtf8(text, std::char_traits<char16_t>::length(text), target, size) : -1;
}

char* WideToUtf8Dup(const char16_t* text, size_t units) {
    if (!text)
        return nullptr;
    std::string utf8 = platform::WideToUtf8(std::u16string_view(text, units));
    char* copy = HeapAllocText(utf8.size());
    // The block arrives zero-filled, so the terminator is already there; a null block is skipped.
    MemCopy(copy, utf8.data(), utf8.size());
    return copy;
}

char* WideToUtf8Dup(const char16_t* text) {
    return text ? WideToUtf8Dup(text, std::char_traits<char16_t>::length(text)) : nullptr;
}

} // namespace plugin
