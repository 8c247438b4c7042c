#pragma once

// Text on the heap of the helper library (MemAlloc): free it with StrFreeA / StrFreeW or
// MemFree, from the host or a plug-in alike.

#include <cstdarg>

char* StrAllocA(int length); // zeroed, for length characters and the terminator
char16_t* StrAllocW(int length);
char* StrDupA(const char* text); // null stays null
char16_t* StrDupW(const char16_t* text);
// Replaces the holder's text by a copy of text (the old one is freed); answers the new pointer.
char* StrAssignA(char** holder, const char* text);
void StrFreeA(char** holder); // frees and sets the holder to null
void StrFreeW(char16_t** holder);

// A new heap text holding the concatenation of first and the further texts up to a null one.
char16_t* StrJoinAllocW(const char16_t* first, ...);
char16_t* StrJoinAllocVW(const char16_t* first, va_list args);
