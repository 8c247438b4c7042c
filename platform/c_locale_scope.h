#pragma once

// Switches the calling thread to the C locale for its lifetime, so that printf- and scanf-style
// formats given by callers read and write numbers with "." whatever the user's locale.

#include <locale.h>

namespace platform {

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
