#pragma once

// The fixed-size UTF-16 texts of the numbering records: read up to the terminator, and never
// past the last unit of the array when a record holds none; stored cut to fit, zero-filled.

#include <algorithm>
#include <cstddef>
#include <string_view>

template <size_t N> std::u16string_view FixedText(const char16_t (&text)[N]) {
    size_t length = 0;
    while (length + 1 < N && text[length])
        ++length;
    return std::u16string_view(text, length);
}

// Stores at most maxLength units (and never more than the array takes with its terminator).
template <size_t N>
void StoreFixedText(char16_t (&target)[N], std::u16string_view text, size_t maxLength = N - 1) {
    const size_t count = std::min({text.size(), maxLength, N - 1});
    std::copy_n(text.data(), count, target);
    std::fill(target + count, target + N, u'\0');
}
