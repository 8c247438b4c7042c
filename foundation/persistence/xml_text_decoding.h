#pragma once

// Decoding of XML texts and attribute values where they stand: the five named entities and
// character references become their UTF-8 bytes, and line breaks become LF (CR LF, a lone CR and
// LF CR all count as one). An unknown entity, or a reference that names no character (zero, a
// surrogate, beyond U+10FFFF, no digits, no closing semicolon), stays as written.

// Decodes [begin, end) in place and answers the end of the decoded bytes (never past end).
// Without entities only the line breaks change (CDATA sections).
char* DecodeXmlText(char* begin, char* end, bool entities);
