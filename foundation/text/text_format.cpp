#include "foundation/text/text_format.h"

#include "foundation/text/narrow_format.h"
#include "foundation/text/text_copy.h"
#include "foundation/text/wide_format.h"
#include "platform/text/c_locale_number.h"
#include "platform/text/c_locale_scope.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kScratch = 1024;
thread_local char narrowScratch[kScratch];
thread_local char16_t wideScratch[kScratch];

// scanf's conversions rewritten for glibc: the Windows length modifiers become the glibc ones of
// the same width. False for a conversion that glibc would store in another width than the caller
// passes (wide text).
bool TranslateScanFormat(const char* format, std::string& out) {
    for (const char* p = format; *p;) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        out += *p++;
        if (*p == '%') {
            out += *p++;
            continue;
        }
        if (*p == '*')
            out += *p++;
        while (*p >= '0' && *p <= '9')
            out += *p++;
        std::string length;
        bool wideText = false;
        if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
            length = "ll", p += 3;
        } else if (p[0] == 'I' && p[1] == '3' && p[2] == '2') {
            p += 3;
        } else if (p[0] == 'l' && p[1] == 'l') {
            length = "ll", p += 2;
        } else if (p[0] == 'h' && p[1] == 'h') {
            length = "hh", p += 2;
        } else if (*p == 'l') { // long is 32-bit: an int target; double for %lf
            ++p;
            wideText = *p == 's' || *p == 'c' || *p == '[';
            if (*p == 'f' || *p == 'e' || *p == 'g' || *p == 'E' || *p == 'G' || *p == 'a')
                length = "l";
        } else if (*p == 'w') {
            ++p, wideText = true;
        } else if (*p == 'L') { // the formats' long double is 64-bit: %Lf fills a double
            ++p;
            const bool real =
                *p == 'f' || *p == 'e' || *p == 'g' || *p == 'E' || *p == 'G' || *p == 'a';
            length = real ? 'l' : 'L';
        } else if (*p == 'h' || *p == 'z' || *p == 'j' || *p == 't') {
            length = *p++;
        } else if (*p == 'I') {
            length = "z", ++p;
        }
        if (wideText || *p == 'S' || *p == 'C' || !*p)
            return false;
        if (length == "h" && (*p == 's' || *p == 'c' || *p == '['))
            length.clear(); // %hs is narrow text, as %s

        out += length;
        if (*p == '[') { // copy the scan set whole: "]" right after "[" or "[^" belongs to it
            out += *p++;
            if (*p == '^')
                out += *p++;
            if (*p == ']')
                out += *p++;
            while (*p && *p != ']')
                out += *p++;
            if (!*p)
                return false;
        }
        out += *p++;
    }
    return true;
}

} // namespace

int StrFormatVA(char* target, int size, const char* format, va_list args) {
    if (!target || size == 0 || !format)
        return 0;
    if (FormatNarrowV(narrowScratch, kScratch, format, args) < 0)
        return 0;
    StrCopyA(target, narrowScratch, size);
    return StrLenA(target);
}

int StrFormatA(char* target, int size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = StrFormatVA(target, size, format, args);
    va_end(args);
    return n;
}

int StrFormatVW(char16_t* target, int size, const char16_t* format, va_list args) {
    if (!target || size == 0 || !format)
        return 0;
    if (FormatWideV(wideScratch, kScratch, format, args) < 0)
        return 0;
    StrCopyW(target, wideScratch, size);
    return StrLenW(target);
}

int StrFormatW(char16_t* target, int size, const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    int n = StrFormatVW(target, size, format, args);
    va_end(args);
    return n;
}

int StrScanVA(const char* text, const char* format, va_list args) {
    if (!text || !format)
        return 0;
    std::string translated;
    if (!TranslateScanFormat(format, translated))
        return 0;
    // The thread reads in the C locale for this call only, whatever the process's locale is.
    platform::CLocaleScope cLocale;
    int n = std::vsscanf(text, translated.c_str(), args);
    return n < 0 ? 0 : n;
}

int StrScanA(const char* text, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = StrScanVA(text, format, args);
    va_end(args);
    return n;
}

int FormatDoubleA(double value, char* buffer, int size) {
    std::string text = platform::FormatFixed(value, 6);
    if (text.size() > 63)
        text.resize(63);
    if (buffer && size > 0)
        StrCopyA(buffer, text.c_str(), size);
    return static_cast<int>(text.size());
}
