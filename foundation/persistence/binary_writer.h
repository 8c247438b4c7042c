#pragma once

// Writes values and objects into a byte stream in the binary form: little-endian, no padding, no
// field names. Every write returns whether its bytes were stored; in a measuring pass nothing is
// stored and the position still advances, so writers of classes ignore the results.

#include "foundation/persistence/byte_stream.h"
#include "foundation/persistence/persistent_data.h"

#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>

class TDBinaryWriter : public virtual TDAbstractWriter {
public:
    // Writes into the stream, which the writer never frees.
    explicit TDBinaryWriter(ByteStream* stream);
    ~TDBinaryWriter() override;
    TDBinaryWriter(const TDBinaryWriter&) = delete;
    TDBinaryWriter& operator=(const TDBinaryWriter&) = delete;

    bool WriteInt(int32_t value) { return Put(value); }
    bool WriteULong(uint32_t value) { return Put(value); }
    bool WriteShort(int16_t value) { return Put(value); }
    bool WriteUShort(uint16_t value) { return Put(value); }
    bool WriteChar(char value) { return Put(value); }
    bool WriteBool(bool value) { return Put(uint8_t(value ? 1 : 0)); } // one byte, 0 or 1
    bool WriteDouble(double value) { return Put(value); }
    // The characters and one zero byte; nothing for a null text.
    bool WriteString(const char* text);
    // Two bytes a character and two zero bytes; nothing for a null text.
    bool WriteWideString(const char16_t* text);
    // size raw bytes, no length; false for null data or a negative size.
    bool WriteBytes(const void* data, int size);
    // The object's fields without a tag; nothing for a null object.
    bool WriteObject(const TDBinaryWritable* object);
    // The object's class tag, then its fields; answers what the object's WriteBinary answers.
    int WriteTaggedObject(const TDBinaryWritable* object);

    ByteStream* GetStream() const { return stream_; }
    int GetPosition() const;
    // True once a value did not fit into a stream that has a buffer (never in a measuring pass).
    bool Failed() const { return failed_; }

protected:
    // For writers that grow their own buffer: called when n bytes do not fit; answers the
    // address of n reserved bytes in a new stream, or null.
    virtual void* Grow(int n);
    void SetStream(ByteStream* stream);

private:
    // n bytes at the position: the address, or null in a measuring pass (the position still
    // advances) and when they do not fit.
    void* Reserve(int n) {
        ByteStream* s = stream_;
        if (byte_stream_detail::Fits(s, n)) {
            void* slot = s->buffer + s->position;
            s->position += n;
            return slot;
        }
        if (measuring_ && !s->progress && s->position <= INT_MAX - n) {
            s->position += n; // counting only
            return nullptr;
        }
        return ReserveSlow(n);
    }
    void* ReserveSlow(int n);
    template <typename T> bool Put(T value) {
        // Stored as the data are: little-endian.
        static_assert(std::endian::native == std::endian::little);
        void* p = Reserve(int(sizeof(T)));
        if (!p)
            return false;
        std::memcpy(p, &value, sizeof(T));
        return true;
    }

    ByteStream* stream_;
    bool measuring_;
    bool failed_ = false;
};

// A single-pass writer into a buffer of its own that grows as the data come: the bytes are those
// of a measuring pass followed by a writing pass, written once.
class TDBinaryBufferWriter : public TDBinaryWriter {
public:
    // The stream carries the context record {0, version}.
    explicit TDBinaryBufferWriter(uint32_t version, int initialCapacity = 64 * 1024);
    // Starts in a block of its own (std::malloc) of capacity bytes, which it takes over.
    TDBinaryBufferWriter(uint32_t version, void* buffer, int capacity);
    ~TDBinaryBufferWriter() override;

    // The bytes written so far; null before the first byte or after a failed allocation.
    const uint8_t* GetData() const { return buffer_; }
    int GetSize() const { return GetPosition(); }
    // Hands the written bytes over as a block of exactly GetSize() bytes, which the caller frees
    // with std::free (the buffer is not zero-filled first: every byte is written); the writer is
    // left empty. Null when nothing was written or the writer failed.
    void* DetachExactBlock();
    // The same without fitting the block to the bytes: it keeps the room it had.
    void* DetachBlock();

protected:
    void* Grow(int n) override;

private:
    uint8_t* buffer_ = nullptr;
    int capacity_ = 0;
    uint32_t context_[2];
};

// A single-pass writer through a buffer of fixed size that is handed to a sink whenever it is
// full, so that writing a large body needs no image of it in memory.
class TDBinaryChunkWriter : public TDBinaryWriter {
public:
    // The sink takes each piece in order and answers false when it could not take it.
    using Sink = std::function<bool(const void* data, size_t size)>;

    // The stream carries the context record given (not owned); the sink takes pieces of
    // chunkSize bytes (a larger write comes as one piece of its own size).
    TDBinaryChunkWriter(uint32_t* context, Sink sink, int chunkSize = kChunk);
    ~TDBinaryChunkWriter() override;

    // Hands the rest to the sink; false when a write or the sink failed. total: the bytes
    // written in all.
    bool Finish(long long& total);

protected:
    void* Grow(int n) override;

    static constexpr int kChunk = 1 << 20;

private:
    bool Flush();
    bool Restart();

    uint32_t* context_;
    Sink sink_;
    unsigned char* buffer_;
    int capacity_ = kChunk;
    long long flushed_ = 0;
    bool sinkFailed_ = false;
};
