#pragma once

// The printf engine under FormatWideV and FormatNarrowV: one template over the character type,
// with the Windows rules for text widths and integer sizes. Internal to the helper library.
//
// Arguments come from a source: Args reads a va_list as each directive asks; the typed
// argument lists of format_args.h know what they hold and refuse a directive that asks for
// more arguments or another kind, which is then copied to the output as it stands.

#include "platform/text/ascii_case.h"
#include "platform/text/c_locale_number.h"
#include "platform/text/code_page.h"

#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <type_traits>

namespace format_engine {

// Bounded output: counts every character, stores those that fit before the terminator.
template <typename Char> class Sink {
public:
    Sink(Char* buffer, size_t size) : buffer_(size ? buffer : nullptr), size_(buffer ? size : 0) {}
    void Put(Char c) {
        if (count_ + 1 < size_)
            buffer_[count_] = c;
        ++count_;
    }
    void Repeat(Char c, long n) {
        for (; n > 0; --n)
            Put(c);
    }
    void Finish() {
        if (size_)
            buffer_[count_ < size_ ? count_ : size_ - 1] = 0;
    }
    void Clear() {
        if (size_)
            buffer_[0] = 0;
    }
    size_t Count() const { return count_; }
    void Rewind(size_t count) {
        if (count < count_)
            count_ = count;
    }

private:
    Char* buffer_;
    size_t size_;
    size_t count_ = 0;
};

struct Spec {
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = 0;
    int precision = -1;
    enum Size { Default, Char, Short, Long32, Long64, Pointer } size = Default;
    bool narrowText = false; // h: the argument is narrow text
    bool wideText = false;   // l or w: the argument is wide text
};

// A text argument: wide or narrow, zero-terminated or of a given length (-1: terminated).
struct TextArg {
    bool isWide;
    const char16_t* wide;
    const char* narrow;
    long length;
};

// A character argument and whether it is a wide one.
struct CharArg {
    int value;
    bool isWide;
};

// The arguments of a C variadic call, read by the types the directives name.
struct Args {
    va_list ap;

