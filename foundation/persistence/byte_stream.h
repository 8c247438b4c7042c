#pragma once

// A bounded byte buffer under the binary writer and reader. Every binary write runs twice: a
// measuring pass over a stream without buffer (capacity -1) counts the bytes, then the caller
// allocates exactly that many and writes again into a stream over them. Reading runs once over a
// stream that wraps the bytes of a file or snapshot. Multi-byte values are little-endian.
//
// Puts answer true only when the bytes were stored: in the measuring pass they store nothing and
// answer false while the position still advances. Gets past the end answer zero, null or false
// and leave the position where the failing read began. The stream never owns the buffer.
//
// The fixed-width puts and gets are inline: they are the hot path of every document write and
// read. Only the unusual cases (strings, errors, progress reports) go through ByteStreamReserve.

#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>

// Called with (capacity, position, user data) when the position passes a multiple of 1000.
using ByteStreamProgress = void (*)(int capacity, int position, void* userData);

// First failure of a stream; kept once set.
enum ByteStreamError : uint8_t {
    kByteStreamOk = 0,
    kByteStreamNoBuffer = 1,
    kByteStreamOverflow = 2,
    kByteStreamNegativeSize = 3,
};

struct ByteStream {
    unsigned char* buffer;       // null in the measuring pass
    int capacity;                // bytes in the buffer; -1 in the measuring pass
    int position;                // bytes written or read so far
    uint8_t error;               // ByteStreamError
    ByteStreamProgress progress; // optional
    void* userData;              // handed to progress
    void* context;               // attached once by the creator (ByteStreamSetContext)
};

// A new stream at position 0; (null, -1), or any negative capacity, makes a measuring pass.
// Null when memory is short.
ByteStream* ByteStreamCreate(void* buffer, int capacity);
// Moves the position to the capacity, reports progress once more, frees the stream (not its
// buffer) and sets the holder to null.
void ByteStreamFree(ByteStream** holder);
// The one primitive under every put and get: address of n reserved bytes at the position (null
// in the measuring pass or on failure), the position moved past them. n = 0 reserves the
// terminated string at the position (UTF-16 when wide).
void* ByteStreamReserve(ByteStream* stream, int n, bool wide);
inline int ByteStreamGetPos(const ByteStream* stream) {
    return stream ? stream->position : -1;
}
// Attaches the context; false when one is attached already (or there is no stream).
bool ByteStreamSetContext(ByteStream* stream, void* context);

bool ByteStreamPutString(ByteStream* stream, const char* text);
bool ByteStreamPutWideString(ByteStream* stream, const char16_t* text);
// The string at the position inside the buffer (no copy); the position moves past its
// terminator. Null when unavailable. A UTF-16 string may start at an odd address: read its
// characters with memcpy, never through the pointer directly.
const char* ByteStreamGetString(ByteStream* stream);
const char16_t* ByteStreamGetWideString(ByteStream* stream);
// Copies the string at the position into buffer, cut to size - 1 characters and terminated; an
// unavailable string leaves the buffer empty.
void ByteStreamGetStringCopy(ByteStream* stream, char* buffer, int size);

