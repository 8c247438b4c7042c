#pragma once

// The hexadecimal text of binary blocks in XML: two upper-case digits a byte, high half first.

// A new heap text (MemAlloc) of 2 x size digits; null for no data or a size of 0 or less.
char* HexEncode(const void* data, int size);

// Decodes length digits (either letter case) into a new heap block of length / 2 bytes. False
// for a null text, a length of 0 or less, an odd length, null outputs, or any character of the
// text up to its terminator that is no hexadecimal digit.
bool HexDecode(const char* text, int length, void** block, int* size);
