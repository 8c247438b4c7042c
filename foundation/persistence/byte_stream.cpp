/*
 * Carries the less common work of the byte stream: creation and release, strings, errors and
 * progress reports. ByteStreamReserve is the centre: it checks the range before it moves the
 * position, so a refused request changes nothing but the error. A measuring stream passes through
 * the same steps with a null buffer, so a null address alone does not tell a failure from a
 * counted write; the position or the error does.
 */
#include "foundation/persistence/byte_stream.h"

#include "foundation/containers/memory.h"
#include "foundation/text/text_copy.h"

namespace {

void SetError(ByteStream* s, uint8_t error) {
    if (s->error == kByteStreamOk)
        s->error = error;
}

// Bytes of the terminated string at the position, terminator included; 0 when the terminator
// does not lie inside the capacity.
int StringLength(const ByteStream* s, bool wide) {
    const unsigned char* p = s->buffer + s->position;
    const int left = s->capacity - s->position;
    if (!wide) {
        const void* end = left > 0 ? std::memchr(p, 0, size_t(left)) : nullptr;
        return end ? int(static_cast<const unsigned char*>(end) - p) + 1 : 0;
    }
    // Steps by whole characters, so zeros from two neighbours do not count as an end: the bytes 61
    // 00 00 61 hold two characters and no terminator. The bound keeps both bytes of a pair inside
    // the capacity.
    for (int i = 0; i + 1 < left; i += 2) {
        if (p[i] == 0 && p[i + 1] == 0)
            return i + 2;
    }
    return 0;
}

} // namespace

ByteStream* ByteStreamCreate(void* buffer, int capacity) {
    auto* s = static_cast<ByteStream*>(MemAlloc(sizeof(ByteStream)));
    if (!s)
        return nullptr;
    // Any negative capacity becomes -1, and a buffer passed with it is ignored.
    const bool measuring = capacity < 0;
    s->buffer = measuring ? nullptr : static_cast<unsigned char*>(buffer);
    s->capacity = measuring ? -1 : capacity;
    s->position = 0;
    s->error = kByteStreamOk;
    s->progress = nullptr;
    s->userData = nullptr;
    s->context = nullptr;
    return s;
}

void ByteStreamFree(ByteStream** holder) {
    if (!holder || !*holder)
        return;
    ByteStream* s = *holder;
    // The true position is lost here, so a caller that needs the byte count must read it first.
    s->position = s->capacity;
    if (s->progress)
        s->progress(s->capacity, s->position, s->userData);
    MemFreeT(*holder);
}

void* ByteStreamReserve(ByteStream* s, int n, bool wide) {
    if (!s)
        return nullptr;
    if (n < 0) {
        SetError(s, kByteStreamNegativeSize);
        return nullptr;
    }
    if (n == 0) {
        // A string's length comes from scanning the bytes, which a measuring stream does not have.
        if (!s->buffer) {
            SetError(s, kByteStreamNoBuffer);
            return nullptr;
        }
        n = StringLength(s, wide);
        if (n == 0) {
            SetError(s, kByteStreamOverflow);
            return nullptr;
        }
    }
    // Added in 64 bits, since position + n may exceed an int.
    const long long end = (long long)s->position + n;
    // Measuring is bounded by INT_MAX alone; a buffered stream may be filled exactly to its
    // capacity.
    if ((s->capacity < 0 && end <= INT_MAX) || end <= s->capacity) {
        void* slot = s->buffer ? s->buffer + s->position : nullptr;
        const int before = s->position;
        s->position = int(end);
        // Reports when the thousands differ: going from 995 to 1005 reports once, and so does a
        // single step from 0 to 5000.
        if (s->progress && s->buffer && before / 1000 != s->position / 1000)
            s->progress(s->capacity, s->position, s->userData);
        return slot;
    }
    SetError(s, kByteStreamOverflow);
    return nullptr;
}

bool ByteStreamSetContext(ByteStream* s, void* context) {
    if (!s || s->context)
        return false;
    s->context = context;
    return true;
}

bool ByteStreamPutString(ByteStream* s, const char* text) {
    if (!s || !text)
        return false;
    const size_t length = std::strlen(text) + 1;
    if (length > size_t(INT_MAX)) {
        SetError(s, kByteStreamOverflow);
        return false;
    }
    return byte_stream_detail::Put(s, text, int(length));
}

bool ByteStreamPutWideString(ByteStream* s, const char16_t* text) {
    if (!s || !text)
        return false;
    size_t units = 0;
    while (text[units])
        ++units;
    // Keeps the doubled size, terminator included, within an int.
    if (units + 1 > size_t(INT_MAX) / 2) {
        SetError(s, kByteStreamOverflow);
        return false;
    }
    const int bytes = int(units + 1) * 2;
    if constexpr (std::endian::native == std::endian::little)
        return byte_stream_detail::Put(s, text, bytes);
    unsigned char* slot = static_cast<unsigned char*>(ByteStreamReserve(s, bytes, false));
    if (!slot)
        return false;
    // Writes the low byte first whatever the machine's order; the bound includes the terminator at
    // text[units].
    for (size_t i = 0; i <= units; ++i) {
        slot[2 * i] = uint8_t(text[i]);
        slot[2 * i + 1] = uint8_t(text[i] >> 8);
    }
    return true;
}

const char* ByteStreamGetString(ByteStream* s) {
    // A size of 0 makes ByteStreamReserve find the terminator itself, so an unterminated text
    // gives null and the position stays.
    return static_cast<const char*>(ByteStreamReserve(s, 0, false));
}

const char16_t* ByteStreamGetWideString(ByteStream* s) {
    return static_cast<const char16_t*>(ByteStreamReserve(s, 0, true));
}

void ByteStreamGetStringCopy(ByteStream* s, char* buffer, int size) {
    const char* text = ByteStreamGetString(s); // consumed even when there is no room for it
    if (size > 0)
        StrCopyA(buffer, text, size);
}
