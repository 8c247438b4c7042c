#pragma once

// The text of a number cell of a workbook.
//
// A number shows in the general format: a whole number below 10^15 in magnitude as its digits
// (42 gives "42", -3 gives "-3"); any other number with at most 15 significant digits, trailing
// zeros dropped, in plain notation where the exponent lies between -5 and 14 (1.5 gives "1.5",
// 0.0001 gives "0.0001") and as "1.5E+20" or "1E-07" otherwise. The decimal point is always
// ".", whatever the user's locale.
//
// A number whose cell has one of the built-in date and time formats 14 to 22 is a date serial
// (days since the workbook's epoch, 1900 or 1904, with the day 1900-02-29 that the 1900 system
// counts) and shows as that format shows it: 14 "mm-dd-yy", 15 "d-mmm-yy", 16 "d-mmm",
// 17 "mmm-yy", 18 "h:mm AM/PM", 19 "h:mm:ss AM/PM", 20 "h:mm", 21 "h:mm:ss", 22 "m/d/yy h:mm",
// with English month abbreviations and the time rounded to the second. A serial outside
// 0 to 2958465 (the year 9999) shows in the general format.

#include <cstdint>
#include <string>
#include <string_view>

namespace gridfilter {

std::string GeneralNumberText(double value);
// The built-in date or time format (14 to 22) whose code the text is, ignoring ASCII case; 0
// for any other code.
int BuiltInDateFormat(const char* code);
// The built-in date or time format (14 to 22) in which a cell of the given number format shows:
// the built-in ids 14 to 22 as themselves, the other built-in date ids (27 to 36 and 50 to 58)
// as 14, the built-in time ids 45 to 47 as 21; 0 for any other id.
int BuiltInDateFormatOf(int formatId);
// The same for a format code of the workbook's own: a built-in code as that format; any other
// code whose first section shows a date as 14, a time of day as 21 and both as 22 (the forms
// the .xls reader gives); 0 for a code that shows no date or time.
int DateFormatOfCode(const char* code);
// formatId: the cell's number format; date1904: the workbook counts from 1904-01-01.
std::string NumberCellText(double value, int formatId, bool date1904);

// A number as the XML Schema double type writes it: optional surrounding white space, decimal
// or scientific notation, "INF", "-INF" and "NaN". False for anything else.
bool ParseXmlDouble(std::string_view text, double& value);
// The text without the white space around it (blanks, tabs, line ends).
std::string_view TrimmedXmlText(std::string_view text);
// An unsigned integer as the XML Schema integer types write it (surrounding white space kept
// out, an optional "+"); false for anything else or a value past max.
bool ParseXmlUnsigned(std::string_view text, uint64_t max, uint64_t& value);

} // namespace gridfilter
