/*
 * Turns cell numbers into the text a spreadsheet would show, and reads numbers out of XML text.
 * Format ids and format codes are first reduced to a date format from 14 to 22, or to 0 for a
 * plain number; NumberCellText then splits the serial into date and time and prints it in that
 * format. What has no date format, or lies outside the range of dates, falls back to
 * GeneralNumberText. The functions share no changing state, so they can be called in any order.
 */
#include "plugins/gridfilter/number_text.h"

#include "platform/text/ascii_case.h"
#include "platform/text/c_locale_number.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace gridfilter {

std::string GeneralNumberText(double value) {
    if (std::isnan(value))
        return "#NUM!";
    if (std::isinf(value))
        return value > 0 ? "#NUM!" : "-#NUM!";
    // The bound keeps the cast to int64_t in range and writes whole numbers of up to 15 digits
    // without an exponent; negative zero comes out as "0".
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return platform::FormatInt(int64_t(value));
    // "1.5E+20": the exponent in upper case, at least two of its digits.
    return platform::FormatGeneral(value, 15, true);
}

namespace {

const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct DateTime {
    int year, month, day, hour, minute, second;
};

// Days since 1970-01-01 to a civil date.
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    // Counts from 0000-03-01, so that a leap day is the last day of its year, in eras of 400 years
    // or 146097 days. Day -24107 becomes 695361: era 4, year 303 of the era, day 306 from March,
    // so mp is 10, which gives January 1 and, with the carry for January and February, 1904.
    z += 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = yoe + era * 400;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(y + (month <= 2));
}

bool SerialToDateTime(double serial, bool date1904, DateTime& out) {
    // Written as a negated range so that NaN is refused too. In the 1900 system the last day
    // allowed, 2958465, is 9999-12-31.
    if (!(serial >= 0 && serial < 2958466))
        return false;
    // Rounded to whole seconds before the split, so that a time just short of midnight carries
    // into the next day: 0.9999999 gives 86400 seconds, which is day 1 at 0:00, not 23:59:60.
    int64_t seconds = std::llround(serial * 86400.0);
    int64_t days = seconds / 86400;
    int64_t inDay = seconds % 86400;
    out.hour = int(inDay / 3600);
    out.minute = int(inDay / 60 % 60);
    out.second = int(inDay % 60);
    if (date1904) {
        CivilFromDays(days - 24107, out.year, out.month, out.day); // 1904-01-01 is day -24107
    } else if (days == 60) {
        out = {1900, 2, 29, out.hour, out.minute, out.second}; // the day the 1900 system counts
    } else if (days == 0) {
        out = {1900, 1, 0, out.hour, out.minute, out.second};
    } else {
        // Serial 1 is 1900-01-01 (day -25567); from serial 61 on, one day less.
        CivilFromDays(days - 25568 - (days > 60 ? 1 : 0), out.year, out.month, out.day);
    }
    return true;
}

// Arguments the format does not use are ignored, so callers with a single number pass 0 for b. The
// buffer bounds the result to 47 characters.
std::string Printf(const char* format, int a, int b, int c = 0, int d = 0, int e = 0) {
    char text[48];
    std::snprintf(text, sizeof text, format, a, b, c, d, e);
    return text;
}

std::string Clock12(const DateTime& t, bool seconds) {
    // Hours 0 and 12 both show as 12; 13 shows as 1 PM.
    int hour = t.hour % 12 == 0 ? 12 : t.hour % 12;
    const char* half = t.hour < 12 ? "AM" : "PM";
    std::string text = seconds ? Printf("%d:%02d:%02d", hour, t.minute, t.second)
                               : Printf("%d:%02d", hour, t.minute);
    return text + " " + half;
}

// The prefix must be in lower case, as only the text is folded. A shorter text stops at its
// terminator, which matches no prefix character.
bool StartsWithIgnoringCase(const char* text, const char* prefix) {
    for (; *prefix; ++text, ++prefix)
        if (platform::AsciiLowerChar(*text) != *prefix)
            return false;
    return true;
}

} // namespace

int BuiltInDateFormat(const char* code) {
    static const char* const kCodes[] = {"mm-dd-yy", "d-mmm-yy",   "d-mmm",
                                         "mmm-yy",   "h:mm AM/PM", "h:mm:ss AM/PM",
                                         "h:mm",     "h:mm:ss",    "m/d/yy h:mm"};
    // The position in the list gives the id: "h:mm" is at 6, so 20. A null code gives 0.
    for (int i = 0; code && i < 9; ++i)
        if (platform::AsciiEqualNoCase(code, kCodes[i]))
            return 14 + i;
    return 0;
}

