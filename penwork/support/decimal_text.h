#pragma once

// Decimal integers for HP-GL, always in the C locale's digits: the short numbers that most moves
// carry are written straight from a table of digit pairs, longer ones by std::to_chars.

#include <charconv>
#include <cstdint>
#include <cstring>

namespace penwork {

// Writes v at out (at most 11 characters); answers the end.
inline char* PutDecimal(char* out, int32_t v) {
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324"
                                     "25262728293031323334353637383940414243444546474849"
                                     "50515253545556575859606162636465666768697071727374"
                                     "75767778798081828384858687888990919293949596979899";
    uint32_t u = static_cast<uint32_t>(v);
    if (v < 0) {
        *out++ = '-';
        u = 0u - u;
    }
    if (u < 10) {
        *out = static_cast<char>('0' + u);
        return out + 1;
    }
    if (u < 100) {
        std::memcpy(out, kPairs + 2 * u, 2);
        return out + 2;
    }
    if (u < 1000) {
        *out = static_cast<char>('0' + u / 100);
        std::memcpy(out + 1, kPairs + 2 * (u % 100), 2);
        return out + 3;
    }
    if (u < 10000) {
        std::memcpy(out, kPairs + 2 * (u / 100), 2);
        std::memcpy(out + 2, kPairs + 2 * (u % 100), 2);
        return out + 4;
    }
    return std::to_chars(out, out + 10, u).ptr;
}

} // namespace penwork
