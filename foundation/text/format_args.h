#pragma once

// printf-style formatting with typed arguments: each argument knows its kind, so a format
// that comes from outside the program (a language text) can never make the formatter read an
// argument that was not given or take one for another kind. A directive that asks for more
// arguments than there are, or for another kind (a number for a text, a text for a number),
// stands in the output as written; its argument, if any, is used up all the same. Text
// arguments are printed by their own width whatever "h" or "l" the directive says. %n is
// refused as in FormatWideV. Otherwise the rules are those of wide_format.h.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

class FormatArg {
public:
    enum class Kind { Integer, Real, WideText, NarrowText, WideChar, NarrowChar, Pointer };

    template <typename T,
              std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, char> &&
                                   !std::is_same_v<T, char16_t> && !std::is_same_v<T, wchar_t>,
                               int> = 0>
    FormatArg(T value) : kind_(Kind::Integer), bits_(static_cast<uint64_t>(value)) {}
    template <typename T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
    FormatArg(T value) : FormatArg(static_cast<std::underlying_type_t<T>>(value)) {}
    FormatArg(double value) : kind_(Kind::Real), real_(value) {}
    FormatArg(char value) : kind_(Kind::NarrowChar), bits_(static_cast<unsigned char>(value)) {}
    FormatArg(char16_t value) : kind_(Kind::WideChar), bits_(value) {}
    FormatArg(const char16_t* text) : kind_(Kind::WideText), wide_(text) {}
    FormatArg(const std::u16string& text)
        : kind_(Kind::WideText), wide_(text.data()), length_(long(text.size())) {}
    FormatArg(std::u16string_view text)
        : kind_(Kind::WideText), wide_(text.data()), length_(long(text.size())) {}
    FormatArg(const char* text) : kind_(Kind::NarrowText), narrow_(text) {}
    FormatArg(const std::string& text)
        : kind_(Kind::NarrowText), narrow_(text.data()), length_(long(text.size())) {}
    FormatArg(std::string_view text)
        : kind_(Kind::NarrowText), narrow_(text.data()), length_(long(text.size())) {}
    FormatArg(const void* pointer)
        : kind_(Kind::Pointer), bits_(reinterpret_cast<uintptr_t>(pointer)) {}
    FormatArg(std::nullptr_t) : kind_(Kind::Pointer), bits_(0) {}

    Kind kind() const { return kind_; }
    uint64_t bits() const { return bits_; }
    double real() const { return real_; }
    const char16_t* wide() const { return wide_; }
    const char* narrow() const { return narrow_; }
    long length() const { return length_; } // -1: zero-terminated

private:
    Kind kind_;
    uint64_t bits_ = 0;
    double real_ = 0;
    const char16_t* wide_ = nullptr;
    const char* narrow_ = nullptr;
    long length_ = -1;
};

// Formats into buffer (at most size - 1 units, always terminated when size > 0). Returns the
// length of the whole text as if unbounded, or -1 for a format with %n or a null format.
int FormatWideArgs(char16_t* buffer, size_t size, const char16_t* format,
                   std::span<const FormatArg> args);

// True when every directive of the format is a known conversion that the arguments serve by
// count and kind (arguments left over are allowed); false for %n and for a null format.
bool FormatFitsArgs(const char16_t* format, std::span<const FormatArg> args);

// The same into a string of at most maxLength units.
std::u16string FormatWideText(std::u16string_view format, std::span<const FormatArg> args,
                              size_t maxLength = 1023);
