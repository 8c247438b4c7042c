/*
 * Lowercases and compares text byte by byte, with both comparisons built on one folding function
 * that changes A to Z alone.
 */
#include "penlink/usblink/ascii_text.h"

namespace usblink {

char asciiLower(char c) {
    // 'Q' (81) becomes 81 - 65 + 97 = 113, 'q'.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string asciiLowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = asciiLower(c);
    return out;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

bool startsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
    // The size check rejects shorter text; an empty prefix matches everything.
    return text.size() >= prefix.size() &&
           equalsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

} // namespace usblink