    int64_t Signed(Spec::Size size) {
        switch (size) {
        case Spec::Char:
            return static_cast<signed char>(va_arg(ap, int));
        case Spec::Short:
            return static_cast<short>(va_arg(ap, int));
        case Spec::Long64:
            return va_arg(ap, long long);
        case Spec::Pointer:
            return va_arg(ap, ptrdiff_t);
        default:
            return va_arg(ap, int32_t);
        }
    }
    uint64_t Unsigned(Spec::Size size) {
        switch (size) {
        case Spec::Char:
            return static_cast<unsigned char>(va_arg(ap, unsigned));
        case Spec::Short:
            return static_cast<unsigned short>(va_arg(ap, unsigned));
        case Spec::Long64:
            return va_arg(ap, unsigned long long);
        case Spec::Pointer:
            return va_arg(ap, size_t);
        default:
            return va_arg(ap, uint32_t);
        }
    }
    double Real() { return va_arg(ap, double); }
    TextArg Text(bool wide) {
        if (wide)
            return {true, va_arg(ap, const char16_t*), nullptr, -1};
        return {false, nullptr, va_arg(ap, const char*), -1};
    }
    CharArg Character(bool wide) { return {va_arg(ap, int), wide}; }
    uintptr_t Pointer() { return reinterpret_cast<uintptr_t>(va_arg(ap, void*)); }
    int Int() { return va_arg(ap, int); }
    bool TakeRefusal() { return false; }
    void NoteUnknown() {}
};

template <typename Char> Char Widen(unsigned char c) {
    if constexpr (std::is_same_v<Char, char16_t>)
        return platform::AnsiCharToWide(c);
    else
        return static_cast<Char>(c);
}

template <typename Char> Char FromWide(char16_t c) {
    if constexpr (std::is_same_v<Char, char16_t>) {
        return c;
    } else {
        unsigned char b = platform::WideCharToAnsi(c);
        return static_cast<Char>(b || !c ? b : '?');
    }
}

// Writes `body` (already converted) with padding to the width.
template <typename Char, typename Body>
void Padded(Sink<Char>& out, const Spec& spec, long length, Body body) {
    long pad = spec.width > length ? spec.width - length : 0;
    if (!spec.left)
        out.Repeat(Char(' '), pad);
    body();
    if (spec.left)
        out.Repeat(Char(' '), pad);
}

template <typename Char> void PutAscii(Sink<Char>& out, const std::string& text) {
    for (char c : text)
        out.Put(static_cast<Char>(static_cast<unsigned char>(c)));
}

// A number: sign or prefix, zero padding after them when asked, then the digits.
template <typename Char>
void Number(Sink<Char>& out, const Spec& spec, const std::string& prefix, const std::string& digits,
            bool zeroPad) {
    long length = static_cast<long>(prefix.size() + digits.size());
    long pad = spec.width > length ? spec.width - length : 0;
    if (!spec.left && !zeroPad)
        out.Repeat(Char(' '), pad);
    PutAscii(out, prefix);
    if (!spec.left && zeroPad)
        out.Repeat(Char('0'), pad);
    PutAscii(out, digits);
    if (spec.left)
        out.Repeat(Char(' '), pad);
}

template <typename Char, typename Source>
void Integer(Sink<Char>& out, const Spec& spec, char conv, Source& args) {
    bool isSigned = conv == 'd' || conv == 'i';
    uint64_t magnitude = 0;
    bool negative = false;
    if (isSigned) {
        int64_t v = args.Signed(spec.size);
        negative = v < 0;
        magnitude = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    } else {
        magnitude = args.Unsigned(spec.size);
    }
    int base = conv == 'o' ? 8 : (conv == 'x' || conv == 'X') ? 16 : 10;
    std::string digits = platform::FormatUnsigned(magnitude, base, conv == 'X');
    if (spec.precision >= 0) {
        if (spec.precision == 0 && magnitude == 0)
            digits.clear();
        if (static_cast<int>(digits.size()) < spec.precision)
            digits.insert(0, static_cast<size_t>(spec.precision) - digits.size(), '0');
    }
    std::string prefix;
    if (negative)
        prefix = "-";
    else if (isSigned && spec.plus)
        prefix = "+";
    else if (isSigned && spec.space)
        prefix = " ";
    if (spec.alt && base == 8 && (digits.empty() || digits[0] != '0'))
        digits.insert(digits.begin(), '0');
    if (spec.alt && base == 16 && magnitude != 0)
        prefix += conv == 'X' ? "0X" : "0x";
    Number(out, spec, prefix, digits, spec.zero && spec.precision < 0);
}

// "%#g": the style of %g, but the trailing zeros of the precision's significant digits stay.
// With P significant digits and the decimal exponent X, X < -4 or X >= P is written as %e with
// P - 1 decimals, anything else as %f with P - 1 - X decimals.
inline std::string AltGeneral(double v, int precision, bool upper) {
    const int digits = precision == 0 ? 1 : precision;
    if (!std::isfinite(v))
        return platform::FormatGeneral(v, digits, upper);
    std::string scientific = platform::FormatScientific(v, digits - 1, upper);
    const size_t e = scientific.find_first_of("eE");
    const int exponent = e == std::string::npos ? 0 : std::atoi(scientific.c_str() + e + 1);
    if (exponent < -4 || exponent >= digits)
        return scientific;
    return platform::FormatFixed(v, digits - 1 - exponent);
}

template <typename Char, typename Source>
void Floating(Sink<Char>& out, const Spec& spec, char conv, Source& args) {
    double v = args.Real();
    int precision = spec.precision < 0 ? 6 : spec.precision;
    bool upper = conv >= 'A' && conv <= 'Z';
    std::string text;
    switch (conv) {
    case 'f':
    case 'F':
        text = platform::FormatFixed(v, precision);
        if (upper)
            text = platform::AsciiUpper(text);
        break;
    case 'e':
    case 'E':
        text = platform::FormatScientific(v, precision, upper);
        break;
    case 'g':
    case 'G':
        text = spec.alt ? AltGeneral(v, precision, upper)
                        : platform::FormatGeneral(v, precision, upper);
        break;
    default: { // a, A: hexadecimal
        double m = std::fabs(v);
        std::string hex = m == 0 ? "0p+0" : "";
        if (m != 0 && std::isfinite(m)) {
            int e = 0;
            double f = std::frexp(m, &e);                             // m = f * 2^e, f in [0.5, 1)
            uint64_t bits = static_cast<uint64_t>(std::ldexp(f, 53)); // 53 significant bits
            std::string frac = platform::FormatUnsigned(bits & ((uint64_t(1) << 52) - 1), 16);
            frac.insert(0, 13 - frac.size(), '0');
            while (!frac.empty() && frac.back() == '0')
                frac.pop_back();
            hex.assign(1, '1');
            if (!frac.empty()) {
                hex.push_back('.');
                hex += frac;
            }
            hex.append(e - 1 >= 0 ? "p+" : "p").append(platform::FormatInt(e - 1));
        } else if (!std::isfinite(m)) {
            hex = std::isnan(m) ? "nan" : "inf";
        }
        text.clear();
        if (std::signbit(v))
            text.push_back('-');
        if (std::isfinite(m)) {
            text.push_back('0');
            text.push_back('x');
        }
        text += hex;
        if (upper)
            text = platform::AsciiUpper(text);
        break;
    }
    }
    std::string prefix;
    if (!text.empty() && text[0] == '-') {
        prefix = "-";
        text.erase(0, 1);
    } else if (spec.plus) {
        prefix = "+";
    } else if (spec.space) {
        prefix = " ";
    }
    bool finite = std::isfinite(v);
    if (spec.alt && finite && text.find('.') == std::string::npos && conv != 'a' && conv != 'A') {
        size_t exponent = text.find_first_of("eE");
        text.insert(text.begin() + static_cast<std::ptrdiff_t>(
                                       exponent == std::string::npos ? text.size() : exponent),
                    '.');
    }
    if ((conv == 'a' || conv == 'A') && finite) { // the "0x" belongs before any zero padding
        prefix += text.substr(0, 2);
        text.erase(0, 2);
    }
    Number(out, spec, prefix, text, spec.zero && finite);
}

// Text argument: narrow or wide by the Windows rules of the calling function's character type.
// A null text of either width prints the narrow "(null)".
template <typename Char, typename Source>
void Text(Sink<Char>& out, const Spec& spec, bool wide, Source& args) {
    TextArg arg = args.Text(wide);
    long limit = spec.precision >= 0 ? spec.precision : -1;
    if (arg.length >= 0 && (limit < 0 || arg.length < limit))
        limit = arg.length;
    auto put = [&](const auto* s, auto convert) {
        long len = 0;
        while ((limit < 0 || len < limit) && s[len])
            ++len;
        Padded(out, spec, len, [&] {
            for (long i = 0; i < len; ++i)
                out.Put(convert(s[i]));
        });
    };
    if (arg.isWide && arg.wide)
        put(arg.wide, [](char16_t c) { return FromWide<Char>(c); });
    else
        put(arg.isWide || !arg.narrow ? "(null)" : arg.narrow,
            [](char c) { return Widen<Char>(static_cast<unsigned char>(c)); });
}

template <typename Char, typename Source>
void Character(Sink<Char>& out, const Spec& spec, bool wide, Source& args) {
    CharArg c = args.Character(wide);
    Char ch = c.isWide ? FromWide<Char>(static_cast<char16_t>(c.value))
                       : Widen<Char>(static_cast<unsigned char>(c.value));
    Padded(out, spec, 1, [&] { out.Put(ch); });
}

template <typename Char> int ReadNumber(const Char*& p) {
    long n = 0;
    while (*p >= Char('0') && *p <= Char('9')) {
        if (n < 100000)
            n = n * 10 + (*p - Char('0'));
        ++p;
    }
    return static_cast<int>(n);
}

// The flags, width, precision and size of a directive, read from after its '%' up to its
// conversion; a '*' takes its number from the arguments.
template <typename Char, typename Source> Spec ReadSpec(const Char*& p, Source& args) {
    Spec spec;
    for (;; ++p) {
        if (*p == Char('-'))
            spec.left = true;
        else if (*p == Char('+'))
            spec.plus = true;
        else if (*p == Char(' '))
            spec.space = true;
        else if (*p == Char('#'))
            spec.alt = true;
        else if (*p == Char('0'))
            spec.zero = true;
        else
            break;
    }
    if (*p == Char('*')) {
        ++p;
        int w = args.Int();
        if (w < 0) {
            spec.left = true;
            w = w == INT32_MIN ? INT32_MAX : -w;
        }
        spec.width = w;
    } else {
        spec.width = ReadNumber(p);
    }
    if (*p == Char('.')) {
        ++p;
        if (*p == Char('*')) {
            ++p;
            int v = args.Int();
            spec.precision = v < 0 ? -1 : v;
        } else {
            spec.precision = ReadNumber(p);
        }
    }
    // Widths and precisions far beyond any buffer only cost time; keep them sane.
    if (spec.width > 100000)
        spec.width = 100000;
    if (spec.precision > 100000)
        spec.precision = 100000;
    if (*p == Char('h')) {
        ++p;
        spec.narrowText = true;
        spec.size = Spec::Short;
        if (*p == Char('h')) {
            ++p;
            spec.size = Spec::Char;
        }
    } else if (*p == Char('l')) {
        ++p;
        spec.wideText = true;
        spec.size = Spec::Long32;
        if (*p == Char('l')) {
            ++p;
            spec.size = Spec::Long64;
        }
    } else if (*p == Char('w')) {
        ++p;
        spec.wideText = true;
    } else if (*p == Char('L')) {
        ++p;
    } else if (*p == Char('I')) {
        ++p;
        if (p[0] == Char('6') && p[1] == Char('4')) {
            p += 2;
            spec.size = Spec::Long64;
        } else if (p[0] == Char('3') && p[1] == Char('2')) {
            p += 2;
            spec.size = Spec::Long32;
        } else {
            spec.size = Spec::Pointer;
        }
    } else if (*p == Char('z') || *p == Char('t') || *p == Char('j')) {
        spec.size = *p == Char('j') ? Spec::Long64 : Spec::Pointer;
        ++p;
    }
    return spec;
}

// A pointer: sixteen hexadecimal digits, padded to the width only.
template <typename Char, typename Source>
void Pointer(Sink<Char>& out, const Spec& spec, Source& args) {
    uintptr_t v = args.Pointer();
    std::string digits = platform::FormatUnsigned(v, 16, true);
    digits.insert(0, 16 - digits.size(), '0');
    Spec plain;
    plain.width = spec.width;
    plain.left = spec.left;
    Number(out, plain, "", digits, false);
}

template <typename Char, typename Source>
int Format(Char* buffer, size_t size, const Char* format, Source& args) {
    Sink<Char> out(buffer, size);
    if (!format) {
        out.Clear();
        return -1;
    }
    constexpr bool kWideFunction = std::is_same_v<Char, char16_t>;
    for (const Char* p = format; *p;) {
        if (*p != Char('%')) {
            out.Put(*p++);
            continue;
        }
        const Char* start = p++;
        const size_t mark = out.Count();
        const Spec spec = ReadSpec(p, args);
        Char conv = *p;
        if (conv)
            ++p;
        // The text width by the Windows rules: an explicit h or l/w decides; otherwise the
        // lower-case conversion takes the function's own width and the upper-case one the other.
        auto textIsWide = [&](bool upperCase) {
            if (spec.narrowText)
                return false;
            if (spec.wideText)
                return true;
            return upperCase ? !kWideFunction : kWideFunction;
        };
        switch (conv) {
        case Char('d'):
        case Char('i'):
        case Char('u'):
        case Char('o'):
        case Char('x'):
        case Char('X'):
            Integer(out, spec, static_cast<char>(conv), args);
            break;
        case Char('f'):
        case Char('F'):
        case Char('e'):
        case Char('E'):
        case Char('g'):
        case Char('G'):
        case Char('a'):
        case Char('A'):
            Floating(out, spec, static_cast<char>(conv), args);
            break;
        case Char('s'):
            Text(out, spec, textIsWide(false), args);
            break;
        case Char('S'):
            Text(out, spec, textIsWide(true), args);
            break;
        case Char('c'):
            Character(out, spec, textIsWide(false), args);
            break;
        case Char('C'):
            Character(out, spec, textIsWide(true), args);
            break;
        case Char('p'):
            Pointer(out, spec, args);
            break;
        case Char('%'):
            out.Put(Char('%'));
            break;
        case Char('n'):
            out.Clear();
            return -1;
        default:
            args.NoteUnknown();
            for (const Char* q = start; q < p; ++q)
                out.Put(*q);
            break;
        }
        if (args.TakeRefusal()) {
            // The arguments cannot serve this directive: it stands in the output as written.
            out.Rewind(mark);
            for (const Char* q = start; q < p; ++q)
                out.Put(*q);
        }
    }
    out.Finish();
    size_t n = out.Count();
    return n > static_cast<size_t>(INT32_MAX) ? INT32_MAX : static_cast<int>(n);
}

// Format over the arguments of a C variadic call; reads a copy, so the caller's list is untouched.
template <typename Char> int FormatV(Char* buffer, size_t size, const Char* format, va_list args) {
    Args copy;
    va_copy(copy.ap, args);
    int n = Format(buffer, size, format, copy);
    va_end(copy.ap);
    return n;
}

} // namespace format_engine
