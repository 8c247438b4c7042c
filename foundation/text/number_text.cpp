/*
 * Classifies single characters and converts between decimal text and 32-bit integers. The narrow
 * conversions do the number work, and the wide ones go through a narrow copy, so both widths
 * follow the same rules. Space tests run the other way: a narrow character is widened first.
 */
#include "foundation/text/number_text.h"

#include "foundation/containers/memory.h"
#include "foundation/text/code_page_helpers.h"
#include "foundation/text/text_copy.h"
#include "platform/text/c_locale_number.h"
#include "platform/text/code_page.h"
#include "platform/text/hex_digit.h"

#include <QChar>

bool IsSpaceChar(char16_t c) {
    return QChar::isSpace(c);
}
bool IsSpaceChar(char c) {
    return IsSpaceChar(platform::AnsiCharToWide(static_cast<unsigned char>(c)));
}
bool IsDigitChar(char c) {
    return c >= '0' && c <= '9';
}
bool IsDigitChar(char16_t c) {
    return c >= u'0' && c <= u'9';
}
int DigitValue(char c) {
    return IsDigitChar(c) ? c - '0' : -1;
}
int DigitValue(char16_t c) {
    return IsDigitChar(c) ? c - u'0' : -1;
}

int HexDigitValue(char c) {
    return platform::HexDigitValue(c);
}

char HexDigitChar(int value) {
    return value >= 0 && value < 16 ? "0123456789ABCDEF"[value] : 0;
}

bool IsHexDigitChar(char c) {
    return HexDigitValue(c) != -1;
}

bool IntToStrA(int32_t value, char* buffer, int size) {
    if (!buffer)
        return false;
    return StrCopyA(buffer, platform::FormatInt(value).c_str(), size);
}

bool IntToStrW(int32_t value, char16_t* buffer, int size) {
    if (!buffer)
        return false;
    char text[16];
    IntToStrA(value, text, sizeof(text));
    // A negative size means unbounded, where the conversion would only measure: the text of an
    // int32 always fits its 16 units.
    return AnsiToWide(buffer, size < 0 ? 16 : size, text) > 0;
}

bool StrToIntA(const char* text, int32_t* result) {
    if (!text)
        return false;
    while (*text && IsSpaceChar(*text))
        ++text;
    // Room for 15 characters and the terminator. The cut comes before the trailing trim, so "1"
    // followed by 20 spaces still gives 1.
    char examined[16];
    StrCopyA(examined, text, sizeof(examined));
    int end = StrLenA(examined);
    while (end > 0 && IsSpaceChar(examined[end - 1]))
        --end;
    examined[end] = 0;
    const char* p = examined;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    int64_t value = 0;
    for (; IsDigitChar(*p); ++p) {
        value = value * 10 + DigitValue(*p);
        // Tested after each digit, so the 64-bit value cannot overflow: 2147483648 is refused at
        // its tenth digit, before the sign is applied.
        if (value > 2147483647)
            return false;
    }
    // "12a" stops at the "a" and is refused; an empty text arrives here with 0 and passes.
    if (*p)
        return false;
    if (result)
        *result = static_cast<int32_t>(negative ? -value : value);
    return true;
}

bool StrToIntW(const char16_t* text, int32_t* result) {
    if (!text)
        return false;
    char* ansi = WideToAnsiAlloc(text);
    if (!ansi)
        return false;
    bool ok = StrToIntA(ansi, result);
    // The narrow copy is owned here and is released whether or not the parse succeeded.
    MemFreeT(ansi);
    return ok;
}
