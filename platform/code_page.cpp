/*
 * Converts text between Windows-1252, UTF-16 and UTF-8, one character at a time. Single bytes go
 * through a 32-entry table for 0x80 to 0x9F and otherwise keep their value. UTF-8 is decoded to
 * code points, which are split into surrogates where needed; in the other direction pairs are
 * joined before encoding. What cannot be represented is replaced, so the text conversions report
 * no errors.
 */
#include "platform/code_page.h"

namespace platform {

namespace {

// Bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Decodes one code point at s[i], advancing i; U+FFFD for an invalid sequence.
char32_t NextUtf8(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80)
        return c;
    int extra;
    char32_t cp;
    char32_t min;
    if ((c & 0xE0) == 0xC0) {
        // min is the smallest code point that needs this length, which lets the final check refuse
        // overlong forms: C0 80 decodes to 0, below 0x80, and gives U+FFFD.
        extra = 1, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3, cp = c & 0x07, min = 0x10000;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so it is decoded next on its own: E2
        // 41 gives U+FFFD and then "A".
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0xFFFD;
    return cp;
}

// True when s[i] and s[i + 1] are a high and a low surrogate: one code point above U+FFFF.
bool IsSurrogatePairAt(std::u16string_view s, size_t i) {
    return s[i] >= 0xD800 && s[i] <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
           s[i + 1] <= 0xDFFF;
}

} // namespace

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC becomes E2 82 AC: the top four bits, then two groups of six.
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

char16_t AnsiCharToWide(unsigned char c) {
    return (c >= 0x80 && c < 0xA0) ? kHigh[c - 0x80] : char16_t(c);
}

unsigned char WideCharToAnsi(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    // U+0081 is found here and keeps its value, but U+0080 is not in the table and gives 0.
    for (int k = 0; k < 32; ++k)
        if (kHigh[k] == c)
            return static_cast<unsigned char>(0x80 + k);
    return 0;
}

std::u16string AnsiToWide(std::string_view ansi) {
    std::u16string out;
    out.reserve(ansi.size());
    for (char c : ansi)
        out += AnsiCharToWide(static_cast<unsigned char>(c));
    return out;
}

std::string WideToAnsi(std::u16string_view wide) {
    std::string out;
    out.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        char16_t c = wide[i];
        if (IsSurrogatePairAt(wide, i)) {
            // Skips the low half, so a pair gives one "?" rather than two.
            ++i;
            out += '?';
            continue;
        }
        unsigned char b = WideCharToAnsi(c);
        // A result of 0 means either a real NUL or no byte; testing c keeps the NUL.
        out += (b == 0 && c != 0) ? '?' : char(b);
    }
    return out;
}

std::u16string Utf8ToWide(std::string_view utf8) {
    std::u16string out;
    Utf8ToWide(utf8, out);
    return out;
}

void Utf8ToWide(std::string_view utf8, std::u16string& out) {
    // A byte never gives more than one UTF-16 unit (four bytes give two), so the text is written
    // into room for as many units as bytes and cut to its length.
    out.resize(utf8.size());
    char16_t* write = out.data();
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            *write++ = char16_t(c);
            ++i;
            continue;
        }
        char32_t cp = NextUtf8(utf8, i);
        if (cp < 0x10000) {
            *write++ = char16_t(cp);
        } else {
            // U+1F600 leaves 0xF600 here; its upper bits 0x3D give D83D and its low ten bits 0x200
            // give DE00.
            cp -= 0x10000;
            *write++ = char16_t(0xD800 + (cp >> 10));
            *write++ = char16_t(0xDC00 + (cp & 0x3FF));
        }
    }
    out.resize(size_t(write - out.data()));
}

std::string WideToUtf8(std::u16string_view wide) {
    std::string out;
    out.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        char32_t c = wide[i];
        if (IsSurrogatePairAt(wide, i)) {
            // The reverse of the split: D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is
            // U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::string AnsiToUtf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size());
    for (char c : ansi)
        AppendUtf8(out, AnsiCharToWide(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToAnsi(std::string_view utf8) {
    // Going through UTF-16 turns both an invalid sequence (U+FFFD) and a code point above U+FFFF
    // into "?".
    return WideToAnsi(Utf8ToWide(utf8));
}

} // namespace platform
