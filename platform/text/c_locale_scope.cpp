/*
 * Each scope keeps the locale that uselocale replaced and puts it back, so scopes nest; without a
 * C locale both steps do nothing.
 */
#include "platform/text/c_locale_scope.h"

namespace platform {

locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

CLocaleScope::CLocaleScope() : previous_(locale_t(0)) {
    if (locale_t c = CLocale())
        previous_ = uselocale(c);
}

CLocaleScope::~CLocaleScope() {
    if (previous_)
        uselocale(previous_);
}

} // namespace platform
