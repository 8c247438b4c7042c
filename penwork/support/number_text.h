#pragma once

// Number texts of the command language, always in the C locale: the number formats of WRITE and
// string references, and the C-style conversions of NTOS and STON, built from a checked
// conversion pattern instead of handing a program's format to the C library.

#include <optional>
#include <string>
#include <string_view>

namespace penwork {

// A number format: optional "+", optional "0", a digit or "N", optionally "." or "," and a
// digit or "N". Empty formats print 9 decimals, trimmed. False for a malformed format.
bool FormatNumber(double value, std::string_view format, std::string& out);

// One C conversion ("%" flags width precision letter, with literal text before it): the letter
// selects c, d, o, x, u, e, f or g. False for a malformed pattern.
bool FormatConversion(std::string_view format, double value, std::string& out, char& conversion);

// Reads a number from text by the conversion letter of a format: c (first character's code),
// d, o, x (long integer, the whole text consumed), u (low 16 bits), e, f, g (double). Nothing
// for text that cannot be read.
std::optional<double> ScanConversion(std::string_view text, std::string_view format);

} // namespace penwork
