/*
 * Turns micrometres into text and typed text back into micrometres, with integer arithmetic only.
 * Formatting scales to the unit's finest step, rounds to the decimals shown and splits the number
 * around the separator; parsing gathers integer and fraction digits, then scales them in one
 * rounded division. The narrow functions do the work: the wide ones convert through them, and the
 * Mm ones build a temporary millimetre context. The separator is shared state, so changing it
 * affects the next call for every context.
 */
#include "foundation/units/length_units.h"

#include "foundation/text/number_text.h"
#include "platform/settings/user_locale.h"
#include "platform/text/code_page.h"

#include <cstring>
#include <string>

namespace {

constexpr size_t kSeparatorSize = 8; // 7 characters and the terminator
constexpr size_t kTextSize = 32;     // 31 characters and the terminator

// Never empty, since SetDecimalSeparator refuses an empty text; ParseTrimmed relies on this when
// it compares the first character.
char g_separator[kSeparatorSize] = ".";

constexpr int64_t kPowersOfTen[] = {1,      10,      100,      1000,      10000,
                                    100000, 1000000, 10000000, 100000000, 1000000000};

bool HasUnit(const UnitContext* context) {
    return context && (context->unit == kUnitMillimetre || context->unit == kUnitInch);
}

// The fields of a context can be set without SetLengthDecimals, so the range is enforced again
// here; it keeps the indexes into kPowersOfTen valid.
int ShownDecimals(const UnitContext* context) {
    return context->decimals < 0 ? 0 : context->decimals > 9 ? 9 : context->decimals;
}

// Copies the text; false when it had to be cut to fit.
bool CopyBounded(char* target, size_t size, std::string_view text) {
    if (!target || size == 0)
        return false;
    size_t n = text.size() < size ? text.size() : size - 1;
    std::memcpy(target, text.data(), n);
    target[n] = '\0';
    return n == text.size();
}

bool CopyWide(char16_t* target, size_t size, std::string_view ansi) {
    std::u16string wide = platform::AnsiToWide(ansi);
    // All or nothing, unlike CopyBounded: a text that does not fit with its terminator leaves the
    // target untouched.
    if (!target || wide.size() >= size)
        return false;
    std::memcpy(target, wide.data(), wide.size() * sizeof(char16_t));
    target[wide.size()] = u'\0';
    return true;
}

// a * b / c rounded to the nearest, halves away from zero; c > 0, the product fits 128 bits.
int64_t MulDivRound(int64_t a, int64_t b, int64_t c) {
    // A parsed integer part with nine decimals, times 25400, can exceed 64 bits, hence the wider
    // product. Half the divisor is added away from zero: 5 * 1 / 2 gives (5 + 1) / 2 = 3, and -5
    // gives -3.
    __int128 product = static_cast<__int128>(a) * b;
    __int128 half = c / 2;
    return static_cast<int64_t>(product >= 0 ? (product + half) / c : (product - half) / c);
}

std::string FormatText(const UnitContext* context, int32_t micrometres) {
    // Millimetres carry 3 implied decimals (micrometres), inches 6 (millionths of an inch).
    int implied = context->unit == kUnitMillimetre ? 3 : 6;
    // An inch is 25400 micrometres, so 25400 * 10000 / 254 gives 1000000 millionths.
    int64_t work =
        context->unit == kUnitMillimetre ? micrometres : MulDivRound(micrometres, 10000, 254);
    bool negative = work < 0; // taken before rounding: -4 um shows as -0.00
    uint64_t magnitude = negative ? static_cast<uint64_t>(-work) : static_cast<uint64_t>(work);
    int shown = ShownDecimals(context);
    // More decimals than the unit carries are not padded with zeros: millimetres stop at 3, inches
    // at 6.
    if (shown > implied)
        shown = implied;
    // With 2 decimals in millimetres the step is 10, so 1235 becomes (1235 + 5) / 10 * 10 = 1240
    // and shows as 1.24.
    uint64_t step = static_cast<uint64_t>(kPowersOfTen[implied - shown]);
    magnitude = (magnitude + step / 2) / step * step; // halves upwards
    uint64_t unitScale = static_cast<uint64_t>(kPowersOfTen[implied]);
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / unitScale);
    if (shown > 0) {
        std::string fraction = std::to_string(magnitude % unitScale / step);
        text += g_separator;
        // Restores the leading zeros that to_string drops: 1050 micrometres with 2 decimals leave
        // the fraction 5, which must read 1.05 and not 1.5.
        text.append(static_cast<size_t>(shown) - fraction.size(), '0');
        text += fraction;
    }
    return text;
}

