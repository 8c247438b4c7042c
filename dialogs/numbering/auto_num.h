#pragma once

// Automatic numbering: one settings record turned into a run of serial texts (K1, K2, K3 or
// A-a9, A-b0), each handed to a callback. Pure: it knows nothing of documents or widgets; the
// numbering dialog previews with it and the document editors fill their places with it.
//
// Numeric types count from From to To (decimal bounds) by Step and write each value in decimal,
// hexadecimal (upper-case digits) or octal. The alphanumeric type advances the text of From like
// an odometer ('9' to '0', 'z' to 'a', 'Z' to 'A' carrying to the left), Step turns at a time,
// until it equals To, so it ends on To even off the step grid.

#include <cstdint>

// Character classes of a text (ClassifyCharacters).
enum : uint32_t {
    kCharLower = 1,  // a-z
    kCharUpper = 2,  // A-Z
    kCharDigit = 4,  // 0-9
    kCharOther = 8,  // anything else
    kCharBlank = 16, // empty, or only blanks and tabs (alone)
};

enum : uint8_t {
    kAutoNumAlphanumeric = 0,
    kAutoNumDecimal = 1,
    kAutoNumHexadecimal = 2,
    kAutoNumOctal = 3,
};

struct AutoNumSettings {
    char16_t From[8]; // 7 characters and the terminator
    char16_t To[8];
    int32_t Step;        // at least 1
    char16_t Prefix[16]; // 15 characters and the terminator
    char16_t Suffix[16];
    uint8_t Type;         // kAutoNum...
    int32_t EntryRepeat;  // each value emitted this many times in a row; at least 1
    int32_t CountRepeat;  // the whole run repeated this many times; at least 1
    uint8_t AppendText;   // the editors append to (1) or replace (0) a place's text
    uint8_t LeadingZeros; // numeric types: zeros up to the width of the larger bound
    uint8_t AppendPage;   // the editor may add a page or block when its places run out
    uint32_t ToClass;     // ClassifyCharacters of To
    uint32_t FromClass;   // ClassifyCharacters of From
};

struct AutoNumValue {
    int32_t Index;     // 1 for the first text, counted across all repeats
    char16_t Text[96]; // Prefix, counter and Suffix, at most 95 characters
};

// true to go on, false to stop the run.
using AutoNumCallback = bool (*)(const AutoNumValue* value, void* user);

// Runs the numbering of the settings, calling the callback once for every text in order. False
// without a call for null arguments or a Type outside 0-3; false when the run cannot start: an
// unparsable numeric bound; exactly one empty alphanumeric bound; alphanumeric bounds of another
// shape (HaveSameCharClasses), which the odometer would never bring together; a Step or repeat
// count below 1. True otherwise, also when the callback stopped the run. The value record is the
// run's own, reused for every call: the callback copies what it keeps.
bool GenerateAutoNumbers(const AutoNumSettings* settings, AutoNumCallback callback, void* user);

// The defaults: empty texts, decimal, Step and repeats 1, flags off, both classes of the empty
// text. Null is ignored.
void ResetAutoNumSettings(AutoNumSettings* settings);

// The class bits of a text; 0 for null.
uint32_t ClassifyCharacters(const char16_t* text);

// True when both texts have the same length and each character of to lies in the range (0-9,
// a-z, A-Z) of from's character at that place; false at a character of from in none of them.
bool HaveSameCharClasses(const char16_t* from, const char16_t* to);