namespace byte_stream_detail {

template <typename T> inline T ToLittle(T value) {
    if constexpr (std::endian::native == std::endian::little || sizeof(T) == 1) {
        return value;
    } else {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (size_t i = 0; i < sizeof(T) / 2; ++i) {
            unsigned char b = bytes[i];
            bytes[i] = bytes[sizeof(T) - 1 - i];
            bytes[sizeof(T) - 1 - i] = b;
        }
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }
}

// True when n bytes fit at the position of a buffered stream that reports no progress.
inline bool Fits(const ByteStream* s, int n) {
    return s && s->buffer && !s->progress && n <= s->capacity - s->position;
}

inline bool Put(ByteStream* s, const void* data, int n) {
    if (Fits(s, n)) {
        std::memcpy(s->buffer + s->position, data, size_t(n));
        s->position += n;
        return true;
    }
    if (s && s->capacity < 0 && s->position <= INT_MAX - n) {
        s->position += n; // measuring pass: count only
        return false;
    }
    void* slot = ByteStreamReserve(s, n, false);
    if (!slot)
        return false;
    std::memcpy(slot, data, size_t(n));
    return true;
}

inline bool Get(ByteStream* s, void* data, int n) {
    if (Fits(s, n)) {
        std::memcpy(data, s->buffer + s->position, size_t(n));
        s->position += n;
        return true;
    }
    const void* slot = ByteStreamReserve(s, n, false);
    if (!slot)
        return false;
    std::memcpy(data, slot, size_t(n));
    return true;
}

template <typename T> inline bool PutValue(ByteStream* s, T value) {
    value = ToLittle(value);
    return Put(s, &value, int(sizeof(T)));
}

template <typename T> inline T GetValue(ByteStream* s) {
    T value;
    if (!Get(s, &value, int(sizeof(T))))
        return T(0);
    return ToLittle(value);
}

// For raw blocks: 1 to go on, 0 when there is nothing to move (size 0 succeeds), -1 to refuse
// (no stream, no data, or a negative size, which is recorded as the stream's error).
inline int CheckBlock(ByteStream* s, const void* data, int size) {
    if (!s || !data)
        return -1;
    if (size < 0) {
        ByteStreamReserve(s, size, false);
        return -1;
    }
    return size > 0 ? 1 : 0;
}

} // namespace byte_stream_detail

inline bool ByteStreamPutChar(ByteStream* s, char v) {
    return byte_stream_detail::PutValue(s, v);
}
inline bool ByteStreamPutByte(ByteStream* s, uint8_t v) {
    return byte_stream_detail::PutValue(s, v);
}
inline bool ByteStreamPutShort(ByteStream* s, int16_t v) {
    return byte_stream_detail::PutValue(s, v);
}
inline bool ByteStreamPutUShort(ByteStream* s, uint16_t v) {
    return byte_stream_detail::PutValue(s, v);
}
inline bool ByteStreamPutInt(ByteStream* s, int32_t v) {
    return byte_stream_detail::PutValue(s, v);
}
inline bool ByteStreamPutULong(ByteStream* s, uint32_t v) {
    return byte_stream_detail::PutValue(s, v);
}
// The IEEE 754 double, little-endian.
inline bool ByteStreamPutDouble(ByteStream* s, double v) {
    static_assert(sizeof(double) == 8);
    return byte_stream_detail::PutValue(s, std::bit_cast<uint64_t>(v));
}
// size raw bytes; false for a null stream, null data or a negative size. Size 0 succeeds.
inline bool ByteStreamPutBytes(ByteStream* s, const void* data, int size) {
    const int check = byte_stream_detail::CheckBlock(s, data, size);
    return check > 0 ? byte_stream_detail::Put(s, data, size) : check == 0;
}

inline char ByteStreamGetChar(ByteStream* s) {
    return byte_stream_detail::GetValue<char>(s);
}
inline uint8_t ByteStreamGetByte(ByteStream* s) {
    return byte_stream_detail::GetValue<uint8_t>(s);
}
inline int16_t ByteStreamGetShort(ByteStream* s) {
    return byte_stream_detail::GetValue<int16_t>(s);
}
inline uint16_t ByteStreamGetUShort(ByteStream* s) {
    return byte_stream_detail::GetValue<uint16_t>(s);
}
inline int32_t ByteStreamGetInt(ByteStream* s) {
    return byte_stream_detail::GetValue<int32_t>(s);
}
inline uint32_t ByteStreamGetULong(ByteStream* s) {
    return byte_stream_detail::GetValue<uint32_t>(s);
}
inline double ByteStreamGetDouble(ByteStream* s) {
    return std::bit_cast<double>(byte_stream_detail::GetValue<uint64_t>(s));
}
// Copies size raw bytes; false when unavailable (nothing copied). Size 0 succeeds.
inline bool ByteStreamGetBytes(ByteStream* s, void* data, int size) {
    const int check = byte_stream_detail::CheckBlock(s, data, size);
    return check > 0 ? byte_stream_detail::Get(s, data, size) : check == 0;
}
