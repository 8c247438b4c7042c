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
    text = text.substr(0, text.find(u'\0'));
    if (text.size() <= kShortUnits) {
        std::copy(text.begin(), text.end(), Units);
        Units[text.size()] = u'\0';
        ShortSize = uint8_t(text.size());
        return;
    }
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

TDTextUnits::~TDTextUnits() {
    Destroy();
}

void TDTextUnits::Destroy() noexcept {
    if (IsLong)
        Long.~basic_string();
    IsLong = false;
}
