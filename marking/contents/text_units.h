#pragma once

// The UTF-16 units of a text and its terminator, in 32 bytes. A short text, as nearly every label
// is, lives in the object itself; a longer one in a block of its own. Either ends at the first
// null unit it is given.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class TDTextUnits {
public:
    static constexpr size_t kShortUnits = 15;

    TDTextUnits() noexcept { SetShortSize(0); }
    // Both convert implicitly.
    TDTextUnits(std::u16string&& text);
    TDTextUnits(std::u16string_view text);
    TDTextUnits(const TDTextUnits& other) : TDTextUnits(other.View()) {}
    TDTextUnits(TDTextUnits&& other) noexcept;
    TDTextUnits& operator=(TDTextUnits&& other) noexcept;
    TDTextUnits& operator=(const TDTextUnits&) = delete;
    ~TDTextUnits();

    // Takes the bytes of an ASCII text, widened one by one, up to its first null byte; false, with
    // the units left empty, when a byte is not ASCII.
    bool AssignAscii(std::string_view text);
    // The same for a text that ends at its null byte: a short one is widened in the pass that
    // finds its end, and only a longer one is measured first.
    bool AssignAscii(const char* text);

    const char16_t* c_str() const { return IsLong() ? Long().units : Units; }
    const char16_t* data() const { return c_str(); }
    size_t size() const { return IsLong() ? Long().size : kShortUnits - Units[kShortUnits]; }
    bool empty() const { return size() == 0; }
    char16_t operator[](size_t position) const { return c_str()[position]; }
    std::u16string_view View() const { return {c_str(), size()}; }

private:
    // A short text's last unit is the room left after it, which is its terminator when it fills
    // the object; a long text's is the mark, and its block and size lie at the object's start.
    static constexpr char16_t kLongMark = 0xFFFF;
    struct LongText {
        char16_t* units;
        size_t size;
    };
    bool IsLong() const { return Units[kShortUnits] == kLongMark; }
    // Inline: every unit read of a long text goes through it.
    LongText Long() const {
        LongText text;
        std::memcpy(&text, Units, sizeof text);
        return text;
    }
    void SetShortSize(size_t n) {
        Units[n] = u'\0';
        Units[kShortUnits] = char16_t(kShortUnits - n);
    }
    // A block of n units and a terminator, filled by fill (units), which the object then holds.
    template <typename Fill> void SetLong(size_t n, Fill fill);
    void Destroy() noexcept;
    // The bytes up to size, or up to the null byte when size is npos.
    bool AssignAscii(const char* bytes, size_t size);

    alignas(LongText) char16_t Units[kShortUnits + 1];
};

static_assert(sizeof(TDTextUnits) == 32);
