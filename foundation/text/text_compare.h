#pragma once

// Comparing text the way the user expects to see it sorted: by the collation of the user's
// locale (Qt's QCollator for the default QLocale, which is the system locale unless the program
// sets another). Narrow text is Windows-1252. Both null: 0; only a null: -1; only b null: 1;
// otherwise -1, 0 or 1. Texts that the collation ranks alike are ordered by their code units
// (case-blind for the NoCase form), so 0 means equal text.

int StrCompareA(const char* a, const char* b);
int StrCompareW(const char16_t* a, const char16_t* b);
int StrCompareNoCaseA(const char* a, const char* b);

bool StrEqualA(const char* a, const char* b); // the comparison is 0; two nulls are equal
bool StrEqualW(const char16_t* a, const char16_t* b);
bool StrEqualNoCaseA(const char* a, const char* b);
