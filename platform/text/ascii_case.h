#pragma once

// Letter case of ASCII letters only, whatever the locale: for names that are compared ignoring
// case (keys of the settings store, language-table keys and element names) and for the letters
// of numbers written in upper case ("1E+10", "0X1F", "INF").

#include <string>
#include <string_view>

namespace platform {

std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);

constexpr char AsciiLowerChar(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}
constexpr char AsciiUpperChar(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}
constexpr bool IsAsciiUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
// Equal texts when the case of ASCII letters is ignored; every other byte compares exactly.
bool AsciiEqualNoCase(std::string_view a, std::string_view b);
// Whether `text` begins with `prefix`, ignoring the case of ASCII letters.
bool AsciiStartsWithNoCase(std::string_view text, std::string_view prefix);

} // namespace platform
