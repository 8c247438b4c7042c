/*
 * Turns the date fields of a time record into locale text through Qt, bounded in length.
 */
#include "foundation/system/long_date.h"

#include <QDate>
#include <QLocale>
#include <QString>

namespace {

constexpr qsizetype kMaxLength = 127;

} // namespace

std::u16string FormatLongDate(const SYSTEMTIME& time) {
    if (time.wYear == 0)
        return {};
    const QDate date(time.wYear, time.wMonth, time.wDay);
    if (!date.isValid())
        return {};
    QString text = QLocale().toString(date, QLocale::LongFormat);
    if (text.size() > kMaxLength) {
        // Cut between characters, never inside a surrogate pair.
        qsizetype length = kMaxLength;
        // Index 127 is the first unit dropped; if it is a low surrogate, its partner at 126 goes
        // too.
        if (text.at(length).isLowSurrogate())
            --length;
        text.truncate(length);
    }
    return text.toStdU16String();
}
