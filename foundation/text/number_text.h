#pragma once

// Characters and integers as text. Digits are the ASCII digits 0 to 9 only; spaces are the
// Unicode white-space characters (narrow text is Windows-1252, so 0xA0 counts).

#include <cstdint>

bool IsSpaceChar(char c);
bool IsSpaceChar(char16_t c);
bool IsDigitChar(char c);
bool IsDigitChar(char16_t c);
int DigitValue(char c); // 0 to 9 for a digit, -1 otherwise
int DigitValue(char16_t c);

int HexDigitValue(char c);    // 0 to 15 for 0-9, A-F, a-f; -1 otherwise (also for the terminator)
char HexDigitChar(int value); // upper-case digit of 0 to 15; the terminator for anything else
bool IsHexDigitChar(char c);

// The decimal text of the value, copied bounded into the buffer (see StrCopyA); false for a null
// buffer.
bool IntToStrA(int32_t value, char* buffer, int size);
// The same into a wide buffer; true when the text fits (false for a null buffer).
bool IntToStrW(int32_t value, char16_t* buffer, int size);

// Strict decimal parse: leading and trailing spaces, an optional sign and decimal digits up to
// 2147483647 (so -2147483648 is refused as well), nothing else; only the first 15 characters
// after the leading spaces are looked at. An empty digit run is 0. The result may be null.
bool StrToIntA(const char* text, int32_t* result);
bool StrToIntW(const char16_t* text, int32_t* result);
