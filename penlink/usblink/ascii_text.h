#pragma once

#include <string>
#include <string_view>

namespace usblink {

// Identifiers of devices compare byte-wise ignoring ASCII case, whatever the user's locale.
char asciiLower(char c);
std::string asciiLowered(std::string_view text);
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);
bool startsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix);

} // namespace usblink
