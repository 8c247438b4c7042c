/*
 * Writes and reads numbers under small format strings, independent of the process locale because
 * the digits go through std::to_chars and std::from_chars. One formatter takes a digit picture
 * such as "+04.2", the other a single printf-style conversion with literal text before it. For
 * numbers both build the digits without a sign and leave sign and fill to a shared helper. The
 * scanner goes the other way and reads one value from a text. A format or text that cannot be used
 * gives false or an empty optional, and the output text then stays as it was.
 */
#include "penwork/support/number_text.h"

#include "platform/text/ascii_case.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace penwork {

namespace {

// The buffer covers the largest double, which has 309 digits before the point, plus the point and
// the at most 9 decimals that its caller asks for.
std::string Fixed(double value, int decimals) {
    char buffer[400];
    auto r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (r.ec != std::errc())
        return "inf";
    return std::string(buffer, r.ptr);
}

// Replaces the digits with the signed and filled field. The width is a minimum that includes the
// sign, and longer numbers are not cut. Zeros go between sign and digits, blanks outside both:
// "3.14", negative, at width 7 becomes "-003.14" with zeros and "  -3.14" without.
void Pad(std::string& digits, bool negative, bool plus, bool zeros, bool left, char space,
         size_t width) {
    // A space of 0 means that a number without minus or plus gets no sign character.
    const char sign = negative ? '-' : (plus ? '+' : space);
    const size_t length = (sign ? 1 : 0) + digits.size();
    const size_t fill = length < width ? width - length : 0;
    std::string out;
    out.reserve(length + fill);
    if (fill && !left && !zeros)
        out.append(fill, ' ');
    if (sign)
        out.push_back(sign);
    if (fill && !left && zeros)
        out.append(fill, '0');
    out.append(digits);
    if (fill && left)
        out.append(fill, ' ');
    digits.swap(out);
}

} // namespace

// The format is an optional +, an optional 0 for zero fill, a digit or N for the places before the
// point, then optionally a point or comma with a digit or N for the decimals. With "04.2" the
// width is 4 + 2 + 1 = 7, so -3.14159 gives "-003.14".
bool FormatNumber(double value, std::string_view format, std::string& out) {
    size_t i = 0;
    bool plus = false, zeros = false;
    if (i < format.size() && format[i] == '+')
        plus = true, ++i;
    // A leading 0 is taken as the fill flag, so the count of places has to follow it: "0.2" sets
    // no width.
    if (i < format.size() && format[i] == '0')
        zeros = true, ++i;
    int d = -1; // -1 missing or N
    int e = -1;
    bool haveE = false;
    char separator = '.';
    if (i < format.size() && format[i] >= '0' && format[i] <= '9')
        d = format[i++] - '0';
    else if (i < format.size() && format[i] == 'N')
        ++i;
    if (i < format.size() && (format[i] == '.' || format[i] == ',')) {
        separator = format[i++];
        if (i < format.size() && format[i] >= '0' && format[i] <= '9')
            e = format[i++] - '0', haveE = true;
        else if (i < format.size() && format[i] == 'N')
            ++i;
    }
    // Anything left over, such as a second digit of a count, makes the format invalid.
    if (i != format.size())
        return false;
    // Without a decimal count, 9 decimals are printed and the width is d places, the point and
    // those 9, which makes d + 10.
    int decimals = haveE ? e : 9;
    size_t width = 0;
    if (d >= 0 && haveE)
        width = d + e + 1;
    else if (d >= 0)
        width = d + 10;
    // Negative zero gets no minus sign here.
    bool negative = std::signbit(value) && value != 0;
    // Printed to the width first; trailing zeros of unset decimals go afterwards.
    std::string digits = Fixed(std::fabs(value), decimals);
    Pad(digits, negative, plus, zeros, false, 0, width);
    // Stripping after the padding keeps the points of a column aligned: 2.5 under "4" is first
    // filled to 14 characters and then cut to "   2.5". Zeros are removed only behind a point, so
    // 100 stays "100".
    if (!haveE && digits.find('.') != std::string::npos) {
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        if (!digits.empty() && digits.back() == '.')
            digits.pop_back();
    }
    // Comes last because the stripping above looks for a point.
    if (separator != '.')
        for (char& c : digits)
            if (c == '.')
                c = separator;
    out = digits;
    return true;
}

