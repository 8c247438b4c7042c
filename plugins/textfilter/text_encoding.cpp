/*
 * Turns the raw bytes of a text file into UTF-8. DecodeText looks at the first bytes for a mark
 * and sends UTF-16 to DecodeUtf16; other input is copied as it is when IsValidUtf8 accepts it and
 * converted from Windows-1252 when not. Every path compares the size with the limit before it
 * builds text, so an oversized file is refused without the cost of decoding it.
 */
#include "plugins/textfilter/text_encoding.h"

#include "platform/text/code_page.h"

#include <cstring>

namespace textfilter {

namespace {

constexpr uint64_t kHighBits = 0x8080808080808080ull;

// Copied rather than read through a cast pointer, since data + i need not be aligned for a 64-bit
// load. The byte order of the word does not matter, because kHighBits tests the same bit in each
// byte.
uint64_t WordAt(const uint8_t* data) {
    uint64_t word;
    std::memcpy(&word, data, sizeof word);
    return word;
}

} // namespace

bool IsValidUtf8(const uint8_t* data, size_t size) {
    size_t i = 0;
    while (i < size) {
        // Runs of ASCII 64 bytes at a time, then eight.
        if (i + 64 <= size) {
            uint64_t any = 0;
            for (size_t k = 0; k < 64; k += 8)
                any |= WordAt(data + i + k);
            // One byte of 0x80 or more leaves its high bit in the combined word; the block is then
            // walked in the smaller steps below.
            if ((any & kHighBits) == 0) {
                i += 64;
                continue;
            }
        }
        if (i + 8 <= size && (WordAt(data + i) & kHighBits) == 0) {
            i += 8;
            continue;
        }
        uint8_t c = data[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t extra;
        uint32_t lowest;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            lowest = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            lowest = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            lowest = 0x10000;
        } else {
            return false;
        }
        // size - i counts the lead byte too, so a three-byte sequence (extra 2) needs at least 3
        // bytes left.
        if (size - i <= extra)
            return false;
        // The shift leaves the lead byte's payload bits: E2 82 AC starts with 0xE2 & 0x0F = 2,
        // then becomes 0x82 and 0x20AC.
        uint32_t code = c & (0x3F >> extra);
        for (size_t k = 1; k <= extra; ++k) {
            if ((data[i + k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (data[i + k] & 0x3F);
        }
        // Refuses overlong forms (C0 80 gives 0, below 0x80), values past the Unicode range and
        // encoded surrogates (ED A0 80 gives 0xD800).
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

namespace {

// UTF-16 units (the mark already dropped) in the given byte order.
bool DecodeUtf16(const uint8_t* data, size_t size, bool bigEndian, size_t limit,
                 std::string& text) {
    // A unit takes at most three bytes of UTF-8 (a pair of two units four), an odd last byte
    // three.
    if (size / 2 + 1 > limit / 3)
        return false;
    text.clear();
    text.reserve(size / 2 + 3);
    auto unit = [&](size_t at) -> char16_t {
        return bigEndian ? char16_t(data[at] << 8 | data[at + 1])
                         : char16_t(data[at + 1] << 8 | data[at]);
    };
    size_t i = 0;
    for (; i + 1 < size; i += 2) {
        char16_t u = unit(i);
        if (u < 0x80) {
            text += char(u);
            continue;
        }
        char32_t code = u;
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < size) {
            char16_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step skips
                // the low half, which would otherwise be read again as unpaired.
                code = 0x10000 + (char32_t(u - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        if (code >= 0xD800 && code <= 0xDFFF)
            code = 0xFFFD;
        platform::AppendUtf8(text, code);
    }
    if (i < size)
        platform::AppendUtf8(text, 0xFFFD);
    return true;
}

} // namespace

bool DecodeText(const uint8_t* data, size_t size, size_t limit, std::string& text) {
    const auto* chars = reinterpret_cast<const char*>(data);
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE)
        return DecodeUtf16(data + 2, size - 2, false, limit, text);
    if (size >= 2 && data[0] == 0xFE && data[1] == 0xFF)
        return DecodeUtf16(data + 2, size - 2, true, limit, text);
    if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0 && IsValidUtf8(data + 3, size - 3)) {
        if (size - 3 > limit)
            return false;
        text.assign(chars + 3, size - 3);
    } else if (IsValidUtf8(data, size)) {
        if (size > limit)
            return false;
        text.assign(chars, size);
    } else {
        // Every Windows-1252 byte takes at most three bytes of UTF-8.
        if (size > limit / 3)
            return false;
        text = platform::AnsiToUtf8(std::string_view(chars, size));
    }
    return true;
}

} // namespace textfilter
