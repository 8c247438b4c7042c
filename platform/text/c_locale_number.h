#pragma once

// Numbers as files, tables and protocols carry them: formatted and parsed in the C locale ("."
// as the decimal point, no digit grouping) whatever setlocale, std::locale::global or Qt has made
// of the process's locale.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// printf's "%.*f", "%.*e" and "%.*g" of the value (upper case: "%E", "%G"); decimals is
// clamped to 0..340. Infinities and NaN read "inf", "-inf", "nan" ("INF", "NAN").
std::string FormatFixed(double value, int decimals);
std::string FormatScientific(double value, int decimals, bool upperCase = false);
std::string FormatGeneral(double value, int precision, bool upperCase = false);
// The shortest text that reads back as the same double.
std::string FormatShortest(double value);

std::string FormatInt(int64_t value);
// Digits of the magnitude in base 8, 10 or 16 (no prefix, no sign).
std::string FormatUnsigned(uint64_t value, int base = 10, bool upperCase = false);

// Whole-text parses: the text must be exactly one number, without surrounding blanks.
// A double is a C floating-point literal (optional sign, digits with an optional "." and
// exponent, or inf / nan); out of range fails. Integers are decimal with an optional sign and
// fail outside the target type. The value is set only on success.
bool ParseDouble(std::string_view text, double& value);
bool ParseInt(std::string_view text, int64_t& value);
bool ParseInt(std::string_view text, int32_t& value);

// strtod / strtol in the C locale: leading white space is skipped, the longest number at the
// start is read; answers the number of characters consumed (blanks included), 0 when there is
// no number (the value is then 0). A value out of range saturates (+-HUGE_VAL, or 0 on
// underflow; INT64_MIN / INT64_MAX) as the C functions do.
size_t ParseDoublePrefix(std::string_view text, double& value);
size_t ParseIntPrefix(std::string_view text, int64_t& value);

} // namespace platform
