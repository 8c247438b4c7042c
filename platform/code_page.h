#pragma once

// The document code page: every narrow ("ANSI") text of files, records and plug-ins is
// Windows-1252. Wide text is UTF-16 (char16_t). UTF-8 is used only at the user interface and
// the file system.

#include <string>
#include <string_view>

namespace platform {

// Windows-1252 byte to UTF-16 unit. The five bytes the code page leaves undefined map to the
// C1 controls of the same value, so every byte string survives a round trip.
char16_t AnsiCharToWide(unsigned char c);
// UTF-16 unit to Windows-1252; 0 when the unit has no byte in the code page.
unsigned char WideCharToAnsi(char16_t c);

std::u16string AnsiToWide(std::string_view ansi);
// Units without a byte in the code page (and whole surrogate pairs) become '?'.
std::string WideToAnsi(std::u16string_view wide);

// Invalid UTF-8 sequences and unpaired surrogates become U+FFFD.
std::u16string Utf8ToWide(std::string_view utf8);
// The same into out, whose room is kept for the next text.
void Utf8ToWide(std::string_view utf8, std::u16string& out);
std::string WideToUtf8(std::u16string_view wide);

std::string AnsiToUtf8(std::string_view ansi);
// Appends a code point (at most U+10FFFF, no surrogate) in UTF-8.
void AppendUtf8(std::string& out, char32_t code);
std::string Utf8ToAnsi(std::string_view utf8);

} // namespace platform