// Accepts one conversion, which has to end the format. The lower-case letter is handed back in
// conversion, and it may already be set when the answer is false.
bool FormatConversion(std::string_view format, double value, std::string& out, char& conversion) {
    std::string prefix;
    size_t i = 0;
    while (i < format.size()) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
            prefix += '%';
            i += 2;
        } else if (format[i] == '%') {
            break;
        } else {
            prefix += format[i++];
        }
    }
    if (i >= format.size())
        return false;
    ++i;
    bool left = false, plus = false, zeros = false, alternate = false;
    char space = 0;
    for (; i < format.size(); ++i) {
        char c = format[i];
        if (c == '-')
            left = true;
        else if (c == '+')
            plus = true;
        else if (c == '0')
            zeros = true;
        else if (c == ' ')
            space = ' ';
        else if (c == '#')
            alternate = true;
        else
            break;
    }
    size_t width = 0;
    // Two digits at most: a third one is left standing and makes the format fail at the end check
    // below.
    int widthDigits = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9' && widthDigits < 2)
        width = width * 10 + (format[i++] - '0'), ++widthDigits;
    int precision = -1;
    if (i < format.size() && format[i] == '.') {
        ++i;
        // A point without digits means precision 0, while -1 stands for no point at all.
        precision = 0;
        int digits = 0;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9' && digits < 2)
            precision = precision * 10 + (format[i++] - '0'), ++digits;
    }
    // Length letters are accepted and have no effect, as the value is always a double.
    while (i < format.size() && (format[i] == 'l' || format[i] == 'h' || format[i] == 'L'))
        ++i;
    // Catches both a missing conversion letter and text behind it.
    if (i + 1 != format.size())
        return false;
    conversion = platform::AsciiLowerChar(format[i]);
    const char letter = format[i];
    std::string digits;
    bool negative = false;
    char buffer[400];
    // Infinity and NaN have no integer value, and converting them would be undefined, so the
    // integer and character conversions use 0.
    if (!std::isfinite(value) && conversion != 'e' && conversion != 'f' && conversion != 'g')
        value = 0;
    switch (conversion) {
    case 'c':
        out = prefix;
        // Flags, width and precision do not apply to a character; 65.9 gives "A".
        out.push_back(static_cast<char>(static_cast<int64_t>(value)));
        return true;
    case 'd':
    case 'o':
    case 'x':
    case 'u': {
        double t = std::trunc(value);
        // Clamps before the cast, because converting a double beyond the 64-bit range is
        // undefined.
        int64_t n = t >= 9.2e18 ? INT64_MAX : (t <= -9.2e18 ? INT64_MIN : static_cast<int64_t>(t));
        uint64_t magnitude;
        int base = conversion == 'o' ? 8 : (conversion == 'x' ? 16 : 10);
        if (conversion == 'u') {
            // Keeps the low 16 bits: 70000 prints as 4464 and -1 as 65535.
            magnitude = static_cast<uint16_t>(n);
        } else if (conversion == 'd') {
            negative = n < 0;
            // Negating as unsigned also works for INT64_MIN, which has no positive counterpart.
            magnitude = negative ? uint64_t(0) - uint64_t(n) : uint64_t(n);
        } else {
            magnitude = static_cast<uint32_t>(n); // a long is 32 bits in the device's C library
        }
        auto r = std::to_chars(buffer, buffer + sizeof buffer, magnitude, base);
        digits.assign(buffer, r.ptr);
        if (letter == 'X')
            for (char& c : digits)
                c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 32 : c);
        // A precision is the minimum count of digits and switches zero fill off: 5 under "%.3d"
        // gives "005". Zero with precision 0 has no digits at all.
        if (precision >= 0) {
            zeros = false;
            if (digits.size() < size_t(precision))
                digits.insert(0, precision - digits.size(), '0');
            if (precision == 0 && magnitude == 0)
                digits.clear();
        }
        // Added after the precision so that the prefix does not count as digits: 31 under "%#.4x"
        // gives "0x001f".
        if (alternate && base == 16 && magnitude != 0) {
            digits.insert(digits.begin(), letter == 'X' ? 'X' : 'x');
            digits.insert(digits.begin(), '0');
        }
        if (alternate && base == 8 && (digits.empty() || digits[0] != '0'))
            digits.insert(digits.begin(), '0');
        // Plus and blank signs belong to the signed conversion alone.
        if (conversion != 'd')
            plus = false, space = 0;
        break;
    }
    case 'e':
    case 'f':
    case 'g': {
        // Unlike the digit picture, this keeps the minus of a negative zero.
        negative = std::signbit(value);
        double magnitude = std::fabs(value);
        if (std::isnan(value)) {
            digits = "nan";
            // Zero fill in front of a word would make no sense, so blanks are used.
            zeros = false;
        } else if (std::isinf(value)) {
            digits = "inf";
            zeros = false;
        } else {
            std::chars_format f = conversion == 'e'   ? std::chars_format::scientific
                                  : conversion == 'f' ? std::chars_format::fixed
                                                      : std::chars_format::general;
            int p = precision < 0 ? 6 : precision;
            if (conversion == 'g' && p == 0)
                p = 1;
            auto r = std::to_chars(buffer, buffer + sizeof buffer, magnitude, f, p);
            // A precision of up to 99 can outgrow the buffer: 1e308 under "%.99f" needs 409
            // characters and is refused, not cut.
            if (r.ec != std::errc())
                return false;
            digits.assign(buffer, r.ptr);
        }
        if (letter >= 'A' && letter <= 'Z')
            for (char& c : digits)
                c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        break;
    }
    default:
        return false;
    }
    if (left)
        zeros = false;
    Pad(digits, negative, plus, zeros, left, space, width);
    out = prefix;
    out.append(digits);
    return true;
}

