#include "marking/contents/text_units.h"

#include <algorithm>
#include <new>
#include <utility>

TDTextUnits::TDTextUnits(std::u16string&& text) {
    const size_t end = text.find(u'\0');
    if (end != std::u16string::npos)
        text.resize(end);
    if (text.size() <= kShortUnits) {
        std::copy(text.begin(), text.end(), Units);
        Units[text.size()] = u'\0';
        ShortSize = uint8_t(text.size());
        return;
    }
    new (&Long) std::u16string(std::move(text));
    IsLong = true;
}

TDTextUnits::TDTextUnits(std::u16string_view text) {
    // One pass for a short text: its units copied into the object up to a null.
    const size_t limit = std::min(text.size(), kShortUnits + 1);
    size_t n = 0;
    for (; n < limit && text[n] != u'\0'; ++n)
        Units[n] = text[n];
    if (n <= kShortUnits) {
        Units[n] = u'\0';
        ShortSize = uint8_t(n);
        return;
    }
    text = text.substr(0, text.find(u'\0'));
    new (&Long) std::u16string(text);
    IsLong = true;
}

TDTextUnits::TDTextUnits(TDTextUnits&& other) noexcept : IsLong(other.IsLong) {
    if (IsLong) {
        new (&Long) std::u16string(std::move(other.Long));
        return;
    }
    ShortSize = other.ShortSize;
    std::copy(other.Units, other.Units + ShortSize + 1, Units);
}

TDTextUnits& TDTextUnits::operator=(TDTextUnits&& other) noexcept {
    if (this != &other) {
        Destroy();
        new (this) TDTextUnits(std::move(other));
    }
    return *this;
}

bool TDTextUnits::AssignAscii(std::string_view text) {
    return AssignAscii(text.data(), text.size());
}

bool TDTextUnits::AssignAscii(const char* text) {
    return AssignAscii(text, std::string_view::npos);
}

bool TDTextUnits::AssignAscii(const char* bytes, size_t size) {
    Destroy();
    // One pass for a short text: its bytes widened into the object up to a null or other byte,
    // never reading past the null.
    const size_t limit = std::min(size, kShortUnits + 1);
    size_t n = 0;
    for (; n < limit && uint8_t(bytes[n] - 1) < 0x7F; ++n)
        Units[n] = char16_t(bytes[n]);
    const bool ascii = n == limit || bytes[n] == '\0';
    if (n <= kShortUnits || !ascii) {
        Units[ascii ? n : 0] = u'\0';
        ShortSize = ascii ? uint8_t(n) : 0;
        return ascii;
    }
    std::string_view text =
        size == std::string_view::npos ? std::string_view(bytes) : std::string_view(bytes, size);
    text = text.substr(0, text.find('\0'));
    ShortSize = 0;
    Units[0] = u'\0';
    if (!std::all_of(text.begin(), text.end(), [](char c) { return uint8_t(c) < 0x80; }))
        return false;
    new (&Long) std::u16string(text.begin(), text.end());
    IsLong = true;
    return true;
}

TDTextUnits::~TDTextUnits() {
    Destroy();
}

void TDTextUnits::Destroy() noexcept {
    if (IsLong)
        Long.~basic_string();
    IsLong = false;
}
