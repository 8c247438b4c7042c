/*
 * Reads the decimal point of Qt's system locale as UTF-16 text.
 */
#include "platform/settings/user_locale.h"

#include <QLocale>

namespace platform {

std::u16string UserDecimalSeparator() {
    return QLocale::system().decimalPoint().toStdU16String();
}

} // namespace platform
