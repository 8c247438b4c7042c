#pragma once

// Lengths as the user sees and types them. Documents hold integer micrometres; a unit context
// says whether they are shown in millimetres or inches and with how many decimals. The decimal
// separator is shared by every context and follows the user's locale; on input "." and ","
// are always accepted as well.

#include <cstddef>
#include <cstdint>
#include <string_view>

struct UnitContext {
    uint8_t unit;     // kUnitNone, kUnitMillimetre or kUnitInch
    int16_t decimals; // decimals shown after the separator, 0 to 9
};

enum : uint8_t { kUnitNone = 0, kUnitMillimetre = 1, kUnitInch = 2 };

// "No value": a field shown from it is empty, an empty field allowed to be empty yields it.
constexpr int32_t kNoLengthValue = INT32_MIN;

// The context for the "Metric" preference: 2 inches with 4 decimals, anything else millimetres
// with 2 decimals.
UnitContext UnitContextFromMetric(uint32_t metric);

void SetLengthUnit(UnitContext* context, uint8_t unit);
// Stores decimals from 0 to 9 and ignores any other value.
void SetLengthDecimals(UnitContext* context, int16_t decimals);
uint8_t GetLengthUnit(const UnitContext* context); // 0 for no context

// Takes the user locale's decimal separator; true when it differs from the previous one.
bool UpdateDecimalSeparator();
// Takes the given separator (at most 7 narrow characters are kept; an empty one is ignored);
// true when it differs from the previous one. UpdateDecimalSeparator passes the locale's.
bool SetDecimalSeparator(std::u16string_view separator);
// The shared separator, Windows-1252 text; "." until a locale's has been taken.
const char* GetDecimalSeparator();

// The length text of micrometres (sign, integer part, separator, decimals). Without a context,
// or for a context without unit, the target gets "#" and the result is false. False as well when
// the text does not fit the target (which then holds as much as fits).
bool FormatLengthA(const UnitContext* context, int32_t micrometres, char* target, size_t size);
// Parses a length text into micrometres; the result is untouched on failure. Fails for a text
// of more than 31 characters (blanks around it left aside) and for a length that does not fit
// micrometres in 32 bits (the no-value mark included).
bool ParseLengthA(const UnitContext* context, const char* text, int32_t* result);
// "mm", "in" or "" for another unit; false for no context or unit 0.
bool GetLengthUnitNameA(const UnitContext* context, char* target, size_t size);

// Wide forms (sizes in UTF-16 units): false when the text does not fit the target; a text that
// does not fit 31 narrow characters fails to parse.
bool FormatLengthW(const UnitContext* context, int32_t micrometres, char16_t* target, size_t size);
bool ParseLengthW(const UnitContext* context, const char16_t* text, int32_t* result);
bool GetLengthUnitNameW(const UnitContext* context, char16_t* target, size_t size);

// Millimetres with the given decimals.
bool FormatLengthMmA(int32_t micrometres, char* target, size_t size, int16_t decimals);
bool ParseLengthMmA(const char* text, int32_t* result, int16_t decimals);
bool ParseLengthMmW(const char16_t* text, int32_t* result, int16_t decimals);
