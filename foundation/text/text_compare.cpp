#include "foundation/text/text_compare.h"

#include "platform/text/code_page.h"

#include <QCollator>
#include <QLocale>
#include <QString>

namespace {

// Collators are costly to make: one of each kind per thread, renewed when the default locale
// changes.
const QCollator& Collator(bool ignoreCase) {
    struct Cache {
        QCollator collator;
        QLocale locale;
        bool valid = false;
    };
    thread_local Cache caches[2];
    Cache& cache = caches[ignoreCase ? 1 : 0];
    const QLocale locale; // the default locale; comparing it costs no text, unlike its name
    if (!cache.valid || cache.locale != locale) {
        cache.collator = QCollator(locale);
        cache.collator.setCaseSensitivity(ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
        cache.locale = locale;
        cache.valid = true;
    }
    return cache.collator;
}

int Sign(int v) {
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

QString FromAnsi(const char* text) {
    std::u16string wide = platform::AnsiToWide(text);
    return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

// The collation may rank distinct texts alike (it ignores some control characters, for one);
// equal then means equal code units, or equal after case folding for the case-blind form.
int Compare(const QString& a, const QString& b, bool ignoreCase) {
    int order = Sign(Collator(ignoreCase).compare(a, b));
    if (order != 0)
        return order;
    return Sign(a.compare(b, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive));
}

int CompareNulls(const void* a, const void* b) {
    if (!a && !b)
        return 0;
    return a ? 1 : -1;
}

} // namespace

int StrCompareA(const char* a, const char* b) {
    if (!a || !b)
        return CompareNulls(a, b);
    return Compare(FromAnsi(a), FromAnsi(b), false);
}

int StrCompareW(const char16_t* a, const char16_t* b) {
    if (!a || !b)
        return CompareNulls(a, b);
    return Compare(QString::fromUtf16(a), QString::fromUtf16(b), false);
}

int StrCompareNoCaseA(const char* a, const char* b) {
    if (!a || !b)
        return CompareNulls(a, b);
    return Compare(FromAnsi(a), FromAnsi(b), true);
}

bool StrEqualA(const char* a, const char* b) {
    return StrCompareA(a, b) == 0;
}
bool StrEqualW(const char16_t* a, const char16_t* b) {
    return StrCompareW(a, b) == 0;
}
bool StrEqualNoCaseA(const char* a, const char* b) {
    return StrCompareNoCaseA(a, b) == 0;
}
