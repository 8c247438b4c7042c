#pragma once

// Hexadecimal digits as files and protocols write them, in either letter case, whatever the
// locale.

namespace platform {

// 0 to 15 for '0'-'9', 'A'-'F' and 'a'-'f'; -1 for any other character.
int HexDigitValue(char c);

} // namespace platform
