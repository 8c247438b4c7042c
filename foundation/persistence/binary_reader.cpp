/*
 * Decodes numbers, text, raw blocks and tagged objects from a ByteStream. Reads step over the
 * bytes in place when the stream has a buffer and no progress callback; the rest goes through
 * ByteStreamReserve. Both ways yield pointers into the stream's buffer, so the public reads copy
 * from them before returning. Nothing here clears failed_, so a caller can read several values and
 * test Failed() once afterwards.
 */
#include "foundation/persistence/binary_reader.h"

#include "foundation/containers/memory.h"
#include "foundation/persistence/byte_stream.h"

#include <cstring>

TDBinaryReader::TDBinaryReader(TDAbstractFactory* factory, ByteStream* stream,
                               TDAbstractReaderContext* context)
    : TDAbstractReader(factory, context), stream_(stream),
      programFactory_(dynamic_cast<TDBinaryObjectFactory*>(factory)) {
    if (!stream_)
        failed_ = true;
}

TDBinaryReader::~TDBinaryReader() = default;

int TDBinaryReader::GetPosition() const {
    return ByteStreamGetPos(stream_);
}

int TDBinaryReader::GetRemaining() const {
    if (!stream_ || stream_->capacity < 0)
        return 0;
    return stream_->capacity - stream_->position;
}

// Take comes here when there is no stream or buffer, when a progress callback must be served, or
// when fewer than n bytes remain; only a null result fails the reader.
const void* TDBinaryReader::TakeSlow(int n) {
    const void* p = ByteStreamReserve(stream_, n, false);
    if (!p)
        failed_ = true;
    return p;
}

const char* TDBinaryReader::TakeString() {
    ByteStream* s = stream_;
    // This shortcut moves the position without reporting it, so a stream with a progress callback
    // must take the call below.
    if (s && s->buffer && !s->progress && s->position < s->capacity) {
        const char* text = reinterpret_cast<const char*>(s->buffer + s->position);
        if (const void* end = std::memchr(text, 0, size_t(s->capacity - s->position))) {
            s->position += int(static_cast<const char*>(end) - text) + 1;
            return text;
        }
    }
    const char* text = ByteStreamGetString(s); // records the failure in the stream
    if (!text)
        failed_ = true;
    return text;
}

bool TDBinaryReader::ReadString(char* buffer, int size) {
    // The text is consumed before the buffer is checked, so the next read starts after it even
    // when nothing can be copied.
    const char* text = TakeString();
    if (!buffer || size <= 0)
        return text != nullptr;
    buffer[0] = 0;
    if (!text)
        return false;
    size_t length = std::strlen(text);
    // With size 4, "abcdef" is cut to "abc" and its terminator.
    if (length > size_t(size - 1))
        length = size_t(size - 1);
    std::memcpy(buffer, text, length);
    buffer[length] = 0;
    return true;
}

char* TDBinaryReader::ReadStringDup() {
    const char* text = TakeString();
    if (!text)
        return nullptr;
    const size_t size = std::strlen(text) + 1;
    return static_cast<char*>(MemDup(size, text));
}

char16_t* TDBinaryReader::ReadWideStringDup() {
    // The text may stand at an odd address inside the data: it is only copied bytewise.
    const int start = GetPosition();
    const void* text = ByteStreamGetWideString(stream_);
    if (!text) {
        failed_ = true;
        return nullptr;
    }
    // The distance moved gives the size without scanning again: "ab" moves the position by 6.
    const int size = GetPosition() - start; // characters and terminator, in bytes
    return static_cast<char16_t*>(MemDup(size_t(size), text));
}

bool TDBinaryReader::ReadBytes(void* buffer, int size) {
    // A zero must not reach ByteStreamReserve, where it asks for a terminated string.
    if (size == 0)
        return true;
    if (!buffer || size < 0)
        return false;
    const void* p = Take(size);
    if (!p)
        return false;
    std::memcpy(buffer, p, size_t(size));
    return true;
}

void* TDBinaryReader::ReadBytesAlloc(int size) {
    if (size == 0)
        return nullptr;
    // A negative size would pass the fit test in Take and move the position backwards, so it is
    // refused first.
    if (size < 0 || size > GetRemaining()) {
        failed_ = true;
        return nullptr;
    }
    const void* p = Take(size);
    return p ? MemDup(size_t(size), p) : nullptr;
}

int32_t TDBinaryReader::ReadCount(int minItemSize) {
    const int32_t count = ReadInt();
    if (failed_)
        return 0;
    // The product is taken in 64 bits so that a huge count cannot wrap. With 100 bytes left and
    // items of 8, a count of 12 (96 bytes) passes and 13 (104) fails.
    if (count < 0 || (minItemSize > 0 && (long long)count * minItemSize > GetRemaining())) {
        failed_ = true;
        return 0;
    }
    return count;
}

TDAbstractReadable* TDBinaryReader::ReadTaggedObject() {
    const uint32_t tag = ReadULong();
    if (Failed())
        return nullptr;
    if (!programFactory_) {
        TDAbstractReadable* object = CreateObject(tag); // counts the level itself
        if (!object)
            failed_ = true;
        return object;
    }
    // This path goes round CreateObject, so the nesting level has to be entered here.
    TDNestingLevel level(*this);
    if (!level.Entered()) {
        failed_ = true;
        return nullptr;
    }
    TDAbstractReadable* object = programFactory_->CreateFromBinary(tag, *this);
    if (!object)
        failed_ = true;
    return object;
}
