/*
 * Turns a binary block into hexadecimal text and back, each result in a newly allocated block.
 */
#include "foundation/persistence/hex_codec.h"

#include "foundation/containers/memory.h"
#include "foundation/text/number_text.h"

#include <cstdint>

namespace {

const char kDigits[] = "0123456789ABCDEF";

} // namespace

char* HexEncode(const void* data, int size) {
    if (!data || size <= 0)
        return nullptr;
    auto* text = static_cast<char*>(MemAlloc(size_t(size) * 2 + 1));
    if (!text)
        return nullptr;
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (int i = 0; i < size; ++i) {
        text[2 * i] = kDigits[bytes[i] >> 4];
        text[2 * i + 1] = kDigits[bytes[i] & 15];
    }
    return text;
}

bool HexDecode(const char* text, int length, void** block, int* size) {
    if (!text || length <= 0 || (length & 1) || !block || !size)
        return false;
    // The scan runs to the terminator, past length digits too, and comes before the allocation, so
    // a bad character leaves nothing to free.
    const char* p = text;
    for (; *p; ++p)
        if (HexDigitValue(*p) < 0)
            return false;
    // Keeps the loop below inside the text; valid digits beyond length are ignored.
    if (p - text < length)
        return false; // shorter than the length given
    auto* bytes = static_cast<uint8_t*>(MemAlloc(size_t(length / 2)));
    if (!bytes)
        return false;
    // The first digit is the high half: "6D" gives 6 << 4 | 13 = 109.
    for (int i = 0; i < length / 2; ++i)
        bytes[i] = uint8_t(HexDigitValue(text[2 * i]) << 4 | HexDigitValue(text[2 * i + 1]));
    *block = bytes;
    *size = length / 2;
    return true;
}