// Folds further built-in ids into the formats NumberCellText can print: 30 gives 14, 46 gives 21,
// and 2 gives 0.
int BuiltInDateFormatOf(int formatId) {
    if (formatId >= 14 && formatId <= 22)
        return formatId;
    if ((formatId >= 27 && formatId <= 36) || (formatId >= 50 && formatId <= 58))
        return 14;
    return formatId >= 45 && formatId <= 47 ? 21 : 0;
}

int DateFormatOfCode(const char* code) {
    if (!code)
        return 0;
    if (int builtIn = BuiltInDateFormat(code))
        return builtIn;
    // Quoted texts, escaped and padding characters and bracketed parts (colours, locales) are
    // left out; "[h]", "[mm]" and "[ss]" are elapsed times. "m" is a month unless the code shows
    // a time, where it is taken for minutes.
    bool date = false, time = false, month = false;
    // Only the first section, up to the semicolon, decides. Each branch leaves p on the last
    // character it used, and the loop steps past it.
    for (const char* p = code; *p && *p != ';'; ++p) {
        char c = platform::AsciiLowerChar(*p);
        if (c == '"') {
            p = std::strchr(p + 1, '"');
        } else if (c == '\\' || c == '_' || c == '*') {
            ++p;
        } else if (c == '[') {
            char first = platform::AsciiLowerChar(p[1]);
            time = time || first == 'h' || first == 'm' || first == 's';
            p = std::strchr(p, ']');
        } else if (StartsWithIgnoringCase(p, "am/pm") || StartsWithIgnoringCase(p, "a/p")) {
            time = true;
            p += c == 'a' && platform::AsciiLowerChar(p[1]) == 'm' ? 4 : 2;
        } else {
            date = date || c == 'y' || c == 'd';
            time = time || c == 'h' || c == 's';
            month = month || c == 'm';
        }
        // Stops at an unclosed quote or bracket, where p is null, and at an escape that ends the
        // code, where another step would pass the terminator.
        if (!p || !*p)
            break;
    }
    // "mmm" alone is a date and gives 14; in "hh:mm" the hours make "m" minutes, giving 21;
    // "yyyy-mm-dd hh:mm" has both and gives 22.
    date = date || (month && !time);
    return date && time ? 22 : time ? 21 : date ? 14 : 0;
}

// The result views the caller's characters and lives no longer than they do.
std::string_view TrimmedXmlText(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

bool ParseXmlDouble(std::string_view text, double& value) {
    text = TrimmedXmlText(text);
    if (text == "INF" || text == "+INF" || text == "-INF" || text == "NaN") {
        value = text == "NaN" ? std::nan("") : text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
        return true;
    }
    // A leading plus is dropped, so "+1.5" is read as 1.5; in "+-1" it stays, and the digit test
    // below refuses the text.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-')
        text.remove_prefix(1);
    std::string_view mantissa = !text.empty() && text[0] == '-' ? text.substr(1) : text;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (mantissa.empty() ||
        !(digit(mantissa[0]) || (mantissa[0] == '.' && mantissa.size() > 1 && digit(mantissa[1]))))
        return false; // not "inf" or "nan", which ParseDouble would take, nor "+-1"
    return platform::ParseDouble(text, value);
}

bool ParseXmlUnsigned(std::string_view text, uint64_t max, uint64_t& value) {
    text = TrimmedXmlText(text);
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12x" fails, as does a number too large for 64 bits.
    // value may already be changed when the result is false, for example for "12" with a max of
    // 10.
    return error == std::errc() && end == text.data() + text.size() && value <= max;
}

// Serial 45292.5 in the 1900 system is noon on 2024-01-01: format 14 gives "01-01-24", 15 gives
// "1-Jan-24" and 22 gives "1/1/24 12:00". A negative value such as -1 is no date and shows as "-1"
// in each format.
std::string NumberCellText(double value, int formatId, bool date1904) {
    DateTime t;
    if (formatId < 14 || formatId > 22 || !SerialToDateTime(value, date1904, t))
        return GeneralNumberText(value);
    const std::string month = t.month >= 1 && t.month <= 12 ? kMonths[t.month - 1] : "";
    switch (formatId) {
    case 14:
        return Printf("%02d-%02d-%02d", t.month, t.day, t.year % 100);
    case 15:
        return Printf("%d-", t.day, 0) + month + Printf("-%02d", t.year % 100, 0);
    case 16:
        return Printf("%d-", t.day, 0) + month;
    case 17:
        return month + Printf("-%02d", t.year % 100, 0);
    case 18:
        return Clock12(t, false);
    case 19:
        return Clock12(t, true);
    case 20:
        return Printf("%d:%02d", t.hour, t.minute);
    case 21:
        return Printf("%d:%02d:%02d", t.hour, t.minute, t.second);
    default: // 22
        return Printf("%d/%d/%02d %d:%02d", t.month, t.day, t.year % 100, t.hour, t.minute);
    }
}

} // namespace gridfilter
