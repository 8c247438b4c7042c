#pragma once

// The font and colour table entries of every position of a text, its terminator's included, as
// index bytes. A text in one font and one colour, as nearly every text is, keeps a single pair
// and the count without a heap block; a text whose positions differ keeps a pair per position.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

class TDTextIndices {
public:
    TDTextIndices() = default;
    TDTextIndices(const TDTextIndices& other) { *this = other; }
    TDTextIndices& operator=(const TDTextIndices& other);
    // The other keeps no position.
    TDTextIndices(TDTextIndices&& other) noexcept
        : Count(std::exchange(other.Count, 0u)), UniformFont(other.UniformFont),
          UniformColor(other.UniformColor), Mixed(std::move(other.Mixed)) {}

    size_t Size() const { return Count; }
    // Every position in the same font and the same colour.
    bool IsUniform() const { return !Mixed; }
    // position < Size().
    uint8_t Font(size_t position) const { return Mixed ? Mixed[position] : UniformFont; }
    uint8_t Color(size_t position) const { return Mixed ? Mixed[Count + position] : UniformColor; }

    // n positions, all in the font and colour.
    void Assign(size_t n, uint8_t font, uint8_t color);
    // n positions from the two byte arrays.
    void Assign(const uint8_t* fonts, const uint8_t* colors, size_t n);
    // At least n positions; those added have entry 0 for both.
    void GrowTo(size_t n);
    void SetFont(size_t position, uint8_t font);
    void SetColor(size_t position, uint8_t color);
    // The bytes of all positions (Size() each) when they differ; null when uniform.
    const uint8_t* MixedFonts() const { return Mixed.get(); }
    const uint8_t* MixedColors() const { return Mixed ? Mixed.get() + Count : nullptr; }

    // visit(first, count, index) for every run of positions with equal font (colour) index.
    template <typename Visit> void ForEachFontRun(Visit visit) const { Runs(0, visit); }
    template <typename Visit> void ForEachColorRun(Visit visit) const { Runs(Count, visit); }

private:
    // Gives every position its own pair.
    void MakeMixed();
    template <typename Visit> void Runs(size_t offset, Visit visit) const {
        if (Count == 0)
            return;
        if (!Mixed) {
            visit(size_t(0), Count, offset == 0 ? UniformFont : UniformColor);
            return;
        }
        const uint8_t* bytes = Mixed.get() + offset;
        for (size_t i = 0, end; i < Count; i = end) {
            for (end = i + 1; end < Count && bytes[end] == bytes[i]; ++end) {
            }
            visit(i, end - i, bytes[i]);
        }
    }

    // A text's positions are counted in 32 bits wherever it is stored.
    uint32_t Count = 0;
    uint8_t UniformFont = 255;
    uint8_t UniformColor = 255;
    // Count font bytes, then Count colour bytes; only while the positions differ.
    std::unique_ptr<uint8_t[]> Mixed;
};
