/*
 * Keeps the font and colour index of each position either as one shared pair or, once positions
 * differ, as one heap block tracked by Mixed. The setters and GrowTo switch to the block through
 * MakeMixed and never fold it back, even if its bytes become equal again. The Assign calls do.
 */
#include "marking/contents/text_indices.h"

#include <algorithm>
#include <cstring>

TDTextIndices& TDTextIndices::operator=(const TDTextIndices& other) {
    if (this == &other)
        return *this;
    // Goes through the array Assign, so a block whose bytes have become equal is copied as a
    // uniform pair.
    if (other.Mixed)
        Assign(other.MixedFonts(), other.MixedColors(), other.Count);
    else
        Assign(other.Count, other.UniformFont, other.UniformColor);
    return *this;
}

void TDTextIndices::Assign(size_t n, uint8_t font, uint8_t color) {
    Mixed.reset();
    Count = uint32_t(n);
    UniformFont = font;
    UniformColor = color;
}

void TDTextIndices::Assign(const uint8_t* fonts, const uint8_t* colors, size_t n) {
    const bool uniform = n > 0 &&
                         std::all_of(fonts, fonts + n, [&](uint8_t f) { return f == fonts[0]; }) &&
                         std::all_of(colors, colors + n, [&](uint8_t c) { return c == colors[0]; });
    if (n == 0 || uniform) {
        Assign(n, n ? fonts[0] : uint8_t(255), n ? colors[0] : uint8_t(255));
        return;
    }
    // Filled before Mixed is replaced, so the arrays may lie in this object's own block.
    auto bytes = std::make_unique<uint8_t[]>(2 * n);
    std::memcpy(bytes.get(), fonts, n);
    std::memcpy(bytes.get() + n, colors, n);
    Mixed = std::move(bytes);
    Count = uint32_t(n);
}

void TDTextIndices::GrowTo(size_t n) {
    if (n <= Count)
        return;
    // Added positions get entry 0, so a text already all 0 needs no block.
    if (!Mixed && (Count == 0 || (UniformFont == 0 && UniformColor == 0))) {
        Assign(n, 0, 0);
        return;
    }
    MakeMixed();
    auto bytes = std::make_unique<uint8_t[]>(2 * n); // zeroed: entry 0 for the new positions
    std::memcpy(bytes.get(), Mixed.get(), Count);
    // Colours follow the fonts, so growing from 3 to 5 moves them from offset 3 to 5.
    std::memcpy(bytes.get() + n, Mixed.get() + Count, Count);
    Mixed = std::move(bytes);
    Count = uint32_t(n);
}

void TDTextIndices::SetFont(size_t position, uint8_t font) {
    if (position >= Count || Font(position) == font)
        return;
    MakeMixed();
    Mixed[position] = font;
}

void TDTextIndices::SetColor(size_t position, uint8_t color) {
    if (position >= Count || Color(position) == color)
        return;
    MakeMixed();
    Mixed[Count + position] = color;
}

void TDTextIndices::MakeMixed() {
    if (Mixed)
        return;
    auto bytes = std::make_unique<uint8_t[]>(2 * Count);
    std::memset(bytes.get(), UniformFont, Count);
    std::memset(bytes.get() + Count, UniformColor, Count);
    Mixed = std::move(bytes);
}
