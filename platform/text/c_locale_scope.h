#pragma once

// The C locale for numbers in files and protocols: as an object of its own for the *_l functions
// (strtod_l), and as a scope that switches the calling thread to it, so that printf- and
// scanf-style formats given by callers read and write numbers with "." whatever the user's
// locale.

#include <locale.h>

namespace platform {

// The C locale, made once and kept for the whole run; null only when it could not be made.
locale_t CLocale();

// Switches the calling thread to the C locale for its lifetime.
class CLocaleScope {
public:
    CLocaleScope();
    ~CLocaleScope();
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous_;
};

} // namespace platform
