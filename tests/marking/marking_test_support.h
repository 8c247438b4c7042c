#pragma once

// Writing marking objects in both document forms and reading them back with the program's
// factory: the helpers the vector tests use, shared.

#include "../vector/vector_test_support.h"

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

// The bytes of a narrow text with its terminator.
inline void PutString(std::vector<uint8_t>& out, const char* text) {
    PutBytes(out, text, std::char_traits<char>::length(text) + 1);
}

// The ints given, each as four little-endian bytes.
inline std::vector<uint8_t> Ints(std::initializer_list<int32_t> values) {
    std::vector<uint8_t> out;
    for (int32_t v : values)
        Put(out, v);
    return out;
}

inline void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& more) {
    out.insert(out.end(), more.begin(), more.end());
}

} // namespace test_support
