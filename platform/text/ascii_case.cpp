/*
 * AsciiLower and AsciiUpper convert a copy of the text, while the two comparisons fold one
 * character at a time through AsciiLowerChar and build no strings.
 */
#include "platform/text/ascii_case.h"

namespace platform {

std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return lower;
}

std::string AsciiUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return upper;
}

bool AsciiEqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLowerChar(a[i]) != AsciiLowerChar(b[i]))
            return false;
    return true;
}

bool AsciiStartsWithNoCase(std::string_view text, std::string_view prefix) {
    // A prefix longer than the text fails on size; otherwise only that many leading characters are
    // compared, so an empty prefix matches.
    return text.size() >= prefix.size() && AsciiEqualNoCase(text.substr(0, prefix.size()), prefix);
}

} // namespace platform
