#include "platform/c_locale_scope.h"

namespace platform {

namespace {

locale_t CLocale() {
    // Made once and kept for the whole run.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

} // namespace

CLocaleScope::CLocaleScope() : previous_(locale_t(0)) {
    if (locale_t c = CLocale())
        previous_ = uselocale(c);
}

CLocaleScope::~CLocaleScope() {
    if (previous_)
        uselocale(previous_);
}

} // namespace platform
