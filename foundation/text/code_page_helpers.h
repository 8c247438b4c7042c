#pragma once

// Code-page conversions into caller buffers between UTF-8, the document code page
// (Windows-1252, the "ANSI" code page) and UTF-16. The whole text with its terminator is
// converted. Sizes count characters of the target (bytes for narrow targets).
//
// Results: the characters written including the terminator; 0 when the target is too small
// (it then holds an empty text); with a null target or a negative size the number of characters
// needed without the terminator; -1 for a null source. Invalid UTF-8 becomes U+FFFD; a character
// without a Windows-1252 byte becomes '?'.

int Utf8ToWide(char16_t* target, int size, const char* source);
int AnsiToWide(char16_t* target, int size, const char* source);
int WideToUtf8(const char16_t* source, char* target, int size);
int WideToAnsi(char* target, const char16_t* source, int size);
int Utf8ToAnsi(char* target, int size, const char* source);
int AnsiToUtf8(const char* source, char* target, int size);

// A new heap text (MemAlloc) holding the whole converted text; null for a null source.
char16_t* Utf8ToWideAlloc(const char* source);
char16_t* AnsiToWideAlloc(const char* source);
char* WideToUtf8Alloc(const char16_t* source);
char* WideToAnsiAlloc(const char16_t* source);
char* AnsiToUtf8Alloc(const char* source);
