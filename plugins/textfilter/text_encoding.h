#pragma once

// The encodings a text file may come in, and its bytes taken as UTF-8 text.
//
// A byte-order mark chooses the encoding: EF BB BF UTF-8, FF FE UTF-16 little-endian, FE FF
// UTF-16 big-endian (the mark is dropped). Without one, the bytes are UTF-8 when they are valid
// UTF-8, otherwise Windows-1252. In UTF-16 text an unpaired surrogate, and an odd last byte,
// become U+FFFD. UTF-8 after its mark that is not valid UTF-8 is taken as Windows-1252, mark and
// all.

#include <cstddef>
#include <cstdint>
#include <string>

namespace textfilter {

bool IsValidUtf8(const uint8_t* data, size_t size);

// Replaces text with the bytes as UTF-8; false (text unspecified) when the result could pass
// limit bytes.
bool DecodeText(const uint8_t* data, size_t size, size_t limit, std::string& text);

} // namespace textfilter
