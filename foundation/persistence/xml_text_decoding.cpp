/*
 * Rewrites XML text in its own buffer, replacing references by their characters and line breaks by
 * LF. DecodeXmlText reads at p and writes at q; no step writes more bytes than it reads, so q
 * never overtakes p and no second buffer is needed. ParseCharacterReference only checks and
 * computes a numeric reference and leaves the writing to DecodeXmlText.
 */
#include "foundation/persistence/xml_text_decoding.h"

#include "foundation/text/number_text.h"
#include "platform/text/code_page.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

struct NamedEntity {
    const char* name; // with its semicolon
    size_t length;
    char value;
};

constexpr NamedEntity kNamedEntities[] = {
    {"quot;", 5, '"'}, {"amp;", 4, '&'}, {"apos;", 5, '\''}, {"lt;", 3, '<'}, {"gt;", 3, '>'},
};

// The character of the reference at p ("&#65;", "&#x41;") before end; 0 when it names none.
// *length becomes the reference's length.
uint32_t ParseCharacterReference(const char* p, const char* end, size_t* length) {
    const char* q = p + 2;
    const bool hex = q < end && *q == 'x';
    if (hex)
        ++q;
    const char* digits = q;
    uint32_t value = 0;
    for (; q < end; ++q) {
        const int digit = hex ? HexDigitValue(*q) : DigitValue(*q);
        if (digit < 0)
            break;
        value = value * (hex ? 16 : 10) + uint32_t(digit);
        // Tested after each digit, so value stays small enough that the next multiplication cannot
        // overflow 32 bits.
        if (value > 0x10FFFF)
            return 0;
    }
    if (q == digits || q == end || *q != ';')
        return 0;
    if (value >= 0xD800 && value <= 0xDFFF)
        return 0;
    *length = size_t(q + 1 - p);
    return value;
}

} // namespace

char* DecodeXmlText(char* begin, char* end, bool entities) {
    const char* p = begin;
    char* q = begin;
    while (p < end) {
        const char c = *p;
        if (c == '\r' || c == '\n') {
            // The partner that may follow. CR LF CR gives two LFs: one for the pair, one for the
            // CR left over.
            const char pair = c == '\r' ? '\n' : '\r';
            p += p + 1 < end && p[1] == pair ? 2 : 1;
            *q++ = '\n';
            continue;
        }
        if (c == '&' && entities) {
            if (p + 1 < end && p[1] == '#') {
                size_t length = 0;
                // On 0 neither pointer has moved, and the '&' is copied below like any other
                // character.
                if (const uint32_t character = ParseCharacterReference(p, end, &length)) {
                    // A reference is never shorter than the bytes it stands for (at most four,
                    // held in the string itself).
                    std::string bytes;
                    platform::AppendUtf8(bytes, char32_t(character));
                    std::memcpy(q, bytes.data(), bytes.size());
                    q += bytes.size();
                    p += length;
                    continue;
                }
            } else {
                bool found = false;
                // The remaining length is compared first, so that memcmp does not read past end.
                for (const NamedEntity& entity : kNamedEntities)
                    if (size_t(end - p - 1) >= entity.length &&
                        std::memcmp(p + 1, entity.name, entity.length) == 0) {
                        *q++ = entity.value;
                        // Reading goes on after the reference, so decoded characters are not
                        // decoded again: "&amp;lt;" becomes "&lt;".
                        p += entity.length + 1;
                        found = true;
                        break;
                    }
                if (found)
                    continue;
            }
        }
        *q++ = *p++;
    }
    // No terminator is written here; the caller has to use the returned end.
    return q;
}
