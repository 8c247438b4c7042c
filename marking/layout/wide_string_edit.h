#pragma once

// Edits of UTF-16 texts for the text-content editor: each answers a new string, or none when the
// request does not fit the text.

#include <cstdint>
#include <optional>
#include <string>

// The text without `count` characters at `position`; none for a null text, a negative position
// or count, or position + count beyond the length.
std::optional<std::u16string> RemoveCharsW(const char16_t* text, int32_t position, int32_t count);
// The text with `insert` placed at `position`; none for a null text or a position outside
// 0..length; the text unchanged for a null or empty insert.
std::optional<std::u16string> InsertCharsW(const char16_t* text, int32_t position,
                                           const char16_t* insert);
// The index of the nearest carriage return or line feed before `position`; -1 when there is none,
// when the position is below 1 or for a null text.
int32_t FindLineBreakBefore(int32_t position, const char16_t* text);

inline bool IsLineBreakChar(char16_t c) {
    return c == u'\r' || c == u'\n';
}