// The parse behind ParseLengthA on the text between leading and trailing blanks.
bool ParseTrimmed(const UnitContext* context, std::string_view text, int32_t* result) {
    size_t pos = 0;
    int sign = 1;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
        sign = text[pos++] == '-' ? -1 : 1;
    int64_t integer = 0;
    for (; pos < text.size() && IsDigitChar(text[pos]); ++pos) {
        integer = integer * 10 + (text[pos] - '0');
        // Checked after each digit, so the 64-bit sum cannot overflow however many digits follow.
        if (integer > INT32_MAX)
            return false;
    }
    int64_t fraction = 0;
    int digits = 0;
    if (pos < text.size()) {
        size_t separatorLength = std::strlen(g_separator);
        if (text[pos] == g_separator[0]) {
            // A separator of several characters must match as a whole once its first character
            // does.
            if (text.substr(pos, separatorLength) != std::string_view(g_separator))
                return false;
            pos += separatorLength;
        } else if (text[pos] == '.' || text[pos] == ',') {
            ++pos;
        } else {
            return false;
        }
        // The fraction keeps the context's decimals, rounded by the first digit beyond them.
        int keep = ShownDecimals(context);
        bool roundUp = false;
        for (int seen = 0; pos < text.size(); ++pos, ++seen) {
            char c = text[pos];
            if (!IsDigitChar(c))
                return false;
            if (seen < keep) {
                fraction = fraction * 10 + (c - '0');
                ++digits;
            } else if (seen == keep) {
                // Only the first digit beyond the kept ones decides the rounding; later ones are
                // merely checked to be digits. With 2 decimals, 1.2349 is read as 1.23.
                roundUp = c >= '5';
            }
        }
        fraction += roundUp ? 1 : 0; // a carry into the integer part is taken by the scaling
    }
    if (!HasUnit(context))
        return false;
    // The scale follows the digits actually kept, so 1.5 becomes 15 over 10: 1500 micrometres, or
    // 38100 in inches. A carry works too: 1.996 with 2 decimals gives 100 + 100 over 100, thus
    // 2000 micrometres.
    int64_t scale = kPowersOfTen[digits];
    int64_t factor = context->unit == kUnitMillimetre ? 1000 : 25400;
    int64_t value = sign * MulDivRound(integer * scale + fraction, factor, scale);
    // Refused rather than wrapped: a length beyond 32 bits, or one that would read as no value.
    if (value > INT32_MAX || value <= INT32_MIN)
        return false;
    if (result)
        *result = static_cast<int32_t>(value);
    return true;
}

UnitContext MillimetreContext(int16_t decimals) {
    return UnitContext{kUnitMillimetre, decimals};
}

} // namespace

UnitContext UnitContextFromMetric(uint32_t metric) {
    return metric == 2 ? UnitContext{kUnitInch, 4} : UnitContext{kUnitMillimetre, 2};
}

void SetLengthUnit(UnitContext* context, uint8_t unit) {
    if (context)
        context->unit = unit;
}

void SetLengthDecimals(UnitContext* context, int16_t decimals) {
    if (context && decimals >= 0 && decimals <= 9)
        context->decimals = decimals;
}

uint8_t GetLengthUnit(const UnitContext* context) {
    return context ? context->unit : 0;
}

