#pragma once

// Reads the binary form back: the mirror of TDBinaryWriter. Past the end of the data every read
// gives 0, 0.0, false or null, the position stays, and the reader is marked failed; a class that
// meets a failed reader stops reading, and the load that made the reader fails.

#include "foundation/persistence/byte_stream.h"
#include "foundation/persistence/persistent_data.h"

#include <cstdint>
#include <cstring>

class TDBinaryReader;

// A factory that constructs objects straight from a binary reader. The binary reader uses it
// where its factory offers it, sparing CreateObject's test of the reader's kind; the program's
// object factory implements it.
class TDBinaryObjectFactory {
public:
    virtual TDAbstractReadable* CreateFromBinary(uint32_t tag, TDBinaryReader& reader) = 0;

protected:
    ~TDBinaryObjectFactory() = default;
};

class TDBinaryReader : public virtual TDAbstractReader {
public:
    // Reads from the stream with the factory and context given; frees neither.
    TDBinaryReader(TDAbstractFactory* factory, ByteStream* stream,
                   TDAbstractReaderContext* context);
    ~TDBinaryReader() override;
    TDBinaryReader(const TDBinaryReader&) = delete;
    TDBinaryReader& operator=(const TDBinaryReader&) = delete;

    int32_t ReadInt() { return Get<int32_t>(); }
    uint32_t ReadULong() { return Get<uint32_t>(); }
    int16_t ReadShort() { return Get<int16_t>(); }
    uint16_t ReadUShort() { return Get<uint16_t>(); }
    char ReadChar() { return Get<char>(); }
    uint8_t ReadByte() { return Get<uint8_t>(); }
    bool ReadBool() { return Get<uint8_t>() != 0; } // any non-zero byte is true
    double ReadDouble() { return Get<double>(); }
    // Copies at most size - 1 characters and terminates; an unavailable text leaves the buffer
    // empty. False when no text was available.
    bool ReadString(char* buffer, int size);
    // A heap copy (MemAlloc) of the text, which the caller frees; null at the end of the data.
    char* ReadStringDup();
    char16_t* ReadWideStringDup();
    // size raw bytes; false when they are not all there (nothing copied).
    bool ReadBytes(void* buffer, int size);
    // A new heap block of size bytes filled from the stream; null for size 0, and null (the
    // reader failed) when fewer bytes remain than asked for.
    void* ReadBytesAlloc(int size);

    // A 32-bit count of items of at least minItemSize bytes each. A negative count, or one whose
    // items cannot fit into the bytes left, fails the reader and answers 0.
    int32_t ReadCount(int minItemSize);
    // A class tag and the object the factory creates from it (null, and the reader failed, when
    // no object could be made).
    TDAbstractReadable* ReadTaggedObject();

    ByteStream* GetStream() const { return stream_; }
    int GetPosition() const;
    int GetRemaining() const;
    bool Failed() const { return failed_ || NestingTooDeep(); }
    // Marks the data as damaged: a class found a value it cannot accept.
    void SetFailed() { failed_ = true; }

private:
    const void* Take(int n) {
        ByteStream* s = stream_;
        if (byte_stream_detail::Fits(s, n)) {
            const void* slot = s->buffer + s->position;
            s->position += n;
            return slot;
        }
        return TakeSlow(n);
    }
    const void* TakeSlow(int n);
    // The terminated text at the position, which moves past it; null, and the reader failed,
    // when there is none.
    const char* TakeString();
    template <typename T> T Get() {
        T value{};
        if (const void* p = Take(int(sizeof(T))))
            std::memcpy(&value, p, sizeof(T));
        return value;
    }

    ByteStream* stream_;
    TDBinaryObjectFactory* programFactory_; // the factory when it reads binary directly, for speed
    bool failed_ = false;
};
