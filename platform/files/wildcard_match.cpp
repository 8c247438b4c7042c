#include "platform/files/wildcard_match.h"

#include "platform/text/ascii_case.h"

#include <cstddef>

namespace platform {

namespace {

// The length of the UTF-8 sequence starting at i: a lead byte and the continuation bytes after
// it (a stray byte counts as one character).
std::size_t CharacterLength(std::string_view text, std::size_t i) {
    std::size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

} // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name, bool ignoreAsciiCase) {
    // Greedy matching that backtracks only to the last "*": linear for patterns with one star,
    // at most pattern length times name length otherwise.
    std::size_t p = 0, n = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
            continue;
        }
        if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += CharacterLength(name, n);
            continue;
        }
        if (p < pattern.size() &&
            (ignoreAsciiCase ? AsciiLowerChar(pattern[p]) == AsciiLowerChar(name[n])
                             : pattern[p] == name[n])) {
            ++p;
            ++n;
            continue;
        }
        if (starP == std::string_view::npos)
            return false;
        p = starP + 1;
        starN += CharacterLength(name, starN);
        n = starN;
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace platform