bool UpdateDecimalSeparator() {
    return SetDecimalSeparator(platform::UserDecimalSeparator());
}

bool SetDecimalSeparator(std::u16string_view separator) {
    std::string ansi = platform::WideToAnsi(separator);
    if (ansi.empty())
        return false;
    // Cut before the comparison, so that setting the same overlong separator twice reports no
    // change the second time.
    if (ansi.size() >= kSeparatorSize)
        ansi.resize(kSeparatorSize - 1);
    if (ansi == g_separator)
        return false;
    std::memcpy(g_separator, ansi.c_str(), ansi.size() + 1);
    return true;
}

const char* GetDecimalSeparator() {
    return g_separator;
}

bool FormatLengthA(const UnitContext* context, int32_t micrometres, char* target, size_t size) {
    if (!HasUnit(context)) {
        // The mark needs two bytes with its terminator; a smaller target is left as it was.
        if (target && size > 1)
            CopyBounded(target, size, "#");
        return false;
    }
    return CopyBounded(target, size, FormatText(context, micrometres));
}

bool ParseLengthA(const UnitContext* context, const char* text, int32_t* result) {
    if (!context || !text)
        return false;
    std::string_view view(text);
    size_t begin = 0;
    while (begin < view.size() && IsSpaceChar(view[begin]))
        ++begin;
    size_t end = view.size();
    while (end > begin && IsSpaceChar(view[end - 1]))
        --end;
    // The limit applies after trimming, so surrounding blanks do not count here.
    if (end - begin >= kTextSize)
        return false;
    return ParseTrimmed(context, view.substr(begin, end - begin), result);
}

bool GetLengthUnitNameA(const UnitContext* context, char* target, size_t size) {
    if (!context || context->unit == kUnitNone) {
        if (target && size >= 1)
            target[0] = '\0';
        return false;
    }
    const char* name = context->unit == kUnitMillimetre ? "mm"
                       : context->unit == kUnitInch     ? "in"
                                                        : "";
    // A name cut to fit still answers true; the result tells only whether the context has a unit.
    if (target && size >= 1)
        CopyBounded(target, size, name);
    return true;
}

bool FormatLengthW(const UnitContext* context, int32_t micrometres, char16_t* target, size_t size) {
    char narrow[kTextSize];
    // The longest number with a 7-character separator stays below 32 bytes, so only the wide copy
    // can run out of room. The "#" of a failed format is copied as well.
    bool ok = FormatLengthA(context, micrometres, narrow, sizeof(narrow));
    bool fits = CopyWide(target, size, narrow);
    return ok && fits;
}

bool ParseLengthW(const UnitContext* context, const char16_t* text, int32_t* result) {
    if (!text)
        return false;
    std::string narrow = platform::WideToAnsi(text);
    // Blanks count towards this limit, because the trimming happens later, in ParseLengthA.
    if (narrow.size() >= kTextSize)
        return false;
    return ParseLengthA(context, narrow.c_str(), result);
}

bool GetLengthUnitNameW(const UnitContext* context, char16_t* target, size_t size) {
    char narrow[kTextSize];
    bool ok = GetLengthUnitNameA(context, narrow, sizeof(narrow));
    bool fits = CopyWide(target, size, narrow);
    return ok && fits;
}

bool FormatLengthMmA(int32_t micrometres, char* target, size_t size, int16_t decimals) {
    // Decimals outside 0 to 9 are not refused here; ShownDecimals clamps them, so -1 shows none.
    UnitContext context = MillimetreContext(decimals);
    return FormatLengthA(&context, micrometres, target, size);
}

bool ParseLengthMmA(const char* text, int32_t* result, int16_t decimals) {
    UnitContext context = MillimetreContext(decimals);
    return ParseLengthA(&context, text, result);
}

bool ParseLengthMmW(const char16_t* text, int32_t* result, int16_t decimals) {
    UnitContext context = MillimetreContext(decimals);
    return ParseLengthW(&context, text, result);
}