// Takes the conversion from the last character of the format and the width from the digits right
// behind the first percent sign; the rest of the format is not checked.
std::optional<double> ScanConversion(std::string_view text, std::string_view format) {
    if (format.empty())
        return std::nullopt;
    const char conversion = platform::AsciiLowerChar(format.back());
    size_t width = 0;
    size_t percent = format.find('%');
    if (percent != std::string_view::npos)
        for (size_t i = percent + 1; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i)
            width = width * 10 + (format[i] - '0');
    // Answers the byte value, 0 to 255, of the first character, without skipping blanks.
    if (conversion == 'c')
        return text.empty() ? std::nullopt : std::optional<double>(uint8_t(text[0]));
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    std::string_view field = text.substr(i);
    // Leading blanks do not count towards the width.
    if (width > 0 && field.size() > width)
        field = field.substr(0, width);
    if (conversion == 'd' || conversion == 'o' || conversion == 'x' || conversion == 'u') {
        int base = conversion == 'o' ? 8 : (conversion == 'x' ? 16 : 10);
        size_t k = 0;
        bool negative = false;
        // The sign is read by hand because std::from_chars accepts none for an unsigned type.
        if (k < field.size() && (field[k] == '+' || field[k] == '-'))
            negative = field[k++] == '-';
        if (base == 16 && k + 1 < field.size() && field[k] == '0' &&
            (field[k + 1] == 'x' || field[k + 1] == 'X'))
            k += 2;
        uint64_t magnitude = 0;
        auto r = std::from_chars(field.data() + k, field.data() + field.size(), magnitude, base);
        // The end is compared with the whole text, not the field, so "123" under "%2d" fails, and
        // so does a trailing blank.
        if (r.ec != std::errc() || r.ptr != text.data() + text.size())
            return std::nullopt; // the whole text must be read
        if (conversion == 'u')
            return static_cast<double>(static_cast<uint16_t>(negative ? 0 - magnitude : magnitude));
        // Wraps to a signed 32-bit value in all three bases: "ffffffff" under "%x" gives -1.
        int64_t v =
            static_cast<int64_t>(static_cast<int32_t>(negative ? 0 - magnitude : magnitude));
        return static_cast<double>(v);
    }
    if (conversion == 'e' || conversion == 'f' || conversion == 'g') {
        size_t k = 0;
        // std::from_chars takes a leading minus but no plus.
        if (k < field.size() && field[k] == '+')
            ++k;
        double v = 0;
        auto r = std::from_chars(field.data() + k, field.data() + field.size(), v);
        // Text behind the number is allowed here, unlike for integers: "1.5mm" gives 1.5. A value
        // outside the range of a double fails.
        if (r.ec != std::errc())
            return std::nullopt;
        return v;
    }
    return std::nullopt;
}

} // namespace penwork
