/*
 * Encodes values into a ByteStream by one path: Reserve takes room in place, and when the bytes do
 * not fit, ReserveSlow turns to the virtual Grow. The base writer refuses to grow, the buffer
 * writer enlarges its block, and the chunk writer empties its buffer into a sink and starts again
 * at position 0. Both derived writers own their memory and replace the stream when they grow, so
 * pointers taken earlier from GetStream() or GetData() must not be kept across writes.
 */
#include "foundation/persistence/binary_writer.h"

#include "foundation/containers/memory.h"
#include "foundation/persistence/byte_stream.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

TDBinaryWriter::TDBinaryWriter(ByteStream* stream)
    : stream_(stream), measuring_(stream && stream->capacity < 0) {}

TDBinaryWriter::~TDBinaryWriter() = default;

void TDBinaryWriter::SetStream(ByteStream* stream) {
    stream_ = stream;
    measuring_ = stream && stream->capacity < 0;
}

int TDBinaryWriter::GetPosition() const {
    return ByteStreamGetPos(stream_);
}

void* TDBinaryWriter::Grow(int) {
    return nullptr;
}

// A null address is the normal answer while measuring, so it neither calls Grow nor marks the
// writer failed.
void* TDBinaryWriter::ReserveSlow(int n) {
    void* p = ByteStreamReserve(stream_, n, false);
    if (!p && !measuring_) {
        p = Grow(n);
        if (!p)
            failed_ = true;
    }
    return p;
}

bool TDBinaryWriter::WriteString(const char* text) {
    if (!text || !stream_)
        return false;
    const size_t length = std::strlen(text);
    // The terminator is counted too, and length + 1 has to fit an int.
    if (length >= size_t(INT_MAX))
        return false;
    void* p = Reserve(int(length) + 1);
    if (!p)
        return false;
    std::memcpy(p, text, length + 1);
    return true;
}

bool TDBinaryWriter::WriteWideString(const char16_t* text) {
    if (!text || !stream_)
        return false;
    size_t length = 0;
    while (text[length])
        ++length;
    // The longest text allowed has 1073741822 characters, which makes 2147483646 bytes with the
    // terminator, still within an int.
    if (length >= size_t(INT_MAX / 2))
        return false;
    const int size = int(length + 1) * 2;
    void* p = Reserve(size);
    if (!p)
        return false;
    std::memcpy(p, text, size_t(size));
    return true;
}

bool TDBinaryWriter::WriteBytes(const void* data, int size) {
    if (!data || size < 0 || !stream_)
        return false;
    if (size == 0)
        return true;
    void* p = Reserve(size);
    if (!p)
        return false;
    std::memcpy(p, data, size_t(size));
    return true;
}

bool TDBinaryWriter::WriteObject(const TDBinaryWritable* object) {
    if (!object)
        return false;
    return object->WriteBinary(*this) != 0;
}

int TDBinaryWriter::WriteTaggedObject(const TDBinaryWritable* object) {
    if (!object)
        return 0;
    // The result is ignored because it is false in a measuring pass although the tag has been
    // counted.
    WriteULong(object->GetClassTag());
    return object->WriteBinary(*this);
}

// --- TDBinaryBufferWriter

TDBinaryBufferWriter::TDBinaryBufferWriter(uint32_t version, int initialCapacity)
    : TDBinaryBufferWriter(version, nullptr, initialCapacity) {}

TDBinaryBufferWriter::TDBinaryBufferWriter(uint32_t version, void* buffer, int capacity)
    : TDBinaryWriter(nullptr), context_{0, version} {
    if (buffer && capacity > 0) {
        buffer_ = static_cast<uint8_t*>(buffer);
        capacity_ = capacity;
    } else {
        // Ownership passes in even when the capacity is unusable, so the block is released here;
        // for a null buffer this does nothing.
        std::free(buffer);
        capacity_ = std::max(capacity, 256);
        buffer_ = static_cast<uint8_t*>(std::malloc(size_t(capacity_)));
    }
    ByteStream* stream = buffer_ ? ByteStreamCreate(buffer_, capacity_) : nullptr;
    // The stream keeps a pointer to this member, so the record must live as long as the stream.
    if (stream)
        ByteStreamSetContext(stream, context_);
    SetStream(stream);
}

TDBinaryBufferWriter::~TDBinaryBufferWriter() {
    ByteStream* stream = GetStream();
    if (stream)
        ByteStreamFree(&stream);
    std::free(buffer_);
}

