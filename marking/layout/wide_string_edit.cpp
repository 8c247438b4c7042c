/*
 * Each edit checks its request and then changes a copy, so the caller's text stays as it was,
 * while the search for a break reads the text in place, backwards.
 */
#include "marking/layout/wide_string_edit.h"

#include <algorithm>

std::optional<std::u16string> RemoveCharsW(const char16_t* text, int32_t position, int32_t count) {
    if (!text || position < 0 || count < 0)
        return std::nullopt;
    std::u16string result(text);
    // The sum is taken in 64 bits because two large int32 values would overflow. Reaching exactly
    // the end is allowed.
    if (int64_t(position) + count > int64_t(result.size()))
        return std::nullopt;
    result.erase(size_t(position), size_t(count));
    return result;
}

std::optional<std::u16string> InsertCharsW(const char16_t* text, int32_t position,
                                           const char16_t* insert) {
    if (!text || position < 0)
        return std::nullopt;
    std::u16string result(text);
    if (size_t(position) > result.size())
        return std::nullopt;
    if (insert)
        result.insert(size_t(position), insert);
    return result;
}

int32_t FindLineBreakBefore(int32_t position, const char16_t* text) {
    if (!text || position < 1)
        return -1;
    const std::u16string_view view(text);
    // A position past the end starts at the last character. In "a\nb", position 3 gives 1.
    for (int64_t i = std::min<int64_t>(position, int64_t(view.size())) - 1; i >= 0; --i)
        if (IsLineBreakChar(view[size_t(i)]))
            return int32_t(i);
    return -1;
}
