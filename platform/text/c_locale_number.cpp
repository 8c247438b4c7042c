/*
 * Converts numbers to text and back. The floating-point formats with a precision go through
 * ToChars, and the whole-text parses through ParseWhole, which rejects anything left over. The
 * prefix parses instead copy the plausible start of the text with NumberPrefix, hand it to the C
 * parsers with the locale from CLocale, and answer how many characters were used.
 */
#include "platform/text/c_locale_number.h"

#include "platform/text/ascii_case.h"
#include "platform/text/c_locale_scope.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace platform {

namespace {

constexpr int kMaxDecimals = 340;

std::string ToChars(double value, std::chars_format format, int precision, bool upperCase) {
    // Enough for 309 integer digits, the point, 340 decimals, sign and exponent.
    char buffer[720];
    // The clamp keeps the longest fixed result, 1 + 309 + 1 + 340 = 651 characters, inside the
    // buffer; a negative precision counts as 0.
    precision = std::clamp(precision, 0, kMaxDecimals);
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, format, precision);
    const std::string_view text(buffer, result.ec == std::errc() ? result.ptr : buffer);
    return upperCase ? AsciiUpper(text) : std::string(text);
}

bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A zero-terminated copy of the leading part of text that can belong to a number, so that the C
// parsers never run past the view.
std::string NumberPrefix(std::string_view text) {
    // Leading space is copied too, so that an offset into the copy is also an offset into the
    // caller's text.
    size_t n = 0;
    while (n < text.size() && IsCSpace(text[n]))
        ++n;
    while (n < text.size()) {
        char c = text[n];
        // Letters admit exponents, hexadecimal, "inf" and "nan"; the brackets and underscore admit
        // "nan(...)". Extra letters do no harm, as the C parser stops by itself: "12abc" is copied
        // whole but read as 12.
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-' ||
              c == '(' || c == ')' || c == '_'))
            break;
        ++n;
    }
    return std::string(text.substr(0, n));
}

// Strips one leading '+' that is followed by the start of the number proper.
std::string_view SkipPlus(std::string_view text) {
    if (text.size() >= 2 && text[0] == '+' && text[1] != '-' && text[1] != '+')
        return text.substr(1);
    return text;
}

// from_chars reads decimal integers and general-format doubles, which are what the whole-text
// parses accept once a leading '+' is set aside.
template <typename Number> bool ParseWhole(std::string_view text, Number& value) {
    text = SkipPlus(text);
    // from_chars takes no '+', so "+5" arrives here as "5", while "+", "++5" and "+-5" still start
    // with '+' and fail.
    if (text.empty() || text[0] == '+')
        return false;
    Number parsed{};
    auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // Leading space, trailing characters and out-of-range numbers all fail, and `value` then keeps
    // what it held.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return false;
    value = parsed;
    return true;
}

} // namespace

std::string FormatFixed(double value, int decimals) {
    return ToChars(value, std::chars_format::fixed, decimals, false);
}

std::string FormatScientific(double value, int decimals, bool upperCase) {
    return ToChars(value, std::chars_format::scientific, decimals, upperCase);
}

std::string FormatGeneral(double value, int precision, bool upperCase) {
    return ToChars(value, std::chars_format::general, precision, upperCase);
}

std::string FormatShortest(double value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ec == std::errc() ? result.ptr : buffer);
}

std::string FormatInt(int64_t value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

std::string FormatUnsigned(uint64_t value, int base, bool upperCase) {
    if (base != 8 && base != 16)
        base = 10;
    // The longest result is 22 octal digits, so the conversion cannot run out of room.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, base);
    const std::string_view text(buffer, result.ptr);
    return upperCase ? AsciiUpper(text) : std::string(text);
}

bool ParseDouble(std::string_view text, double& value) {
    return ParseWhole(text, value);
}
bool ParseInt(std::string_view text, int64_t& value) {
    return ParseWhole(text, value);
}
bool ParseInt(std::string_view text, int32_t& value) {
    return ParseWhole(text, value);
}

size_t ParseDoublePrefix(std::string_view text, double& value) {
    std::string copy = NumberPrefix(text);
    char* end = nullptr;
    value = strtod_l(copy.c_str(), &end, CLocale());
    if (end == copy.c_str())
        value = 0;
    // The count includes leading space: " 1.5kg" gives 1.5 and 4. It is 0 when no number was
    // found.
    return static_cast<size_t>(end - copy.c_str());
}

size_t ParseIntPrefix(std::string_view text, int64_t& value) {
    std::string copy = NumberPrefix(text);
    char* end = nullptr;
    long long parsed = strtoll_l(copy.c_str(), &end, 10, CLocale());
    // An overflowing number is held at the nearest limit of the type, and its digits still count
    // as used.
    value = end == copy.c_str() ? 0 : static_cast<int64_t>(parsed);
    return static_cast<size_t>(end - copy.c_str());
}

} // namespace platform
