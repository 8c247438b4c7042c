/*
 * Stores null-terminated UTF-16 either in the object's 16 units or in a heap block it owns. The
 * last unit decides: 0 to 15 is the room left after a short text, while 0xFFFF marks a long one,
 * whose pointer and size overlay the first units. Code that overwrites a live object must call
 * Destroy first, or its block leaks.
 */
#include "marking/contents/text_units.h"

#include <algorithm>
#include <cstring>
#include <memory>

template <typename Fill> void TDTextUnits::SetLong(size_t n, Fill fill) {
    auto block = std::make_unique_for_overwrite<char16_t[]>(n + 1);
    fill(block.get());
    block[n] = u'\0';
    // From here Units owns the block, and Destroy deletes it.
    const LongText text{block.release(), n};
    std::memcpy(Units, &text, sizeof text);
    Units[kShortUnits] = kLongMark;
}

TDTextUnits::TDTextUnits(std::u16string&& text) : TDTextUnits(std::u16string_view(text)) {}

TDTextUnits::TDTextUnits(std::u16string_view text) {
    // One pass for a short text: its units copied into the object up to a null.
    const size_t limit = std::min(text.size(), kShortUnits + 1);
    size_t n = 0;
    for (; n < limit && text[n] != u'\0'; ++n)
        Units[n] = text[n];
    // Reaching 16 units without a null means the text needs a block.
    if (n <= kShortUnits) {
        SetShortSize(n);
        return;
    }
    text = text.substr(0, text.find(u'\0'));
    SetLong(text.size(), [&](char16_t* units) { std::copy(text.begin(), text.end(), units); });
}

TDTextUnits::TDTextUnits(TDTextUnits&& other) noexcept {
    std::memcpy(Units, other.Units, sizeof Units);
    // Both objects now hold the same block pointer; emptying the source keeps its destructor from
    // deleting it.
    other.SetShortSize(0);
}

TDTextUnits& TDTextUnits::operator=(TDTextUnits&& other) noexcept {
    if (this != &other) {
        Destroy();
        std::memcpy(Units, other.Units, sizeof Units);
        other.SetShortSize(0);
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
    // Subtracting 1 turns a null into 0xFF and 0x80 into 0x7F, so one comparison stops at either.
    for (; n < limit && uint8_t(bytes[n] - 1) < 0x7F; ++n)
        Units[n] = char16_t(bytes[n]);
    const bool ascii = n == limit || bytes[n] == '\0';
    if (n <= kShortUnits || !ascii) {
        SetShortSize(ascii ? n : 0);
        return ascii;
    }
    std::string_view text =
        size == std::string_view::npos ? std::string_view(bytes) : std::string_view(bytes, size);
    text = text.substr(0, text.find('\0'));
    // The pass above left a text byte in the last unit, so the object is made a valid empty text
    // before the check can return false.
    SetShortSize(0);
    if (!std::all_of(text.begin(), text.end(), [](char c) { return uint8_t(c) < 0x80; }))
        return false;
    SetLong(text.size(), [&](char16_t* units) { std::copy(text.begin(), text.end(), units); });
    return true;
}

TDTextUnits::~TDTextUnits() {
    Destroy();
}

void TDTextUnits::Destroy() noexcept {
    if (IsLong())
        delete[] Long().units;
    SetShortSize(0);
}