// Moves the written bytes into a larger block and puts a new stream over it. At least doubling
// keeps reallocations rare: with capacity 65536, position 65530 and n = 8, 65538 bytes are needed
// and 131072 are taken.
void* TDBinaryBufferWriter::Grow(int n) {
    ByteStream* old = GetStream();
    if (!old || !buffer_)
        return nullptr;
    const int position = ByteStreamGetPos(old);
    const long long needed = (long long)position + n;
    if (needed > INT_MAX)
        return nullptr;
    long long grown = std::max<long long>(needed, (long long)capacity_ * 2);
    // Positions are ints, so doubling stops at INT_MAX.
    grown = std::min<long long>(grown, INT_MAX);
    auto* bigger = static_cast<uint8_t*>(std::realloc(buffer_, size_t(grown)));
    if (!bigger)
        return nullptr;
    // From here the old stream points at a block that realloc may have released; only its
    // position, saved above, is still of use.
    buffer_ = bigger;
    capacity_ = int(grown);
    ByteStream* stream = ByteStreamCreate(buffer_, capacity_);
    if (!stream) {
        // The old stream points into the moved buffer: drop it, so nothing more is written.
        ByteStreamFree(&old);
        SetStream(nullptr);
        return nullptr;
    }
    ByteStreamSetContext(stream, context_);
    // A new stream starts at 0 and must skip the bytes already there. Position 0 is left out
    // because a reservation of 0 would search for a string.
    if (position > 0)
        ByteStreamReserve(stream, position, false);
    ByteStreamFree(&old);
    SetStream(stream);
    return ByteStreamReserve(stream, n, false);
}

void* TDBinaryBufferWriter::DetachExactBlock() {
    const int size = GetSize();
    if (Failed() || size <= 0 || !buffer_)
        return nullptr;
    // If realloc fails, the old block stays in buffer_ and the writer is still usable.
    void* block = std::realloc(buffer_, size_t(size));
    if (!block)
        return nullptr;
    buffer_ = static_cast<unsigned char*>(block);
    return DetachBlock();
}

void* TDBinaryBufferWriter::DetachBlock() {
    if (Failed() || GetSize() <= 0 || !buffer_)
        return nullptr;
    // Clearing the member keeps the destructor from freeing a block that now belongs to the
    // caller.
    void* block = std::exchange(buffer_, nullptr);
    capacity_ = 0;
    ByteStream* stream = GetStream();
    ByteStreamFree(&stream);
    SetStream(nullptr);
    return block;
}

// --- TDBinaryChunkWriter

TDBinaryChunkWriter::TDBinaryChunkWriter(uint32_t* context, Sink sink, int chunkSize)
    : TDBinaryWriter(nullptr), context_(context), sink_(std::move(sink)),
      buffer_(static_cast<unsigned char*>(std::malloc(size_t(std::max(chunkSize, 256))))),
      capacity_(std::max(chunkSize, 256)) {
    Restart();
}

// Bytes still in the buffer are dropped here, so Finish must be called before the writer goes
// away.
TDBinaryChunkWriter::~TDBinaryChunkWriter() {
    ByteStream* stream = GetStream();
    ByteStreamFree(&stream);
    std::free(buffer_);
}

bool TDBinaryChunkWriter::Finish(long long& total) {
    // The sum is taken before Flush, which adds the same bytes to flushed_. With 1048576 flushed
    // and position 100, the total is 1048676.
    total = flushed_ + GetPosition();
    if (Failed() || sinkFailed_)
        return false;
    return Flush();
}

// A value is not split between pieces. With 250 of 256 bytes used, an 8-byte double sends the 250
// bytes on as a short piece and then starts at position 0.
void* TDBinaryChunkWriter::Grow(int n) {
    if (sinkFailed_ || !Flush())
        return nullptr;
    // The buffer keeps this larger size afterwards, so later pieces may be larger too.
    if (n > capacity_) {
        auto* bigger = static_cast<unsigned char*>(std::realloc(buffer_, size_t(n)));
        if (!bigger)
            return nullptr;
        buffer_ = bigger;
        capacity_ = n;
    }
    if (!Restart())
        return nullptr;
    return ByteStreamReserve(GetStream(), n, false);
}

// Leaves the position as it is: Grow follows with Restart, while Finish does not, so a second
// Finish would send the last piece again.
bool TDBinaryChunkWriter::Flush() {
    const int used = GetPosition();
    // Covers a missing stream (-1) and an empty buffer, so the sink is not called with nothing.
    if (used <= 0)
        return true;
    if (!sink_(buffer_, size_t(used))) {
        sinkFailed_ = true;
        return false;
    }
    flushed_ += used;
    return true;
}

// A fresh stream is the way back to position 0, and it needs the context attached again.
bool TDBinaryChunkWriter::Restart() {
    ByteStream* old = GetStream();
    ByteStreamFree(&old);
    ByteStream* stream = buffer_ ? ByteStreamCreate(buffer_, capacity_) : nullptr;
    if (stream && context_)
        ByteStreamSetContext(stream, context_);
    SetStream(stream);
    return stream != nullptr;
}
