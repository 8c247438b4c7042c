#pragma once

// Tests and small in-place edits of narrow and wide text. Null texts never fault.

bool StrIsEmptyA(const char* text); // null or empty
bool StrIsEmptyW(const char16_t* text);
bool StrIsBlankA(const char* text); // null, empty, or only blanks and tabs
bool StrIsBlankW(const char16_t* text);
// Null, empty, or only blanks, tabs, line feeds and carriage returns.
bool StrIsWhiteSpaceW(const char16_t* text);

// The first occurrence of the character; null when absent, for a null text or the terminator.
const char16_t* StrFindCharW(const char16_t* text, char16_t c);
char16_t* StrFindCharW(char16_t* text, char16_t c);
// True when the text contains the character; false for a null text or the terminator.
bool StrHasCharW(char16_t c, const char16_t* text);

// Removes, in place, the trailing characters that occur in the set.
void StrTrimRightW(char16_t* text, const char16_t* set);
// In place: tabs become blanks, line feeds stay, every other character below 32 is removed.
void StrCleanControlCharsW(char16_t* text);
