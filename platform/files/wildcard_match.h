#pragma once

// File-name patterns as the file dialogs and folder searches take them: "*" stands for any run of
// characters, "?" for exactly one character (one UTF-8 sequence), every other byte for itself.
// No brackets, no escapes, and never the locale's collation or letter case: letters compare
// byte-wise, or ignoring the case of ASCII letters only.

#include <string_view>

namespace platform {

bool WildcardMatch(std::string_view pattern, std::string_view name, bool ignoreAsciiCase);

} // namespace platform
