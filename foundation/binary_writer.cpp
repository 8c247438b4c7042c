/*
 * Writes numbers, strings and raw blocks as bytes into a ByteStream. Each put first reserves its
 * bytes through Reserve, then copies the value into the slot it gets. When the stream has no room,
 * Reserve turns to the virtual Grow, which yields nothing in the base class and a larger block
 * with a new stream in the buffer writer. A refused growth is remembered in failed_, and the
 * buffer writer then hands out no block.
 */
#include "foundation/binary_writer.h"

#include "foundation/byte_stream.h"
#include "foundation/memory.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

TDBinaryWriter::TDBinaryWriter(ByteStream* stream)
    : stream_(stream), measuring_(stream && stream->capacity < 0) {}

TDBinaryWriter::~TDBinaryWriter() = default;

// A negative capacity marks a stream that only measures. The flag is cached, so it must be set
// anew with each stream.
void TDBinaryWriter::SetStream(ByteStream* stream) {
    stream_ = stream;
    measuring_ = stream && stream->capacity < 0;
}

int TDBinaryWriter::GetPosition() const { return ByteStreamGetPos(stream_); }

void* TDBinaryWriter::Grow(int) { return nullptr; }

inline void* TDBinaryWriter::Reserve(int n) {
    ByteStream* s = stream_;
    if (byte_stream_detail::Fits(s, n)) {
        void* slot = s->buffer + s->position;
        s->position += n;
        return slot;
    }
    // Comparing with INT_MAX - n keeps the sum from overflowing. The null returned is no failure
    // here: the put reports false, yet its bytes are counted and failed_ stays unset.
    if (measuring_ && !s->progress && s->position <= INT_MAX - n) {
        s->position += n; // counting only
        return nullptr;
    }
    void* p = ByteStreamReserve(s, n, false);
    if (!p && !measuring_) {
        p = Grow(n);
        // A later put that succeeds does not clear the flag, so one check at the end covers a
        // whole run of puts.
        if (!p)
            failed_ = true;
    }
    return p;
}

namespace {

template <typename T> inline bool PutLittleEndian(void* p, T value) {
    // The platform is little-endian, as the data are.
    static_assert(std::endian::native == std::endian::little);
    if (!p)
        return false;
    // Copied bytewise because a slot may be unaligned, such as a double right after a single char.
    std::memcpy(p, &value, sizeof(T));
    return true;
}

} // namespace

bool TDBinaryWriter::WriteInt(int32_t value) { return PutLittleEndian(Reserve(4), value); }
bool TDBinaryWriter::WriteULong(uint32_t value) { return PutLittleEndian(Reserve(4), value); }
bool TDBinaryWriter::WriteShort(int16_t value) { return PutLittleEndian(Reserve(2), value); }
bool TDBinaryWriter::WriteUShort(uint16_t value) { return PutLittleEndian(Reserve(2), value); }
bool TDBinaryWriter::WriteChar(char value) { return PutLittleEndian(Reserve(1), value); }
bool TDBinaryWriter::WriteBool(bool value) { return PutLittleEndian(Reserve(1), uint8_t(value ? 1 : 0)); }
bool TDBinaryWriter::WriteDouble(double value) { return PutLittleEndian(Reserve(8), value); }

bool TDBinaryWriter::WriteString(const char* text) {
    if (!text || !stream_)
        return false;
    const size_t length = std::strlen(text);
    // Leaves room for the terminator, which is written too: "abc" takes 4 bytes.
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
    // The size in bytes, terminator included, must fit an int: "ab" takes (2 + 1) * 2 = 6.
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
    WriteULong(object->GetClassTag());
    return object->WriteBinary(*this);
}

// --- TDBinaryBufferWriter

TDBinaryBufferWriter::TDBinaryBufferWriter(uint32_t version, int initialCapacity)
    : TDBinaryWriter(nullptr), context_{0, version} {
    // The base got a null stream because the block does not exist yet; SetStream supplies it
    // below.
    capacity_ = std::max(initialCapacity, 256);
    buffer_ = static_cast<uint8_t*>(MemAlloc(size_t(capacity_)));
    ByteStream* stream = buffer_ ? ByteStreamCreate(buffer_, capacity_) : nullptr;
    if (stream)
        ByteStreamSetContext(stream, context_);
    SetStream(stream);
}

TDBinaryBufferWriter::~TDBinaryBufferWriter() {
    ByteStream* stream = GetStream();
    if (stream)
        ByteStreamFree(&stream);
    MemFreeT(buffer_);
}

void* TDBinaryBufferWriter::Grow(int n) {
    ByteStream* old = GetStream();
    if (!old || !buffer_)
        return nullptr;
    const int position = ByteStreamGetPos(old);
    const long long needed = (long long)position + n;
    if (needed > INT_MAX)
        return nullptr;
    // At least doubles the block: with capacity 256, position 250 and n 10, 260 are needed and 512
    // taken; with n 1000 the 1250 needed win.
    long long grown = std::max<long long>(needed, (long long)capacity_ * 2);
    grown = std::min<long long>(grown, INT_MAX);
    auto* bigger = static_cast<uint8_t*>(MemRealloc(buffer_, size_t(grown)));
    if (!bigger)
        return nullptr;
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
    // A new stream starts at 0, so the bytes already written, which the reallocation kept, are
    // stepped over.
    if (position > 0)
        ByteStreamReserve(stream, position, false);
    ByteStreamFree(&old);
    SetStream(stream);
    return ByteStreamReserve(stream, n, false);
}

// Trims the block to the bytes written and passes it to the caller, who must free it. The writer
// is left without buffer or stream; when it returns null, it keeps both.
void* TDBinaryBufferWriter::DetachExactBlock() {
    const int size = GetSize();
    if (Failed() || size <= 0 || !buffer_)
        return nullptr;
    void* block = MemRealloc(buffer_, size_t(size));
    if (!block)
        return nullptr;
    // Cleared so that the destructor does not free the block given away.
    buffer_ = nullptr;
    capacity_ = 0;
    ByteStream* stream = GetStream();
    ByteStreamFree(&stream);
    SetStream(nullptr);
    return block;
}
